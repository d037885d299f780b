#include "jobs/BatchRun.h"

#include "jobs/ControlSession.h"
#include "jobs/ConversionJob.h"
#include "jobs/OutputFormats.h"
#include "jobs/RunRules.h"

#include <QTimer>

BatchRun::BatchRun(QObject* parent) : QObject(parent) {}

BatchRun::~BatchRun() = default;

bool BatchRun::Start(const QStringList& sources, const QString& format, PublishedSettings settings)
{
    if (running_ || sources.isEmpty()) return false;
    sources_ = sources;
    format_ = format;
    settings_ = std::move(settings);
    running_ = true;
    cancelRequested_ = false;
    failedCount_ = 0;
    lastFailure_.clear();
    written_.clear();
    notes_.clear();
    currentJob_ = 0;
    StartJob();
    return true;
}

void BatchRun::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (job_) job_->Cancel();
}

void BatchRun::SetPriority(platform::ThreadPriority priority)
{
    settings_.ConvertPriority = priority;
    if (job_) job_->SetPriority(priority);
}

QString BatchRun::EndMessage() const
{
    QString text = FinishedMessage(failedCount_, JobCount());
    if (failedCount_ > 0 && !lastFailure_.isEmpty()) text += QStringLiteral("\n") + lastFailure_;
    for (const QString& note : notes_)
        text += QStringLiteral("\n") + note;
    return text;
}

void BatchRun::StartJob()
{
    const int index = currentJob_;
    ConversionRequest request{sources_.at(index),        format_,
                              settings_.PreserveID,      settings_.DeleteSource,
                              settings_.ConvertPriority, written_ + sources_.mid(index + 1)};
    if (!IsComponentFormat(format_) && !control_) control_ = std::make_unique<ControlSession>();
    job_ = std::make_unique<ConversionJob>(std::move(request), settings_, control_.get());
    connect(job_.get(), &ConversionJob::Progress, this, &BatchRun::ReportProgress);
    connect(job_.get(), &ConversionJob::StatusChanged, this,
            [this, index](const QString& text) { emit JobStatusChanged(index, text); });
    connect(job_.get(), &ConversionJob::Finished, this, &BatchRun::JobEnded);
    if (job_->Start()) {
        if (!job_->Note().isEmpty())
            notes_ << QStringLiteral("%1: %2").arg(sources_.at(index), job_->Note());
        emit JobStarted(index);
        return;
    }
    emit JobStatusChanged(index, QStringLiteral("Failed"));
    // Through the queue, so that a list of failing jobs neither nests nor freezes the window.
    QTimer::singleShot(0, this, [this] { JobEnded(JobOutcome::Failed); });
}

void BatchRun::ReportProgress(int percent)
{
    emit JobProgress(currentJob_, percent);
    if (percent < 100) emit OverallProgress(OverallPercent(currentJob_, JobCount(), percent));
}

void BatchRun::JobEnded(JobOutcome outcome)
{
    const int index = currentJob_;
    std::unique_ptr<ConversionJob> job = std::move(job_);
    if (cancelRequested_) outcome = JobOutcome::Canceled;
    if (outcome == JobOutcome::Done) written_ << job->Target();
    if (outcome == JobOutcome::Failed) {
        ++failedCount_;
        lastFailure_ = QStringLiteral("%1: %2").arg(sources_.at(index), job->ErrorText());
    }
    const QString target = job->Target();
    const QString error = outcome == JobOutcome::Failed ? job->ErrorText() : QString();
    // Deleted later: this may run inside the job's own signal.
    job.release()->deleteLater();
    emit JobFinished(index, outcome, target, error);
    if (cancelRequested_ || index + 1 >= JobCount()) {
        const bool cancelled = cancelRequested_;
        running_ = false;
        cancelRequested_ = false;
        currentJob_ = -1;
        emit Finished(cancelled);
        return;
    }
    currentJob_ = index + 1;
    StartJob();
}
