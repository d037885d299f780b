#include "widgets/AudioDisplayMath.h"

#include <algorithm>
#include <cmath>

namespace audio {

std::vector<float> SpectrumBars(const std::vector<float>& binsDb, int sampleRate, int barCount,
                                float floorDb, double minHz)
{
    std::vector<float> bars(size_t(std::max(barCount, 0)), 0.0f);
    if (binsDb.size() < 2 || sampleRate <= 0 || barCount <= 0 || floorDb >= 0) return bars;
    const double nyquist = sampleRate / 2.0;
    const double binHz = nyquist / double(binsDb.size() - 1);
    const double low = std::clamp(minHz, binHz, nyquist);
    const double ratio = nyquist / low;
    // Each bar starts where the one before it ended.
    double f1 = low;
    for (int bar = 0; bar < barCount; ++bar) {
        const double f0 = f1;
        f1 = low * std::pow(ratio, double(bar + 1) / barCount);
        const size_t first = size_t(std::ceil(f0 / binHz));
        const size_t last = std::min(size_t(std::floor(f1 / binHz)), binsDb.size() - 1);
        double db;
        if (first <= last) {
            db = *std::max_element(binsDb.begin() + long(first), binsDb.begin() + long(last) + 1);
        } else {
            const double at = std::sqrt(f0 * f1) / binHz;
            const size_t below = std::min(size_t(at), binsDb.size() - 2);
            const double t = at - double(below);
            db = binsDb[below] * (1.0 - t) + binsDb[below + 1] * t;
        }
        bars[size_t(bar)] = std::clamp(float((db - floorDb) / -floorDb), 0.0f, 1.0f);
    }
    return bars;
}

float FollowLevel(float current, float target, double elapsedMs, double attackMs, double releaseMs)
{
    const double tau = target > current ? attackMs : releaseMs;
    if (tau <= 0 || elapsedMs <= 0) return tau <= 0 ? target : current;
    const double k = 1.0 - std::exp(-elapsedMs / tau);
    return float(current + (target - current) * k);
}

float PeakLevel(const SampleArray& array, int channel)
{
    const int channels = array.Channels();
    const size_t pick = size_t(channel >= 0 && channel < channels ? channel : 0);
    float peak = 0;
    for (size_t i = pick; i < array.SampleCount(); i += size_t(channels))
        peak = std::max(peak, std::abs(array[i]));
    return std::min(peak, 1.0f);
}

float LevelToHeight(float level, float floorDb)
{
    if (level <= 0 || floorDb >= 0) return 0;
    const float db = 20.0f * std::log10(level);
    return std::clamp((db - floorDb) / -floorDb, 0.0f, 1.0f);
}

void UpdatePeakHold(PeakHold& hold, float level, double elapsedMs, double holdMs)
{
    if (level >= hold.value) {
        hold.value = level;
        hold.heldMs = 0;
        return;
    }
    hold.heldMs += elapsedMs;
    // Past the hold time the mark sinks at 1.5 heights a second, never below the level.
    const double sinking = std::min(elapsedMs, hold.heldMs - holdMs);
    if (sinking > 0) hold.value = std::max(level, hold.value - float(sinking * 1.5 / 1000.0));
}

int FftWindowSize(int requested)
{
    int size = 64;
    while (size * 2 <= std::min(requested, 16384))
        size *= 2;
    return size;
}

} // namespace audio
