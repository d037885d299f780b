#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

// Test signals shared by the player, equalizer, display and transform tests.
namespace test_signals {

// `frames` frames of an interleaved sine, the same on every channel, from frame `first` on.
inline std::vector<float> Sine(double hz, int rate, size_t frames, int channels, float amplitude,
                               size_t first = 0)
{
    std::vector<float> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (size_t ch = 0; ch < size_t(channels); ++ch)
            s[i * size_t(channels) + ch] =
                amplitude * float(std::sin(2 * std::numbers::pi * hz * double(first + i) / rate));
    return s;
}

// RMS level in dB of the samples [from, to).
inline double RmsDb(const std::vector<float>& s, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return 10 * std::log10(sum / double(to - from) + 1e-30);
}

} // namespace test_signals
