#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace audio::codec {

// The 16-bit value a float sample is stored as: scaled by 32768, rounded to the nearest integer
// (ties to even, as lrint), clipped to the 16-bit range; NaN reads as the lowest value. Written
// without a library call so that a block converts in a tight loop; adding and taking away
// 1.5 x 2^23 rounds exactly, because every clipped value is far below 2^22.
inline int16_t FloatToInt16(float sample)
{
    constexpr float kRound = 12582912.0f;
    float scaled = sample * 32768.0f;
    scaled = scaled >= -32768.0f ? scaled : -32768.0f;
    scaled = scaled <= 32767.0f ? scaled : 32767.0f;
    return int16_t(int((scaled + kRound) - kRound));
}

// The 24-bit value of a float sample, by the same rule at 2^23. Float holds every 24-bit value
// exactly, so 24-bit samples read as v / 2^23 store back as v.
inline int32_t FloatToInt24(float sample)
{
    double scaled = double(sample) * 8388608.0;
    scaled = scaled >= -8388608.0 ? scaled : -8388608.0;
    scaled = scaled <= 8388607.0 ? scaled : 8388607.0;
    return int32_t(std::nearbyint(scaled));
}

// `count` samples by FloatToInt16, several at a time where the processor allows.
void ConvertFloatsToInt16(const float* in, size_t count, int16_t* out);

// `frames` frames from frame `first` on of `channels` sample planes, interleaved into `out` by
// FloatToInt16.
void InterleavePlanesToInt16(const float* const* planes, int channels, size_t first, size_t frames,
                             int16_t* out);

} // namespace audio::codec
