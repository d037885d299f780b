#pragma once

#include "jobs/EndReport.h"
#include "jobs/JobOutcome.h"

#include <QObject>
#include <QString>

// What every long task offers its clients (a window, the vireo command): it is constructed with
// its inputs and a copy of the settings, started once, may be cancelled, reports its whole
// progress in percent and a status text, and ends exactly once with an outcome. A job's detailed
// signals (per row, per track, per piece) stand beside these in the job itself.
// Threads: a job lives on the thread that creates it, which must run an event loop; Start, Cancel
// and the accessors are called there and every signal is emitted there.
class Job : public QObject
{
    Q_OBJECT
public:
    // False when the job cannot start: then ErrorText() says why, nothing was written and no
    // Finished follows.
    virtual bool Start() = 0;
    // Asks the job to stop after the block it is at; it ends Canceled once its work has stopped.
    virtual void Cancel() = 0;

    bool Running() const { return running_; }
    bool CancelRequested() const { return cancelRequested_; }
    // Failed before the first end.
    JobOutcome Outcome() const { return outcome_; }
    // Why Start refused or the run failed; empty otherwise.
    const QString& ErrorText() const { return errorText_; }

signals:
    // The whole job, 0 to 100.
    void Progress(int percent);
    // The one-line state a list row or a progress line shows ("Converting: 42 % done", "Done").
    void StatusText(const QString& text);
    // Once per run, after the last write of the run is in place or removed.
    void Finished(JobOutcome outcome);

protected:
    explicit Job(QObject* parent = nullptr);

    // Records why Start cannot go on, even after BeginRun, and returns false, for
    // `return Refuse(...)`.
    bool Refuse(const QString& reason);
    // The run is under way: no cancel asked, no error yet.
    void BeginRun();
    void RequestCancel() { cancelRequested_ = true; }
    // Records the end and emits Finished; `reason` is the error text of a failed run. An end met
    // while Start() runs (under `const EndReport::Starting starting(endReport_);`) is emitted
    // from the event loop, so that a caller that starts its loop after Start() still hears it.
    void EndRun(JobOutcome outcome, const QString& reason = {});
    EndReport endReport_{this};

private:
    bool running_ = false;
    bool cancelRequested_ = false;
    JobOutcome outcome_ = JobOutcome::Failed;
    QString errorText_;
};
