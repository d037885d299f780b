#include "support/Tone.h"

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

} // namespace testsupport
