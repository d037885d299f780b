#pragma once

#include "audio/AudioFile2.h"
#include "jobs/SplitRules.h"
#include "platform/MessageEvent.h"
#include "platform/WorkerThread.h"
#include "settings/PublishedSettings.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

// What one split run writes: the pieces between consecutive cuts of one source.
struct SplitPlan
{
    QString Source;
    std::vector<SplitCut> Cuts;
    QString Folder;   // with a trailing '/'
    QString BaseName; // the source's file name without folder and extension
    QString Format;   // "WAV", "MP3", "OGG" or "WMA"
    bool KeepCanceledPiece = false;
};

// Writes the pieces of a SplitPlan one after the other, each under a scratch name renamed into
// place once complete, and posts kProgressMessage (wParam piece, lParam percent; 100 once its last
// block is written) and kPieceMessage (wParam piece, once the file is in place) to its receiver.
// A cancel is seen before each full block; the piece being written is then removed, or with
// KeepCanceledPiece completed as far as it got under its final name.
// Threads: the owner opens the source through Source() before Start; from Start until the
// completion routine only this thread touches the two file objects. The piece names are read by
// the owner while the thread runs, so they are guarded by a mutex; the other results are written
// before the thread ends and read in the completion routine.
class TSplitterThread : public platform::WorkerThread
{
    Q_OBJECT
public:
    static constexpr int kProgressMessage = platform::kWmUser + 2;
    // Between the worker and its owner only: a piece is in place under PieceName().
    static constexpr int kPieceMessage = platform::kWmUser + 3;

    TSplitterThread(SplitPlan plan, PublishedSettings settings, QObject* receiver);

    audio::TAudioFile2& Source() { return reader_; }
    // Test hook, set before Start: called on this thread before the cancel check of each full
    // block (piece from 0, block from 1).
    using BlockHook = std::function<void(int piece, qint64 block)>;
    void SetBlockHook(BlockHook hook) { blockHook_ = std::move(hook); }
    QString PieceName(int piece) const;

    // Results, valid in the completion routine.
    bool Failed() const { return failed_.load(); }
    QString ErrorText() const { return errorText_; }

protected:
    void Execute() override;

private:
    bool WritePiece(int k, const QString& name);
    bool PutInPlace(const QString& scratch, const QString& name);
    void Post(int message, int piece, int value);
    void Fail(const QString& text);

    const SplitPlan plan_;
    const PublishedSettings settings_;
    QPointer<QObject> receiver_;
    audio::TAudioFile2 reader_;
    audio::TAudioFile2 writer_;
    std::vector<int16_t> samples16_; // the block of the 16-bit route
    BlockHook blockHook_;

    mutable std::mutex namesMutex_;
    QStringList names_;
    std::atomic<bool> failed_{false};
    QString errorText_;
};
