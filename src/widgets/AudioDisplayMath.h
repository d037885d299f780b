#pragma once

#include "audio/SampleArray.h"

#include <vector>

namespace audio {

// The arithmetic of the sound display, apart from painting.

// Heights 0..1 of `barCount` bars spread logarithmically from minHz to the Nyquist frequency:
// each bar takes the loudest bin it covers (or the level between the two nearest bins when it
// falls between them), floorDb at the bottom and 0 dB at the top.
std::vector<float> SpectrumBars(const std::vector<float>& binsDb, int sampleRate, int barCount,
                                float floorDb, double minHz = 30.0);

// One step of a meter's ballistics: rises towards the target with time constant attackMs and
// falls with releaseMs (0 ms follows at once).
float FollowLevel(float current, float target, double elapsedMs, double attackMs, double releaseMs);

// Largest magnitude of one channel, 0..1 (clipped); a missing channel reads the first.
float PeakLevel(const SampleArray& array, int channel);

// A level 0..1 on a dB scale from floorDb (0) to 0 dB (1).
float LevelToHeight(float level, float floorDb);

// A peak mark that holds for holdMs and then falls with the level.
struct PeakHold
{
    float value = 0;
    double heldMs = 0;
};
void UpdatePeakHold(PeakHold& hold, float level, double elapsedMs, double holdMs);

// The window length the display works with: a power of two from 64 to 16384, nearest below.
int FftWindowSize(int requested);

} // namespace audio
