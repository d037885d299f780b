#include "audio/codec/Resampler.h"

#include "audio/ChannelMix.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace audio::codec {

bool Resampler::Configure(int inRate, int inChannels, int outRate, int outChannels)
{
    swr_.reset();
    inRate_ = inRate;
    outRate_ = outRate;
    outChannels_ = outChannels;
    if (inRate <= 0 || inChannels <= 0 || outRate <= 0 || outChannels <= 0) return false;
    if (inRate == outRate && inChannels == outChannels) return true;
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, inChannels);
    av_channel_layout_default(&outLayout, outChannels);
    SwrContext* raw = nullptr;
    if (swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                            AV_SAMPLE_FMT_FLT, inRate, 0, nullptr) < 0)
        return false;
    swr_.reset(raw);
    if (SetChannelMix(raw, inLayout, outLayout) < 0 || swr_init(raw) < 0) {
        swr_.reset();
        return false;
    }
    return true;
}

void Resampler::Run(const float* in, size_t frames, std::vector<float>& out)
{
    const int capacity = swr_get_out_samples(swr_.get(), int(frames));
    if (capacity <= 0) return;
    const size_t base = out.size();
    out.resize(base + size_t(capacity) * size_t(outChannels_));
    auto* dst = reinterpret_cast<uint8_t*>(out.data() + base);
    const auto* src = reinterpret_cast<const uint8_t*>(in);
    const int produced = swr_convert(swr_.get(), &dst, capacity, in ? &src : nullptr, int(frames));
    out.resize(base + size_t(produced > 0 ? produced : 0) * size_t(outChannels_));
}

void Resampler::Convert(const float* in, size_t frames, std::vector<float>& out)
{
    if (!swr_) {
        out.insert(out.end(), in, in + frames * size_t(outChannels_));
        return;
    }
    Run(in, frames, out);
}

void Resampler::Flush(std::vector<float>& out)
{
    if (swr_) Run(nullptr, 0, out);
}

} // namespace audio::codec
