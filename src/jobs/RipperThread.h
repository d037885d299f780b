#pragma once

#include "audio/AudioFile2.h"
#include "audio/cd/CdChecksums.h"
#include "jobs/EffectsPass.h"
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
    int FormatCode = 1; // the final format
    int Phases = 1;
    bool FirstTrack = false, LastTrack = false; // of the disc's audio, for the checksums
    EffectTable Effects;
};

// Reads one track from the grabber into the writer the job has set up, runs the effect pass on
// the file and re-encodes it when the plan asks, posting the rip's window messages (wParam 1) to
// its receiver. A terminate request is seen after every block, and passed on to the effect pass.
// Threads: from Start to the completion routine this thread alone uses the grabber, the writer
// and the reader; the owner reads the results in the completion routine. The running effect's
// name crosses under nameMutex_.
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

protected:
    void Execute() override;

private:
    bool Grab();
    bool Reencode();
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
    QString error_;
    std::atomic_bool abortEffects_{false};
    mutable std::mutex nameMutex_;
    QString effectName_;
};
