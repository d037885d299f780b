#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFileInfo;

namespace audio {
class TAudioInformation2;
}

// The texts of one listed audio file, as the play list and the folder list show them.
struct FolderRow
{
    QString fileName;
    QString format;
    QString duration;
    QString size;
};

// The row of `file`; `info` reads its duration. A file the program does not read as audio has
// an empty format and duration.
FolderRow ReadFolderRow(audio::TAudioInformation2& info, const QFileInfo& file);

// Whether a list with the rule `acceptFormat` shows a file of FormatOfFile `format`: as the rule
// says, or without one every audio file the program reads.
bool ListsFormat(const std::function<bool(const QString& format)>& acceptFormat,
                 const QString& format);

// Reads the audio files of a folder, in name order without case, and delivers their rows in
// batches.
//
// Threads: the object lives on the user-interface thread and emits its signals there. Each listing
// runs on a worker of its own that owns its copy of the request and its information reader, and
// hands each batch back as a queued call. Cancel (also on a new Start and in the destructor)
// raises the worker's atomic terminate flag and waits for it; the worker stops before its next
// file. Batches it queued before it stopped carry an older generation and are dropped when they
// arrive, so no lock is needed.
class FolderListing : public QObject
{
    Q_OBJECT
public:
    // A batch goes out once it holds this many rows or once this much time has passed since the
    // last one, whichever comes first: rows show up promptly and the list is not redrawn per file.
    static constexpr int kBatchRows = 50;
    static constexpr int kBatchMs = 50;

    struct Request
    {
        QString folder;
        // Which formats are listed (an empty format: a file that is not audio); no rule: every
        // readable one. Runs on the worker, so it must be a rule of the format text alone.
        std::function<bool(const QString& format)> acceptFormat;
    };

    explicit FolderListing(QObject* parent = nullptr);
    ~FolderListing() override;

    // Starts listing the folder; a listing in progress is cancelled first.
    void Start(Request request);
    // No row nor Finished of the listing in progress is emitted after this.
    void Cancel();
    bool Busy() const { return busy_; }

signals:
    void RowsRead(const std::vector<FolderRow>& rows);
    // Every row of the folder has been delivered (never after Cancel).
    void Finished();

private:
    class Worker;

    void Deliver(quint64 generation, const std::vector<FolderRow>& rows);
    void WorkerEnded();

    // From Start until Cancel or the completion routine; a child too, so that a worker handed
    // to deleteLater from inside its own routine still goes with this object at the latest.
    std::unique_ptr<Worker> worker_;
    quint64 generation_ = 0;
    bool busy_ = false;
};
