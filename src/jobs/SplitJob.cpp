#include "jobs/SplitJob.h"

#include "jobs/FailureTexts.h"
#include "jobs/SplitterThread.h"

#include <QFileInfo>

const QString SplitJob::kDone = QStringLiteral("Done");
const QString SplitJob::kCanceled = QStringLiteral("Canceled");
const QString SplitJob::kFailed = QStringLiteral("Failed");

QString SplitJob::SplittingText(int percent)
{
    return QStringLiteral("Splitting: %1 % done").arg(percent);
}

SplitJob::SplitJob(SplitRequest request, PublishedSettings settings, QObject* parent)
    : QObject(parent), request_(std::move(request)), settings_(std::move(settings))
{
}

SplitJob::~SplitJob()
{
    if (TSplitterThread* worker = worker_) {
        worker->Abandon();
    }
}

bool SplitJob::Refuse(const QString& reason)
{
    errorText_ = reason;
    outcome_ = JobOutcome::Failed;
    return false;
}

bool SplitJob::Start()
{
    const EndReport::Starting starting(end_);
    if (running_) return false;
    if (request_.Points.size() <= 2) return Refuse(QStringLiteral("there is no split point"));
    cuts_ = CutList(request_.Points);
    if (cuts_.empty()) return Refuse(QStringLiteral("no section is marked for use"));
    folder_ = SplitOutputFolder(request_.Source, settings_);
    format_ = SplitFormatName(request_.Source);

    SplitPlan plan{request_.Source, cuts_,
                   folder_,         QFileInfo(request_.Source).completeBaseName(),
                   format_,         request_.KeepCanceledPiece};
    auto* worker = new TSplitterThread(std::move(plan), settings_, this);
    worker->Source().OpenFile(request_.Source, 0, 1);
    if (worker->Source().ErrorCode() != audio::TAudioFile2::kNoError) {
        delete worker;
        return Refuse(UnreadableSourceText());
    }
    worker->SetBlockHook(blockHook_);
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate([this, worker] { WorkerEnded(worker); });
    cancelRequested_ = false;
    errorText_.clear();
    written_.clear();
    rowInProgress_ = -1;
    worker_ = worker;
    running_ = true;
    worker->Start();
    return true;
}

void SplitJob::Cancel()
{
    if (!running_) return;
    cancelRequested_ = true;
    if (worker_) worker_->Terminate();
}

void SplitJob::customEvent(QEvent* event)
{
    if (event->type() != platform::MessageEvent::Type()) return QObject::customEvent(event);
    const auto* message = static_cast<const platform::MessageEvent*>(event);
    const int piece = int(message->WParam());
    if (!worker_ || piece < 0 || piece >= PieceCount()) return;
    const int row = cuts_[piece].Row;
    if (message->Message() == TSplitterThread::kProgressMessage) {
        const int percent = int(message->LParam());
        rowInProgress_ = percent > 99 ? -1 : row;
        emit Progress(piece, row, percent);
        emit StatusChanged(row, percent > 99 ? kDone : SplittingText(percent));
    } else if (message->Message() == TSplitterThread::kPieceMessage) {
        const QString path = worker_->PieceName(piece);
        written_.append(path);
        emit PieceWritten(piece, path, message->LParam() != 0);
    }
}

void SplitJob::WorkerEnded(TSplitterThread* worker)
{
    worker_ = nullptr;
    running_ = false;
    outcome_ = cancelRequested_   ? JobOutcome::Canceled
               : worker->Failed() ? JobOutcome::Failed
                                  : JobOutcome::Done;
    errorText_ = outcome_ == JobOutcome::Failed ? worker->ErrorText() : QString();
    if (outcome_ != JobOutcome::Done && rowInProgress_ >= 0)
        emit StatusChanged(rowInProgress_, outcome_ == JobOutcome::Canceled ? kCanceled : kFailed);
    end_.Send([this, outcome = outcome_] { emit Finished(outcome); });
}
