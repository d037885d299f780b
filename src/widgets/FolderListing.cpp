#include "widgets/FolderListing.h"

#include "audio/AudioInformation2.h"
#include "core/Helpers.h"
#include "platform/WorkerThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

FolderRow ReadFolderRow(audio::TAudioInformation2& info, const QFileInfo& file)
{
    const QString name = file.fileName();
    const QString format = FormatOfFile(name);
    if (format.isEmpty()) return {name, format, QString(), FormatFileSize(file.size())};
    info.OpenFile(file.absoluteFilePath());
    return {name, format, FormatDuration(info.Duration()), FormatFileSize(file.size())};
}

bool ListsFormat(const std::function<bool(const QString& format)>& acceptFormat,
                 const QString& format)
{
    return acceptFormat ? acceptFormat(format) : !format.isEmpty();
}

class FolderListing::Worker : public platform::WorkerThread
{
public:
    Worker(FolderListing* owner, Request request, quint64 generation)
        : owner_(owner), request_(std::move(request)), generation_(generation)
    {
        setParent(owner);
    }

protected:
    void Execute() override
    {
        const QFileInfoList entries =
            QDir(request_.folder)
                .entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        audio::TAudioInformation2 info;
        info.SetUseWMA(true);
        std::vector<FolderRow> batch;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        for (const QFileInfo& entry : entries) {
            if (Terminated()) return;
            if (!entry.isFile() ||
                !ListsFormat(request_.acceptFormat, FormatOfFile(entry.fileName())))
                continue;
            batch.push_back(ReadFolderRow(info, entry));
            if (int(batch.size()) >= kBatchRows || sinceBatch.elapsed() >= kBatchMs) {
                Post(std::move(batch));
                batch.clear();
                sinceBatch.restart();
            }
        }
        if (!batch.empty()) Post(std::move(batch));
    }

private:
    void Post(std::vector<FolderRow> rows)
    {
        QMetaObject::invokeMethod(
            owner_,
            [owner = owner_, generation = generation_, rows = std::move(rows)] {
                owner->Deliver(generation, rows);
            },
            Qt::QueuedConnection);
    }

    FolderListing* const owner_;
    const Request request_;
    const quint64 generation_;
};

FolderListing::FolderListing(QObject* parent) : QObject(parent) {}

FolderListing::~FolderListing()
{
    Cancel();
}

void FolderListing::Start(Request request)
{
    Cancel();
    busy_ = true;
    worker_ = std::make_unique<Worker>(this, std::move(request), generation_);
    worker_->SetOnTerminate([this] { WorkerEnded(); });
    worker_->Start();
}

void FolderListing::Cancel()
{
    if (worker_) {
        worker_->Terminate();
        worker_->wait();
        worker_.reset();
    }
    ++generation_;
    busy_ = false;
}

void FolderListing::Deliver(quint64 generation, const std::vector<FolderRow>& rows)
{
    if (generation == generation_) emit RowsRead(rows);
}

void FolderListing::WorkerEnded()
{
    // Runs inside the worker's own completion routine, after its last batch was delivered.
    worker_.release()->deleteLater();
    busy_ = false;
    emit Finished();
}
