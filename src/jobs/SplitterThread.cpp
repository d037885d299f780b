#include "jobs/SplitterThread.h"

#include "jobs/ConversionRules.h"
#include "platform/FileSync.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

TSplitterThread::TSplitterThread(SplitPlan plan, PublishedSettings settings, QObject* receiver)
    : plan_(std::move(plan)), settings_(std::move(settings)), receiver_(receiver)
{
}

QString TSplitterThread::PieceName(int piece) const
{
    const std::lock_guard lock(namesMutex_);
    return names_.value(piece);
}

void TSplitterThread::Post(int message, int piece, int value)
{
    if (QObject* receiver = receiver_.data())
        platform::PostMessage(receiver, message, piece, value);
}

void TSplitterThread::Fail(const QString& text)
{
    errorText_ = text;
    failed_.store(true);
}

void TSplitterThread::Execute()
{
    for (int k = 0; k + 1 < int(plan_.Cuts.size()); ++k) {
        const QString name =
            SplitPieceName(plan_.Folder, plan_.BaseName, k, plan_.Format, settings_.SplitAddNew,
                           [](const QString& path) { return QFileInfo::exists(path); });
        {
            const std::lock_guard lock(namesMutex_);
            names_.append(name);
        }
        if (!WritePiece(k, name)) break;
    }
    reader_.CloseFile();
}

bool TSplitterThread::WritePiece(int k, const QString& name)
{
    const QString scratch = ConversionWritePath(name);
    SetUpWriter(plan_.Format, settings_, writer_);
    writer_.CreateFile(scratch, 0);
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        Fail(QStringLiteral("cannot create %1: %2").arg(name, writer_.ErrorText()));
        return false;
    }
    writer_.SetInputFormat(reader_.SampleRate(), reader_.Channels());
    const PieceBlocks blocks = BlocksOfPiece(plan_.Cuts[k].Time, plan_.Cuts[k + 1].Time,
                                             reader_.FileSampleRate(), reader_.FileChannels());
    reader_.Seek(blocks.Start, 3);
    // A 16-bit piece at the source's rate and channels takes the decoder's samples as they are,
    // with no float round trip; both routes write the same values.
    const bool direct = writer_.TakesSamples16();
    const auto copy = [this, direct](qint64 frames) {
        if (!direct) return writer_.WriteSamples(reader_.ReadSamples(frames));
        const qint64 read = reader_.ReadSamples16(frames, samples16_);
        writer_.WriteSamples16(samples16_.data(), read);
    };
    for (qint64 j = 1; j <= blocks.Full; ++j) {
        if (blockHook_) blockHook_(k, j);
        if (Terminated()) {
            if (plan_.KeepCanceledPiece && PutInPlace(scratch, name))
                Post(kPieceMessage, k, 0);
            else
                writer_.DiscardFile();
            return false;
        }
        copy(blocks.Block);
        Post(kProgressMessage, k, BlockPercent(j, blocks));
    }
    if (blocks.Remainder > 0) {
        reader_.Seek(blocks.Full * blocks.Block + blocks.Start, 3);
        copy(blocks.Remainder);
    }
    Post(kProgressMessage, k, 100);
    if (!PutInPlace(scratch, name)) return false;
    Post(kPieceMessage, k, 1);
    return true;
}

bool TSplitterThread::PutInPlace(const QString& scratch, const QString& name)
{
    writer_.CloseFile();
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        Fail(QStringLiteral("writing %1 failed: %2").arg(name, writer_.ErrorText()));
        QFile::remove(scratch);
        return false;
    }
    // rename() replaces an existing piece of that name in one step, once the new one is on disk.
    if (!platform::SyncFile(scratch) || std::rename(QFile::encodeName(scratch).constData(),
                                                    QFile::encodeName(name).constData()) != 0) {
        Fail(QStringLiteral("cannot put %1 in place").arg(name));
        QFile::remove(scratch);
        return false;
    }
    return true;
}
