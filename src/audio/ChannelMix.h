#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <vector>

namespace audio {

// The one rule by which every conversion mixes channels. Mono to stereo copies the channel to
// both sides unchanged; stereo to mono is the mean of the sides; every other change is the ITU
// downmix or upmix of FFmpeg's resampler (centre and surrounds at -3 dB, LFE dropped), scaled so
// that no output channel's coefficients sum to more than 1, so a mix never clips. A layout that
// names no channels is taken as the usual one for its channel count.
//
// The coefficients, `out` rows of `in` columns: result[o * in.nb_channels + i] is how much of
// input channel i goes into output channel o. Empty when FFmpeg knows no mix between the two.
std::vector<double> ChannelMixMatrix(const AVChannelLayout& in, const AVChannelLayout& out);
std::vector<double> ChannelMixMatrix(int inChannels, int outChannels);

// Gives a resampler that is set up but not yet initialised the mixing rule, mixing in float. 0, or
// FFmpeg's error number.
int SetChannelMix(SwrContext* resampler, const AVChannelLayout& in, const AVChannelLayout& out);

} // namespace audio
