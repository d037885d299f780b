#include "audio/ChannelMix.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <cmath>

namespace audio {
namespace {

constexpr double kMinus3dB = M_SQRT1_2;
constexpr double kNoLfe = 0.0;
constexpr double kNeverAboveFullScale = 1.0;
// FFmpeg's resampler scales its whole 64 x 64 working matrix in place, whatever the layouts.
constexpr int kFFmpegMatrixSide = 64;

// The layout itself where it names its channels, else the usual one for its count.
AVChannelLayout Named(const AVChannelLayout& layout)
{
    AVChannelLayout named{};
    if (layout.order == AV_CHANNEL_ORDER_NATIVE && av_channel_layout_check(&layout))
        av_channel_layout_copy(&named, &layout);
    else
        av_channel_layout_default(&named, layout.nb_channels);
    return named;
}

} // namespace

std::vector<double> ChannelMixMatrix(const AVChannelLayout& in, const AVChannelLayout& out)
{
    const int inCount = in.nb_channels;
    const int outCount = out.nb_channels;
    if (inCount <= 0 || outCount <= 0) return {};
    // FFmpeg would take mono as a centre channel and lower it by 3 dB on each side.
    if (inCount == 1 && outCount == 2) return {1.0, 1.0};
    if (inCount > kFFmpegMatrixSide || outCount > kFFmpegMatrixSide) return {};
    std::vector<double> full(size_t(kFFmpegMatrixSide) * kFFmpegMatrixSide, 0.0);
    AVChannelLayout from = Named(in);
    AVChannelLayout to = Named(out);
    const int result =
        swr_build_matrix2(&from, &to, kMinus3dB, kMinus3dB, kNoLfe, kNeverAboveFullScale, 1.0,
                          full.data(), kFFmpegMatrixSide, AV_MATRIX_ENCODING_NONE, nullptr);
    av_channel_layout_uninit(&from);
    av_channel_layout_uninit(&to);
    if (result < 0) return {};
    std::vector<double> matrix(size_t(inCount) * size_t(outCount));
    for (int o = 0; o < outCount; ++o)
        for (int i = 0; i < inCount; ++i)
            matrix[size_t(o * inCount + i)] = full[size_t(o * kFFmpegMatrixSide + i)];
    return matrix;
}

std::vector<double> ChannelMixMatrix(int inChannels, int outChannels)
{
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, inChannels);
    av_channel_layout_default(&out, outChannels);
    std::vector<double> matrix = ChannelMixMatrix(in, out);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    return matrix;
}

int SetChannelMix(SwrContext* resampler, const AVChannelLayout& in, const AVChannelLayout& out)
{
    // Mixed in float whatever the sample formats, so a resampler fed 16-bit samples gives the
    // samples one fed the same sound as float does.
    int result = av_opt_set_sample_fmt(resampler, "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
    if (result < 0 || av_channel_layout_compare(&in, &out) == 0) return result;
    const std::vector<double> matrix = ChannelMixMatrix(in, out);
    if (matrix.empty()) return AVERROR(EINVAL);
    return swr_set_matrix(resampler, matrix.data(), in.nb_channels);
}

} // namespace audio
