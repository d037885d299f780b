#pragma once

#include "jobs/Job.h"
#include "jobs/SplitRules.h"
#include "settings/PublishedSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TSplitterThread;

// What one split run is asked to do beyond the settings.
struct SplitRequest
{
    QString Source;
    // The track bar's points: sorted, the first at 0 and the last at the end of the source.
    std::vector<SplitPoint> Points;
    // The piece being written when the run is cancelled stays, as far as it got, under its final
    // name; otherwise it is removed.
    bool KeepCanceledPiece = false;
};

// Cuts one source into the pieces between the used points, each written in the source's format
// (WAV for a source of any other format) with the settings for that format, next to the source
// or in the splitter output folder, and renamed into place once complete.
// Threads: lives on the thread that creates it, which must run an event loop; every signal is
// emitted there. The TSplitterThread alone uses its file objects from its start to its completion
// routine and reports through posted messages.
class SplitJob : public Job
{
    Q_OBJECT
public:
    SplitJob(SplitRequest request, PublishedSettings settings, QObject* parent = nullptr);
    // Stops a running split, waits for its worker and removes the piece it was writing.
    ~SplitJob() override;

    // False when there is no split point or the source cannot be read (ErrorText says which);
    // then nothing was written and no signal follows.
    bool Start() override;
    // The run ends after the block being written, Canceled.
    void Cancel() override;
    // Test hook, set before Start: runs on the worker before the cancel check of each full block.
    void SetBlockHook(std::function<void(int piece, qint64 block)> hook)
    {
        blockHook_ = std::move(hook);
    }

    const SplitRequest& Request() const { return request_; }
    // Known from Start on.
    const std::vector<SplitCut>& Cuts() const { return cuts_; }
    int PieceCount() const { return cuts_.empty() ? 0 : int(cuts_.size()) - 1; }
    const QString& OutputFolder() const { return folder_; }
    const QString& Format() const { return format_; }
    // The pieces in place so far, in order.
    const QStringList& Written() const { return written_; }

    static const QString kDone;
    static const QString kCanceled;
    static const QString kFailed;
    static QString SplittingText(int percent);

signals:
    // Percent of piece `piece`, 0 to 100, shown in split list row `row`; Progress and StatusText
    // give the whole run's.
    void PieceProgress(int piece, int row, int percent);
    // "Splitting: n % done", then "Done"; "Canceled" or "Failed" for the piece in progress.
    void StatusChanged(int row, const QString& text);
    // A piece is in place; `complete` is false for a cancelled piece kept as far as it got.
    void PieceWritten(int piece, const QString& path, bool complete);
    // Finished comes once, after the last piece is in place or the run stopped.

protected:
    void customEvent(QEvent* event) override;

private:
    void WorkerEnded(TSplitterThread* worker);

    SplitRequest request_;
    PublishedSettings settings_;
    std::vector<SplitCut> cuts_;
    QString folder_;
    QString format_;
    QStringList written_;
    std::function<void(int, qint64)> blockHook_;
    TSplitterThread* worker_ = nullptr; // from its start to its completion routine
    int rowInProgress_ = -1;
};
