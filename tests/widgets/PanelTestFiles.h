#pragma once
// Small audio fixtures for the panel and converter tests, written through our own WAV writer.

#include "audio/AudioFile2.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cmath>
#include <vector>

namespace paneltest {

// How long a test waits for a folder listing of a few files to end.
inline constexpr int kListingTimeoutMs = 30000;

// A sine tone of `seconds` at `rate` Hz, stereo, 16-bit WAV.
inline bool WriteTone(const QString& path, double seconds, int rate = 22050)
{
    constexpr int kChannels = 2;
    audio::TAudioFile2 writer;
    writer.SetWAVFormat(rate, kChannels, 16);
    writer.CreateFile(path);
    if (writer.ErrorCode() != 0) return false;
    writer.SetInputFormat(rate, kChannels);
    const qint64 frames = qint64(seconds * rate);
    for (qint64 at = 0; at < frames; at += rate) {
        const qint64 n = std::min<qint64>(rate, frames - at);
        std::vector<float> samples(size_t(n * kChannels));
        for (qint64 i = 0; i < n; ++i)
            for (int c = 0; c < kChannels; ++c)
                samples[size_t(i * kChannels + c)] =
                    float(0.4 * std::sin(2 * M_PI * (440.0 + 220 * c) * double(at + i) / rate));
        writer.WriteSamples(audio::SampleArray(std::move(samples), kChannels));
    }
    writer.CloseFile();
    return writer.ErrorCode() == 0;
}

// A file with an audio name and no audio inside.
inline bool WriteJunk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write("this is not a sound file at all\n") > 0;
}

// Frames the FFmpeg-based reader decodes from the file; 0 when it cannot open it.
inline qint64 DecodedFrames(const QString& path)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(path);
    if (reader.ErrorCode() != 0) return 0;
    qint64 frames = 0;
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(44100);
        if (block.FrameCount() == 0) break;
        frames += qint64(block.FrameCount());
    }
    return frames;
}

} // namespace paneltest
