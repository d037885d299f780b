#pragma once

#include "audio/AudioFile2.h"
#include "jobs/ConversionRules.h"
#include "jobs/JobOutcome.h"
#include "platform/ThreadPriority.h"
#include "settings/PublishedSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ControlSession;
class TConvertor;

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
    TakenName Taken;
};

// Converts one file end to end: the target name, the file it writes (a scratch file beside the
// target, renamed into place once complete and on disk), the pump on a TConvertor worker or the
// conversion control, the tags, the replace of the target after success, the source deletion,
// and one final report. A cancelled or failed job leaves no partial file and the old target, if
// any, as it was.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. The worker alone uses reader_ and writer_ from its start to its completion
// routine; the control's reports arrive as posted messages through the ControlSession, and a
// control job ends only once the control's conversion thread has.
class ConversionJob : public QObject
{
    Q_OBJECT
public:
    // `control` serves the control formats and must outlive the job; without it they fail.
    ConversionJob(ConversionRequest request, PublishedSettings settings,
                  ControlSession* control = nullptr, QObject* parent = nullptr);
    // Stops a running conversion, waits for its worker and removes what it wrote.
    ~ConversionJob() override;

    // Starts the conversion. False when it cannot start (no such format, the source cannot be
    // read, the target cannot be created): then ErrorText() says why, nothing was written and no
    // signal follows.
    bool Start();
    // The job stops after the block or packet it is at and ends Canceled.
    void Cancel();
    // Takes effect at once on the running worker.
    void SetPriority(platform::ThreadPriority priority);

    const ConversionRequest& Request() const { return request_; }
    // Known from Start on.
    const QString& Target() const { return target_; }
    // Says why the target got another name than the settings alone give; empty otherwise.
    const QString& Note() const { return note_; }
    bool Running() const { return running_; }
    JobOutcome Outcome() const { return outcome_; }
    const QString& ErrorText() const { return errorText_; }

signals:
    // 0 to 100; 100 also when the end of the source is reached.
    void Progress(int percent);
    // The row text: "Converting: n % done", then "Done", "Canceled" or "Failed".
    void StatusChanged(const QString& text);
    // Once, after the target is in place (Done) or every partial file is gone.
    void Finished(JobOutcome outcome);

protected:
    void customEvent(QEvent* event) override;

private:
    bool Refuse(const QString& reason);
    bool StartComponents();
    bool StartControl();
    void ComponentProgress(int percent);
    void ControlReport(qint64 word, int percent);
    void WorkerEnded(TConvertor* worker);
    void ControlEnded();
    void Complete(JobOutcome outcome, const QString& reason);
    bool PutInPlace(QString* reason);

    ConversionRequest request_;
    PublishedSettings settings_;
    ControlSession* control_;
    bool componentEngine_ = true;

    QString target_;
    QString note_;
    QString writePath_;
    audio::TAudioFile2 reader_;
    audio::TAudioFile2 writer_;
    TConvertor* worker_ = nullptr; // from its start to its completion routine
    int controlSerial_ = 0;
    bool controlActive_ = false;
    bool controlFailed_ = false;

    bool running_ = false;
    bool cancelRequested_ = false;
    JobOutcome outcome_ = JobOutcome::Failed;
    QString errorText_;
};
