#pragma once

#include "audio/AudioFile2.h"
#include "audio/LoudnessMeter.h"
#include "audio/cd/CdChecksums.h"
#include "jobs/EffectsPass.h"
#include "jobs/RipRules.h"
#include "platform/WorkerThread.h"
#include "settings/PublishedSettings.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace audio {
class TAudioCDGrabber2;
}

// The effect pass a rip runs; ApplyEffects unless a test gives another.
using EffectsPassFunction = std::function<QString(
    const QString& trackFile, const EffectTable& table, const EffectsOutput& output,
    const EffectsProgress& progress, const std::atomic_bool& abort)>;

// What the worker does with one track.
struct RipTrackPlan
{
    QString GrabFile;   // the scratch file the grab writes (a WAV when effects follow)
    QString EncodeFile; // the scratch file of the re-encode; empty without one
    RipFormat Format = RipFormat::Wav; // the final format
    int Phases = 1;
    bool FirstTrack = false, LastTrack = false; // of the disc's audio, for the checksums
    bool RunEffects = false;
    EffectTable Effects;

    // Loudness. The source meter hears the grabbed sound after the effects, the output meter what
    // the re-encode writes; both as a target of MeasureChannels channels (0: the grab's) hears it.
    bool MeasureSource = false;
    bool MeasureOutput = false;
    int MeasureChannels = 0;
    // The re-encode scales by GainDb when it is given, else with Normalize by the gain that
    // brings the source to TargetLufs within the true-peak limit.
    bool Normalize = false;
    double TargetLufs = -18.0;
    std::optional<double> GainDb;
    enum class Stage
    {
        Whole,       // everything the plan asks
        UntilEncode, // stops before the re-encode (an album's gain is not known yet)
        EncodeOnly,  // only the re-encode, of a track grabbed before
    };
    Stage Part = Stage::Whole;
};

// Reads one track from the grabber into the writer the job has set up, runs the effect pass on
// the file, measures its loudness and re-encodes it (with a gain) when the plan asks, posting the
// rip's window messages (wParam 1) to its receiver. A terminate request is seen after every block,
// and passed on to the effect pass. Threads: from Start to the completion routine this thread alone
// uses the grabber, the writer and the reader; the owner reads the results in the completion
// routine. The running effect's name crosses under nameMutex_.
class TRipper : public platform::WorkerThread
{
    Q_OBJECT
public:
    TRipper(audio::TAudioCDGrabber2& grabber, audio::TAudioFile2& writer, RipTrackPlan plan,
            PublishedSettings settings, EffectsPassFunction effects, QObject* receiver);

    // Test hook, set before Start: runs on this thread after each block of the grab.
    void SetBlockHook(std::function<void(int block)> hook) { blockHook_ = std::move(hook); }
    QString EffectName() const;
    // Stops the grab after its block and the effect pass at its next block.
    void Cancel()
    {
        abortEffects_.store(true);
        Terminate();
    }

    // Results, valid in the completion routine.
    bool Failed() const { return !error_.isEmpty(); }
    const QString& ErrorText() const { return error_; }
    const audio::cd::TrackChecksums& Checksums() const { return *checksums_; }
    qint64 SectorsRead() const { return sectors_; }
    // Set when the plan asked for them and the phase that feeds them ran whole.
    std::optional<audio::LoudnessMeter>& SourceMeter() { return sourceMeter_; }
    std::optional<audio::LoudnessMeter>& OutputMeter() { return outputMeter_; }
    // The gain the re-encode applied.
    double AppliedGainDb() const { return appliedGainDb_; }

protected:
    void Execute() override;

private:
    bool Grab();
    bool MeasureGrabFile();
    bool Reencode(double gainDb);
    int MeterChannels(int inputChannels) const;
    void Post(int message, int percent);

    audio::TAudioCDGrabber2& grabber_;
    audio::TAudioFile2& writer_;
    audio::TAudioFile2 reader_;
    audio::TAudioFile2 encoder_;
    const RipTrackPlan plan_;
    const PublishedSettings settings_;
    EffectsPassFunction effects_;
    QPointer<QObject> receiver_;
    std::function<void(int)> blockHook_;
    std::optional<audio::cd::TrackChecksums> checksums_;
    qint64 sectors_ = 0;
    std::optional<audio::LoudnessMeter> sourceMeter_, outputMeter_;
    double appliedGainDb_ = 0.0;
    QString error_;
    std::atomic_bool abortEffects_{false};
    mutable std::mutex nameMutex_;
    QString effectName_;
};
