#pragma once

#include "audio/AudioFile2.h"
#include "audio/LoudnessMeter.h"
#include "jobs/ConversionRules.h"
#include "jobs/Job.h"
#include "platform/ThreadPriority.h"
#include "settings/PublishedSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ControlSession;
class TConvertor;
class TLoudnessReader;

// What one conversion is asked to do beyond the settings.
struct ConversionRequest
{
    QString Source;
    QString Format; // one of OutputFormatNames()
    bool CopyTags = false;
    bool DeleteSource = false;
    platform::ThreadPriority Priority = platform::ThreadPriority::Normal;
    // Names the target must not take: files other jobs of the same run wrote, write or still
    // have to read. Such a target gets " New" instead.
    TakenName Taken{};
    // One gain for the whole file, in dB (a run's album gain). Without it, settings.Normalize
    // has the job measure the source first and choose the gain itself.
    std::optional<double> GainDb{};
};

// Converts one file end to end: the target name, the file it writes (a scratch file beside the
// target, renamed into place once complete and on disk), the pump on a TConvertor worker or the
// conversion control, the tags, the replace of the target after success, the source deletion,
// and one final report. A cancelled or failed job leaves no partial file and the old target, if
// any, as it was. Normalising decodes the source once to measure it, then converts it with one
// gain (lowered so the true peak stays at -1 dBTP); a control format is then fed from a gained
// scratch WAV. With settings.WriteReplayGain the target gets its ReplayGain track tags from the
// samples measured as they are written (for a control format without a gain, from its output).
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. The worker alone uses reader_ and writer_ (opening them, for a component job,
// and putting the target in place) from its start to its completion routine, as does a
// TLoudnessReader with its own file; the meter the worker feeds is the worker's until its
// completion routine. The control's reports arrive as posted messages through the ControlSession,
// and a control job ends only once the control's conversion thread has.
class ConversionJob : public Job
{
    Q_OBJECT
public:
    // `control` serves the control formats and must outlive the job; without it they fail.
    ConversionJob(ConversionRequest request, PublishedSettings settings,
                  ControlSession* control = nullptr, QObject* parent = nullptr);
    // Stops a running conversion, waits for its worker and removes what it wrote.
    ~ConversionJob() override;

    // Starts the conversion. False when it cannot start (no such format, no such source, or for
    // a control format one it cannot read or a target folder it cannot write): then ErrorText()
    // says why, nothing was written and no signal follows. A component format's source and target
    // are opened on the worker: a failure there ends the job Failed, with the same words.
    bool Start() override;
    // The job stops after the block or packet it is at and ends Canceled.
    void Cancel() override;
    // Takes effect at once on the running worker.
    void SetPriority(platform::ThreadPriority priority);

    const ConversionRequest& Request() const { return request_; }
    // Known from Start on.
    const QString& Target() const { return target_; }
    // Says why the target got another name than the settings alone give; empty otherwise.
    const QString& Note() const { return note_; }
    // The gain applied, in dB; 0 without normalising.
    double GainDb() const { return gainDb_; }
    // After a Done end with settings.WriteReplayGain: the measure of what was written.
    std::optional<audio::LoudnessMeter> TakeMeter() { return std::move(meter_); }

    // Progress reaches 100 also when the end of the source is reached. The status text is the
    // row's: "Converting: n % done", then "Done", "Canceled" or "Failed". Finished comes after
    // the target is in place (Done) or every partial file is gone.

protected:
    void customEvent(QEvent* event) override;

private:
    enum class Step
    {
        Measure,        // the source, for the gain
        Render,         // the source with the gain, into a scratch WAV for the control
        Convert,        // into the file to write
        MeasureWritten, // the control's output, for the tags
    };

    void PrepareComponents();
    QString OpenComponents();
    void SetUpMeter();
    bool PrepareControl();
    void RunStep();
    void StepDone();
    bool StartPump(const QString& writePath, bool renderWav);
    bool StartControl(const QString& source);
    void StartMeasure(const QString& path, int channels);
    void MeasureEnded(TLoudnessReader* reader);
    void ReportStep(int percent, bool atEnd, bool cancelled = false);
    void ComponentProgress(int percent);
    void ControlReport(qint64 word, int percent);
    void ControlEnded();
    void Complete(JobOutcome outcome, const QString& reason);
    bool PutInPlace(QString* reason);

    ConversionRequest request_;
    PublishedSettings settings_;
    ControlSession* control_;
    bool componentEngine_ = true;
    SourceAudio source_; // of a control job, from Start on

    QString target_;
    QString note_;
    QString writePath_;
    audio::TAudioFile2 reader_;
    audio::TAudioFile2 writer_;
    TConvertor* worker_ = nullptr;        // from its start to its completion routine
    TLoudnessReader* measurer_ = nullptr; // likewise
    std::vector<Step> steps_;
    size_t step_ = 0;
    double gainDb_ = 0.0;
    bool writeTags_ = false;
    int writtenChannels_ = 0; // of the target, as far as known; 0: the source's
    QString renderPath_;      // the gained scratch WAV of a normalised control job
    std::optional<audio::LoudnessMeter> meter_;
    bool placed_ = false; // the worker put the target in place
    int controlSerial_ = 0;
    bool controlActive_ = false;
    bool controlFailed_ = false;
};
