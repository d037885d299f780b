#include "jobs/ConversionJob.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "jobs/ControlSession.h"
#include "jobs/ConversionRules.h"
#include "jobs/ConvertorThread.h"
#include "jobs/FailureTexts.h"
#include "jobs/PAVO.h"
#include "jobs/RunRules.h"
#include "platform/FileSync.h"
#include "platform/MessageEvent.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kDone = QStringLiteral("Done");
const QString kCanceled = QStringLiteral("Canceled");
const QString kFailed = QStringLiteral("Failed");

} // namespace

ConversionJob::ConversionJob(ConversionRequest request, PublishedSettings settings,
                             ControlSession* control, QObject* parent)
    : QObject(parent), request_(std::move(request)), settings_(std::move(settings)),
      control_(control)
{
}

ConversionJob::~ConversionJob()
{
    if (TConvertor* worker = worker_) {
        worker->Abandon();
        reader_.CloseFile();
        writer_.CloseFile();
        QFile::remove(writePath_);
    }
    if (controlActive_) {
        control_->Control().AbortConvert();
        control_->End();
        control_->DiscardWhenDone(writePath_);
    }
}

bool ConversionJob::Refuse(const QString& reason)
{
    errorText_ = reason;
    outcome_ = JobOutcome::Failed;
    return false;
}

bool ConversionJob::Start()
{
    if (running_) return false;
    const OutputFormat* format = FindOutputFormat(request_.Format);
    if (!format) return Refuse(QStringLiteral("%1 is not an output format").arg(request_.Format));
    if (const std::optional<QString> problem = SourceProblem(request_.Source))
        return Refuse(*problem);
    cancelRequested_ = false;
    errorText_.clear();
    target_ = ConversionTargetName(request_.Source, request_.Format, settings_, request_.Taken);
    note_.clear();
    if (const QString wanted =
            request_.Taken ? ConversionTargetName(request_.Source, request_.Format, settings_)
                           : target_;
        wanted != target_)
        note_ = QStringLiteral("%1 is another file of this run, so this one is written as %2")
                    .arg(QFileInfo(wanted).fileName(), QFileInfo(target_).fileName());
    // Written beside the target under a scratch name: a file that exists under the target's name
    // (the source itself, or one being overwritten) is replaced only by a complete conversion.
    writePath_ = ConversionWritePath(target_);
    componentEngine_ = format->Engine == ConversionEngine::Components;
    if (!(componentEngine_ ? StartComponents() : StartControl())) return false;
    running_ = true;
    return true;
}

bool ConversionJob::StartComponents()
{
    reader_.SetUseWMA(true);
    writer_.SetUseWMA(true);
    reader_.CloseFile();
    writer_.CloseFile();
    SetUpWriter(request_.Format, settings_, writer_);
    reader_.OpenFile(request_.Source, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError) {
        reader_.CloseFile();
        return Refuse(UnreadableSourceText());
    }
    writer_.CreateFile(writePath_, 0);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        reader_.CloseFile();
        return Refuse(QStringLiteral("cannot create %1: %2")
                          .arg(target_, WriteProblem(target_, writer_.ErrorText())));
    }
    writer_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());

    auto* worker = new TConvertor(&reader_, this, &writer_);
    worker->SetFreeOnTerminate(true);
    worker->SetPriority(request_.Priority);
    worker->SetOnTerminate([this, worker] { WorkerEnded(worker); });
    worker_ = worker;
    worker->Start();
    return true;
}

bool ConversionJob::StartControl()
{
    if (!control_) return Refuse(QStringLiteral("the conversion control is not available"));
    TPAVO& pavo = control_->Control();
    if (!pavo.IsAvailable()) return Refuse(pavo.ErrorText());
    // The control would fail on its own thread with a decoder's words; say it plainly here.
    {
        audio::TAudioFile2 probe;
        probe.OpenFile(request_.Source, 0, 1);
        if (probe.ErrorCode() != audio::TAudioFile2::kNoError)
            return Refuse(UnreadableSourceText());
    }
    if (!QFileInfo(QFileInfo(target_).absolutePath()).isWritable())
        return Refuse(
            QStringLiteral("cannot create %1: %2").arg(target_, WriteProblem(target_, QString())));
    const std::optional<ControlParameters> parameters =
        ControlParametersFor(request_.Format, settings_);
    pavo.SetFormat(parameters->FormatString, parameters->FormatID, parameters->BitRate,
                   parameters->SampleRate, int16_t(parameters->Channels));
    // The control appends the format string, which is the extension of the file to write.
    pavo.SetFileName(request_.Source, WithoutExtension(writePath_));
    pavo.SetPriority(ControlPriorityFor(request_.Priority));
    controlSerial_ = control_->Begin(this);
    controlFailed_ = false;
    controlActive_ = true;
    if (!pavo.StartConvert()) {
        controlActive_ = false;
        control_->End();
        return Refuse(QStringLiteral("cannot start converting"));
    }
    return true;
}

void ConversionJob::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (worker_)
        worker_->Terminate();
    else if (controlActive_)
        control_->Control().AbortConvert();
}

void ConversionJob::SetPriority(platform::ThreadPriority priority)
{
    request_.Priority = priority;
    if (worker_) worker_->SetPriority(priority);
    if (controlActive_) control_->Control().SetPriority(ControlPriorityFor(priority));
}

void ConversionJob::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) return QObject::customEvent(event);
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    if (message->Message() == TConvertor::kProgressMessage && message->WParam() == 1)
        ComponentProgress(int(message->LParam()));
    else if (message->Message() == ControlSession::kReportMessage)
        ControlReport(message->WParam(), int(message->LParam()));
}

void ConversionJob::ComponentProgress(int percent)
{
    if (!worker_) return;
    emit Progress(percent);
    emit StatusChanged(percent >= 100 ? kDone : ConvertingText(percent));
}

void ConversionJob::ControlReport(qint64 word, int percent)
{
    if (!controlActive_ || ControlSession::SerialOf(word) != controlSerial_) return;
    switch (ControlSession::KindOf(word)) {
    case ControlSession::kProgress:
        emit Progress(percent);
        emit StatusChanged(ConvertingText(percent));
        break;
    case ControlSession::kEnd:
        emit Progress(100);
        emit StatusChanged(cancelRequested_ ? kCanceled : kDone);
        break;
    case ControlSession::kFailed:
        controlFailed_ = true;
        emit StatusChanged(kFailed);
        break;
    case ControlSession::kThreadEnded:
        // Only now may the next conversion start and the target be touched.
        ControlEnded();
        break;
    }
}

void ConversionJob::WorkerEnded(TConvertor* worker)
{
    worker_ = nullptr;
    reader_.CloseFile();
    writer_.CloseFile();
    if (worker->Succeeded())
        Complete(JobOutcome::Done, {});
    else if (worker->NothingDecoded())
        Complete(JobOutcome::Failed, QStringLiteral("holds no sound that could be decoded"));
    else
        Complete(JobOutcome::Failed,
                 QStringLiteral("writing %1 failed: %2")
                     .arg(target_, WriteProblem(writePath_, worker->ErrorText())));
}

void ConversionJob::ControlEnded()
{
    if (!controlActive_) return;
    controlActive_ = false;
    control_->End();
    if (controlFailed_ || control_->Control().Return() != 1) {
        QString reason = control_->ErrorText(controlSerial_);
        if (reason.isEmpty()) reason = QStringLiteral("the conversion failed");
        Complete(JobOutcome::Failed, QStringLiteral("converting to %1 failed: %2")
                                         .arg(target_, WriteProblem(writePath_, reason)));
    } else {
        Complete(JobOutcome::Done, {});
    }
}

bool ConversionJob::PutInPlace(QString* reason)
{
    if (request_.CopyTags) {
        // Read from the source before a scratch file may replace it.
        audio::TAudioInformation2 information;
        information.SetUseWMA(true);
        information.OpenFile(request_.Source);
        information.WriteTags(writePath_);
    }
    if (!platform::PutFileInPlace(writePath_, target_)) {
        *reason = QStringLiteral("cannot put %1 in place: %2")
                      .arg(target_, WriteProblem(writePath_, QString()));
        return false;
    }
    return true;
}

void ConversionJob::Complete(JobOutcome outcome, const QString& reason)
{
    running_ = false;
    QString why = reason;
    if (cancelRequested_)
        outcome = JobOutcome::Canceled;
    else if (outcome == JobOutcome::Done && !PutInPlace(&why))
        outcome = JobOutcome::Failed;
    if (outcome == JobOutcome::Done) {
        if (request_.DeleteSource && MayDeleteSource(request_.Source, target_))
            QFile::remove(request_.Source);
    } else {
        QFile::remove(writePath_);
    }
    outcome_ = outcome;
    errorText_ = outcome == JobOutcome::Failed ? why : QString();
    emit StatusChanged(outcome == JobOutcome::Done       ? kDone
                       : outcome == JobOutcome::Canceled ? kCanceled
                                                         : kFailed);
    emit Finished(outcome);
}
