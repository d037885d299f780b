#include "support/Tone.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace testsupport {

std::vector<float> Sine(int rate, int channels, int64_t frames, int64_t firstFrame)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                float(0.5 * std::sin(2 * M_PI * (c == 0 ? 440.0 : 660.0) * double(i + firstFrame) /
                                     rate));
    return samples;
}

bool WriteSignal(const QString& path, const ChooseFormat& choose, int rate, int channels,
                 int64_t frames, const Signal& signal)
{
    audio::TAudioFile2 writer;
    choose(writer);
    writer.CreateFile(path);
    if (writer.ErrorCode() != 0) return false;
    writer.SetInputFormat(rate, channels);
    for (int64_t at = 0; at < frames; at += rate) {
        const int64_t count = std::min<int64_t>(rate, frames - at);
        writer.WriteSamples(audio::SampleArray(signal(at, count), channels));
    }
    writer.CloseFile();
    return writer.ErrorCode() == 0;
}

bool MakeTone(const QString& path, const ChooseFormat& choose, int64_t frames, int rate,
              int channels)
{
    return WriteSignal(path, choose, rate, channels, frames, [=](int64_t first, int64_t count) {
        return Sine(rate, channels, count, first);
    });
}

bool WriteWavTone(const QString& path, int rate, int channels, int64_t frames, int bits)
{
    return MakeTone(
        path, [=](audio::TAudioFile2& w) { w.SetWAVFormat(rate, channels, bits); }, frames, rate,
        channels);
}

void PutLittleEndian(QByteArray& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(char(value >> (8 * i)));
}

bool WriteRawWav(const QString& path, int tag, int rate, int bits, int channels,
                 const QByteArray& data)
{
    const int align = channels * bits / 8;
    QByteArray file("RIFF");
    PutLittleEndian(file, uint32_t(36 + data.size()), 4);
    file.append("WAVEfmt ");
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, uint32_t(tag), 2);
    PutLittleEndian(file, uint32_t(channels), 2);
    PutLittleEndian(file, uint32_t(rate), 4);
    PutLittleEndian(file, uint32_t(rate * align), 4);
    PutLittleEndian(file, uint32_t(align), 2);
    PutLittleEndian(file, uint32_t(bits), 2);
    file.append("data");
    PutLittleEndian(file, uint32_t(data.size()), 4);
    file.append(data);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

} // namespace testsupport
