#include "jobs/Job.h"

Job::Job(QObject* parent) : QObject(parent) {}

bool Job::Refuse(const QString& reason)
{
    running_ = false;
    errorText_ = reason;
    outcome_ = JobOutcome::Failed;
    return false;
}

void Job::BeginRun()
{
    running_ = true;
    cancelRequested_ = false;
    errorText_.clear();
}

void Job::EndRun(JobOutcome outcome, const QString& reason)
{
    running_ = false;
    outcome_ = outcome;
    errorText_ = reason;
    endReport_.Send([this, outcome] { emit Finished(outcome); });
}
