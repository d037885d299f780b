#include "jobs/JoinJob.h"

#include "jobs/ConversionRules.h"
#include "jobs/FailureTexts.h"
#include "jobs/JoinRules.h"
#include "jobs/JoinerThread.h"
#include "jobs/OutputFormats.h"
#include "jobs/RunRules.h"
#include "platform/FileSync.h"
#include "platform/MessageEvent.h"

#include <QFile>
#include <QFileInfo>

JoinJob::JoinJob(QStringList sources, QString format, PublishedSettings settings, QDateTime at,
                 QObject* parent)
    : Job(parent), sources_(std::move(sources)), format_(std::move(format)),
      settings_(std::move(settings)), at_(std::move(at))
{
}

JoinJob::~JoinJob()
{
    if (TJoinerThread* worker = worker_) {
        worker->Abandon();
        reader_.CloseFile();
        writer_.CloseFile();
        QFile::remove(writePath_);
    }
}

bool JoinJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (worker_) return false;
    if (sources_.size() < 2) return Refuse(QStringLiteral("give at least two files to merge"));
    if (!IsComponentFormat(format_))
        return Refuse(QStringLiteral("%1 is not a format files can be merged to").arg(format_));
    target_ = JoinTargetName(settings_, format_, at_);
    writePath_ = ConversionWritePath(target_);
    reader_.SetUseWMA(true);
    writer_.SetUseWMA(true);
    // "Same as source" is the first file's format; the others are converted to it.
    SetUpWriter(format_, settings_, ReadSourceAudio(sources_.front()), writer_);
    writer_.CreateFile(writePath_, 0);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError)
        return Refuse(QStringLiteral("%1 cannot be created: %2")
                          .arg(target_, WriteProblem(target_, writer_.ErrorText())));
    BeginRun();
    currentSource_ = -1;
    auto* worker = new TJoinerThread(&reader_, sources_, this, &writer_);
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([this, worker] { WorkerEnded(worker); });
    worker_ = worker;
    worker->Start();
    return true;
}

void JoinJob::Cancel()
{
    if (!worker_) return;
    RequestCancel();
    worker_->Terminate();
}

void JoinJob::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) return QObject::customEvent(event);
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    if (message->Message() == TJoinerThread::kProgressMessage)
        ReportSource(int(message->WParam()), int(message->LParam()));
}

void JoinJob::ReportSource(int position, int percent)
{
    if (!worker_) return;
    emit SourceProgress(position, percent);
    if (percent >= 100) {
        currentSource_ = -1;
        emit SourceStatusChanged(position, QStringLiteral("Done"));
        return;
    }
    currentSource_ = position;
    emit SourceStatusChanged(position, MergingText(percent));
    const int overall = OverallPercent(position, int(sources_.size()), percent);
    emit Progress(overall);
    emit StatusText(MergingText(overall));
}

void JoinJob::WorkerEnded(TJoinerThread* worker)
{
    worker_ = nullptr;
    reader_.CloseFile();
    writer_.CloseFile();
    JobOutcome outcome = JobOutcome::Done;
    QString reason;
    if (CancelRequested()) {
        outcome = JobOutcome::Canceled;
        if (currentSource_ >= 0)
            emit SourceStatusChanged(currentSource_, QStringLiteral("Canceled"));
    } else if (!worker->Succeeded()) {
        outcome = JobOutcome::Failed;
        reason = QStringLiteral("writing %1 failed: %2")
                     .arg(target_, WriteProblem(writePath_, worker->ErrorText()));
    }
    // A cancelled merge keeps what it wrote, under the final name like a complete one.
    if (outcome != JobOutcome::Failed) {
        if (!platform::PutFileInPlace(writePath_, target_)) {
            outcome = JobOutcome::Failed;
            reason = QStringLiteral("cannot put %1 in place").arg(target_);
        }
    }
    if (outcome == JobOutcome::Failed) QFile::remove(writePath_);
    EndRun(outcome, reason);
}
