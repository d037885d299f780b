#include "jobs/ConversionJob.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "jobs/ControlSession.h"
#include "jobs/ConversionControl.h"
#include "jobs/ConversionRules.h"
#include "jobs/ConvertorThread.h"
#include "jobs/FailureTexts.h"
#include "jobs/LoudnessReader.h"
#include "jobs/LoudnessScan.h"
#include "jobs/RunRules.h"
#include "platform/FileSync.h"
#include "platform/MessageEvent.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kDone = QStringLiteral("Done");
const QString kCanceled = QStringLiteral("Canceled");
const QString kFailed = QStringLiteral("Failed");

// Formats whose files TagLib cannot give ReplayGain tags: an ADTS stream, AU, AC-3.
bool HoldsReplayGain(const QString& format)
{
    return format != QLatin1String("AAC") && format != QLatin1String("AU") &&
           format != QLatin1String("AC3");
}

} // namespace

ConversionJob::ConversionJob(ConversionRequest request, PublishedSettings settings,
                             ControlSession* control, QObject* parent)
    : Job(parent), request_(std::move(request)), settings_(std::move(settings)), control_(control)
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
        if (!renderPath_.isEmpty()) control_->DiscardWhenDone(renderPath_);
    }
    if (TLoudnessReader* measurer = measurer_) {
        measurer->Abandon();
        reader_.CloseFile();
        writer_.CloseFile();
        QFile::remove(writePath_);
    }
    if (!renderPath_.isEmpty() && !controlActive_) QFile::remove(renderPath_);
}

bool ConversionJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
    const OutputFormat* format = FindOutputFormat(request_.Format);
    if (!format) return Refuse(QStringLiteral("%1 is not an output format").arg(request_.Format));
    if (const std::optional<QString> problem = SourceProblem(request_.Source))
        return Refuse(*problem);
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
    gainDb_ = request_.GainDb.value_or(0.0);
    writeTags_ = settings_.WriteReplayGain && HoldsReplayGain(request_.Format);
    meter_.reset();
    renderPath_.clear();
    const bool gained = request_.GainDb || settings_.Normalize;
    steps_.clear();
    if (settings_.Normalize && !request_.GainDb) steps_.push_back(Step::Measure);
    if (gained && !componentEngine_) steps_.push_back(Step::Render);
    steps_.push_back(Step::Convert);
    if (writeTags_ && !gained && !componentEngine_) steps_.push_back(Step::MeasureWritten);
    step_ = 0;
    placed_ = false;
    // The loudness that matters is the target's, which may have another channel count.
    writtenChannels_ = 0;
    if (componentEngine_) {
        PrepareComponents();
        // A measure ahead of the conversion needs the target's channel count now; otherwise the
        // worker opens the files, so that a batch's start-up runs on every core.
        if (steps_.front() == Step::Measure)
            if (const QString problem = OpenComponents(); !problem.isEmpty())
                return Refuse(problem);
    } else {
        if (!PrepareControl()) return false;
        writtenChannels_ =
            std::max(0, ControlParametersFor(request_.Format, settings_, source_)->Channels);
    }
    BeginRun();
    RunStep();
    return true;
}

void ConversionJob::PrepareComponents()
{
    reader_.SetUseWMA(true);
    writer_.SetUseWMA(true);
    reader_.CloseFile();
    writer_.CloseFile();
}

QString ConversionJob::OpenComponents()
{
    reader_.OpenFile(request_.Source, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError) {
        reader_.CloseFile();
        return UnreadableSourceText();
    }
    // "Same as source" settings need the source open first.
    SetUpWriter(request_.Format, settings_, SourceAudioOf(reader_), writer_);
    writer_.CreateFile(writePath_, 0);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        reader_.CloseFile();
        return QStringLiteral("cannot create %1: %2")
            .arg(target_, WriteProblem(target_, writer_.ErrorText()));
    }
    writer_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());
    writtenChannels_ = writer_.Channels();
    return {};
}

void ConversionJob::SetUpMeter()
{
    // The tags describe what is written: the samples after the gain.
    if (writeTags_)
        meter_.emplace(reader_.SampleRate(),
                       writtenChannels_ > 0 ? writtenChannels_ : reader_.Channels(),
                       reader_.Channels());
}

void ConversionJob::RunStep()
{
    switch (steps_[step_]) {
    case Step::Measure:
        StartMeasure(request_.Source, writtenChannels_);
        return;
    case Step::MeasureWritten:
        StartMeasure(writePath_, 0);
        return;
    case Step::Render: {
        // Read again by the pump on its own, the measure's reader having closed.
        reader_.OpenFile(request_.Source, 0, 1);
        if (reader_.ErrorCode() != audio::TAudioFile2::kNoError)
            return Complete(JobOutcome::Failed, UnreadableSourceText());
        renderPath_ = ConversionWritePath(WithoutExtension(writePath_) + QStringLiteral(".wav"));
        writer_.SetWAVFormat(reader_.FileSampleRate(), reader_.FileChannels(), 16);
        writer_.CreateFile(renderPath_, 0);
        if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
            reader_.CloseFile();
            const QString why = WriteProblem(renderPath_, writer_.ErrorText());
            renderPath_.clear();
            return Complete(JobOutcome::Failed,
                            QStringLiteral("cannot create %1: %2").arg(target_, why));
        }
        writer_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());
        StartPump(renderPath_, true);
        return;
    }
    case Step::Convert:
        if (componentEngine_)
            StartPump(writePath_, false);
        else if (!StartControl(renderPath_.isEmpty() ? request_.Source : renderPath_))
            Complete(JobOutcome::Failed, ErrorText());
        return;
    }
}

void ConversionJob::StepDone()
{
    if (CancelRequested() && !placed_) return Complete(JobOutcome::Canceled, {});
    if (++step_ < steps_.size()) return RunStep();
    Complete(JobOutcome::Done, {});
}

bool ConversionJob::StartPump(const QString& writePath, bool renderWav)
{
    auto* worker = new TConvertor(&reader_, this, &writer_);
    if (reader_.IsReading()) {
        SetUpMeter();
    } else {
        worker->SetOpen([this] {
            QString problem = OpenComponents();
            if (problem.isEmpty()) SetUpMeter();
            return problem;
        });
    }
    // The last step of a component job: the worker puts the target in place as well.
    if (!renderWav)
        worker->SetFinish([this] {
            QString problem;
            placed_ = PutInPlace(&problem);
            return problem;
        });
    const float factor = float(audio::DbToLinear(gainDb_));
    if (factor != 1.0f || writeTags_)
        worker->SetStage([factor, meter = &meter_](const audio::SampleArray& samples) {
            const audio::SampleArray out = audio::ApplyGain(samples, factor);
            if (*meter) (*meter)->Add(out);
            return out;
        });
    worker->SetFreeOnTerminate(true);
    worker->SetPriority(request_.Priority);
    worker->SetOnTerminate([this, worker, writePath, renderWav] {
        worker_ = nullptr;
        reader_.CloseFile();
        writer_.CloseFile();
        if (worker->Succeeded()) return StepDone();
        if (worker->StepFailed()) return Complete(JobOutcome::Failed, worker->ErrorText());
        if (worker->NothingDecoded())
            return Complete(JobOutcome::Failed,
                            QStringLiteral("holds no sound that could be decoded"));
        Complete(JobOutcome::Failed, QStringLiteral("writing %1 failed: %2")
                                         .arg(renderWav ? renderPath_ : target_,
                                              WriteProblem(writePath, worker->ErrorText())));
    });
    worker_ = worker;
    worker->Start();
    return true;
}

void ConversionJob::StartMeasure(const QString& path, int channels)
{
    auto* measurer = new TLoudnessReader(path, this, 0, channels);
    measurer->SetFreeOnTerminate(true);
    measurer->SetPriority(request_.Priority);
    measurer->SetOnTerminate([this, measurer] { MeasureEnded(measurer); });
    measurer_ = measurer;
    measurer->Start();
}

void ConversionJob::MeasureEnded(TLoudnessReader* reader)
{
    measurer_ = nullptr;
    if (CancelRequested()) return Complete(JobOutcome::Canceled, {});
    if (!reader->Succeeded())
        return Complete(JobOutcome::Failed,
                        QStringLiteral("cannot measure the loudness: %1").arg(reader->ErrorText()));
    if (steps_[step_] == Step::Measure) {
        const audio::LoudnessFigures figures = reader->Meter()->Figures();
        gainDb_ = audio::NormalizeGainDb(figures.IntegratedLufs, figures.TruePeak,
                                         settings_.NormalizeLufs);
    } else {
        meter_ = std::move(reader->Meter());
    }
    StepDone();
}

void ConversionJob::ReportStep(int percent, bool atEnd, bool cancelled)
{
    const int steps = int(steps_.size());
    const int overall = (int(step_) * 100 + std::clamp(percent, 0, 100)) / std::max(1, steps);
    emit Progress(overall);
    emit StatusText(atEnd && overall >= 100 ? (cancelled ? kCanceled : kDone)
                                            : ConvertingText(overall));
}

bool ConversionJob::PrepareControl()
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
        source_ = SourceAudioOf(probe);
    }
    if (!QFileInfo(QFileInfo(target_).absolutePath()).isWritable())
        return Refuse(
            QStringLiteral("cannot create %1: %2").arg(target_, WriteProblem(target_, QString())));
    return true;
}

bool ConversionJob::StartControl(const QString& source)
{
    TPAVO& pavo = control_->Control();
    const std::optional<ControlParameters> parameters =
        ControlParametersFor(request_.Format, settings_, source_);
    pavo.SetFormat(parameters->FormatString, parameters->FormatID, parameters->BitRate,
                   parameters->SampleRate, int16_t(parameters->Channels));
    // The control appends the format string, which is the extension of the file to write.
    pavo.SetFileName(source, WithoutExtension(writePath_));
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
    if (!Running()) return;
    RequestCancel();
    if (worker_)
        worker_->Terminate();
    else if (measurer_)
        measurer_->Terminate();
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
    else if (message->Message() == TLoudnessReader::kProgressMessage && measurer_)
        ReportStep(int(message->LParam()), false);
}

void ConversionJob::ComponentProgress(int percent)
{
    if (!worker_) return;
    ReportStep(percent, percent >= 100);
}

void ConversionJob::ControlReport(qint64 word, int percent)
{
    if (!controlActive_ || ControlSession::SerialOf(word) != controlSerial_) return;
    switch (ControlSession::KindOf(word)) {
    case ControlSession::kProgress:
        ReportStep(percent, false);
        break;
    case ControlSession::kEnd:
        ReportStep(100, true, CancelRequested());
        break;
    case ControlSession::kFailed:
        controlFailed_ = true;
        emit StatusText(kFailed);
        break;
    case ControlSession::kThreadEnded:
        // Only now may the next conversion start and the target be touched.
        ControlEnded();
        break;
    }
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
        StepDone();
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
    if (writeTags_ && meter_ && meter_->IsValid()) {
        QString error;
        if (!audio::WriteReplayGainTags(writePath_, ReplayGainOf(meter_->Figures(), std::nullopt),
                                        &error)) {
            *reason =
                QStringLiteral("cannot write the ReplayGain tags of %1: %2").arg(target_, error);
            return false;
        }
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
    // A job that ends while measuring still holds the files it opened at its start.
    if (writer_.IsWriting()) writer_.DiscardFile();
    reader_.CloseFile();
    if (!renderPath_.isEmpty()) QFile::remove(renderPath_);
    renderPath_.clear();
    QString why = reason;
    if (CancelRequested() && !placed_)
        outcome = JobOutcome::Canceled;
    else if (outcome == JobOutcome::Done && !placed_ && !PutInPlace(&why))
        outcome = JobOutcome::Failed;
    if (outcome == JobOutcome::Done) {
        if (request_.DeleteSource && MayDeleteSource(request_.Source, target_))
            QFile::remove(request_.Source);
    } else {
        QFile::remove(writePath_);
        meter_.reset();
    }
    emit StatusText(outcome == JobOutcome::Done       ? kDone
                    : outcome == JobOutcome::Canceled ? kCanceled
                                                      : kFailed);
    EndRun(outcome, outcome == JobOutcome::Failed ? why : QString());
}
