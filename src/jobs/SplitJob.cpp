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
    : Job(parent), request_(std::move(request)), settings_(std::move(settings))
{
}

SplitJob::~SplitJob()
{
    if (TSplitterThread* worker = worker_) {
        worker->Abandon();
    }
}

bool SplitJob::Start()
{
    const EndReport::Starting starting(endReport_);
    if (Running()) return false;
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
    written_.clear();
    rowInProgress_ = -1;
    worker_ = worker;
    BeginRun();
    worker->Start();
    return true;
}

void SplitJob::Cancel()
{
    if (!Running()) return;
    RequestCancel();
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
        emit PieceProgress(piece, row, percent);
        emit StatusChanged(row, percent > 99 ? kDone : SplittingText(percent));
        const int whole = (piece * 100 + percent) / PieceCount();
        emit Progress(whole);
        emit StatusText(SplittingText(whole));
    } else if (message->Message() == TSplitterThread::kPieceMessage) {
        const QString path = worker_->PieceName(piece);
        written_.append(path);
        emit PieceWritten(piece, path, message->LParam() != 0);
    }
}

void SplitJob::WorkerEnded(TSplitterThread* worker)
{
    worker_ = nullptr;
    const JobOutcome outcome = CancelRequested()  ? JobOutcome::Canceled
                               : worker->Failed() ? JobOutcome::Failed
                                                  : JobOutcome::Done;
    if (outcome != JobOutcome::Done && rowInProgress_ >= 0)
        emit StatusChanged(rowInProgress_, outcome == JobOutcome::Canceled ? kCanceled : kFailed);
    EndRun(outcome, outcome == JobOutcome::Failed ? worker->ErrorText() : QString());
}
