#pragma once

#include "jobs/JobOutcome.h"
#include "platform/ThreadPriority.h"
#include "settings/PublishedSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class ControlSession;
class ConversionJob;

// Converts a list of files to one format, one ConversionJob after the other, with the settings
// copied when the run starts: options confirmed during the run change only the priority, which
// SetPriority hands to the running job and the ones after it. A job that cannot start or fails is
// counted and the run goes on; a cancel ends the run after the current job. No job writes over a
// file an earlier job of the run wrote, nor over a source a later job still has to read.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there, the next job is started from its event queue so a list of failing jobs never
// nests.
class BatchRun : public QObject
{
    Q_OBJECT
public:
    explicit BatchRun(QObject* parent = nullptr);
    ~BatchRun() override;

    // Starts the run; false (and nothing happens) when one runs or `sources` is empty. Tags are
    // copied as settings.PreserveID says, sources deleted as settings.DeleteSource says.
    bool Start(const QStringList& sources, const QString& format, PublishedSettings settings);
    void Cancel();
    void SetPriority(platform::ThreadPriority priority);

    bool Running() const { return running_; }
    bool CancelRequested() const { return cancelRequested_; }
    // Index of the job under way, -1 outside a run.
    int CurrentJob() const { return running_ ? currentJob_ : -1; }
    int JobCount() const { return int(sources_.size()); }
    int FailedCount() const { return failedCount_; }
    // The settings of the run under way or of the last one.
    const PublishedSettings& Settings() const { return settings_; }
    // The running job, or nullptr.
    ConversionJob* Job() const { return job_.get(); }
    // The message at the end of a run that was not cancelled, with the last failure's reason and
    // the targets that got another name because another file of the run had theirs.
    QString EndMessage() const;

signals:
    void JobStarted(int index);
    void JobStatusChanged(int index, const QString& text);
    // The job's own percentage, 0 to 100.
    void JobProgress(int index, int percent);
    // The run's percentage while a job stands below 100 %.
    void OverallProgress(int percent);
    // Once per job, after its target is in place or removed; `error` says why a job failed.
    void JobFinished(int index, JobOutcome outcome, const QString& target, const QString& error);
    // The run is over: every job done, or cancelled.
    void Finished(bool cancelled);

private:
    void StartJob();
    void ReportProgress(int percent);
    void JobEnded(JobOutcome outcome);
    void Next();

    std::unique_ptr<ControlSession> control_; // made for the first control job, then kept
    std::unique_ptr<ConversionJob> job_;
    QStringList sources_;
    QString format_;
    PublishedSettings settings_;
    bool running_ = false;
    bool cancelRequested_ = false;
    int currentJob_ = -1;
    int failedCount_ = 0;
    QString lastFailure_;
    QStringList written_; // targets of this run's finished jobs
    QStringList notes_;
};
