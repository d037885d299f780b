#include "jobs/PaddedTrack.h"

#include "audio/AudioFile2.h"
#include "core/Helpers.h"

#include <QFileInfo>
#include <vector>

namespace {

constexpr int kCdRate = 44100;
constexpr int kCdChannels = 2;
constexpr qint64 kBlockFrames = 8192;

} // namespace

QString ShortTrackText(const QString& path, int64_t durationMs)
{
    return QStringLiteral("%1 (%2) is shorter than the 4 seconds an audio CD track must last.")
        .arg(QFileInfo(path).fileName(), FormatClockTime(durationMs));
}

bool WritePaddedTrack(const QString& source, const QString& target, QString* error)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(source);
    if (reader.ErrorCode() != audio::TAudioFile2::kNoError) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(source, reader.ErrorText());
        return false;
    }
    const int rate = reader.FileSampleRate();
    const int channels = reader.FileChannels();
    audio::TAudioFile2 writer;
    writer.SetWAVFormat(kCdRate, kCdChannels, 16);
    writer.CreateFile(target);
    writer.SetInputFormat(rate, channels);
    qint64 frames = 0;
    for (;;) {
        if (writer.ErrorCode() != audio::TAudioFile2::kNoError) break;
        const audio::SampleArray block = reader.ReadSamples(kBlockFrames);
        if (block.SampleCount() == 0) break;
        frames += qint64(block.FrameCount());
        writer.WriteSamples(block);
    }
    // Counted in the source's frames, which the writer resamples with the rest.
    const qint64 wanted = (kShortestAudioCdTrackMs * rate + 999) / 1000;
    if (frames < wanted)
        writer.WriteSamples(audio::SampleArray(
            std::vector<float>(size_t(wanted - frames) * size_t(channels), 0.0f), channels));
    if (writer.ErrorCode() == audio::TAudioFile2::kNoError) writer.CloseFile();
    if (writer.ErrorCode() != audio::TAudioFile2::kNoError) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(target, writer.ErrorText());
        writer.DiscardFile();
        return false;
    }
    return true;
}
