#pragma once

#include "audio/codec/FFmpegPtr.h"

#include <vector>

namespace audio::codec {

// Converts interleaved float frames from one rate and channel count to another through
// libswresample, channels mixed by the one rule of ChannelMix.h. Equal formats pass through
// untouched.
class Resampler
{
public:
    bool Configure(int inRate, int inChannels, int outRate, int outChannels);
    bool Passthrough() const { return !swr_; }
    // Appends the converted frames to `out`.
    void Convert(const float* in, size_t frames, std::vector<float>& out);
    // Appends what the resampler still holds back (its filter delay).
    void Flush(std::vector<float>& out);

private:
    void Run(const float* in, size_t frames, std::vector<float>& out);

    SwrPtr swr_;
    int inRate_ = 0;
    int outRate_ = 0;
    int outChannels_ = 0;
};

} // namespace audio::codec
