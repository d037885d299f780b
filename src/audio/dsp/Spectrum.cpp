#include "audio/dsp/Spectrum.h"

extern "C" {
#include <libavutil/tx.h>
}

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

void Spectrum::TxFree::operator()(AVTXContext* context) const
{
    av_tx_uninit(&context);
}

Spectrum::Spectrum(int size) : size_(size), window_(size_t(size))
{
    AVTXContext* context = nullptr;
    av_tx_fn function = nullptr;
    const float scale = 1.0f;
    if (av_tx_init(&context, &function, AV_TX_FLOAT_FFT, 0, size, &scale, AV_TX_UNALIGNED) == 0) {
        context_.reset(context);
        transform_ = function;
    }
    windowSum_ = 0;
    for (int i = 0; i < size; ++i) {
        window_[size_t(i)] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size));
        windowSum_ += window_[size_t(i)];
    }
}

Spectrum::~Spectrum() = default;

std::vector<float> Spectrum::MagnitudesDb(const float* interleaved, size_t frames, int channels)
{
    std::vector<AVComplexFloat> in(size_t(size_), AVComplexFloat{0, 0});
    std::vector<AVComplexFloat> out(static_cast<size_t>(size_));
    const size_t used = std::min(frames, size_t(size_));
    for (size_t i = 0; i < used; ++i) {
        float sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += interleaved[i * size_t(channels) + size_t(ch)];
        in[i].re = sum / float(channels) * window_[i];
    }
    std::vector<float> db(size_t(size_ / 2 + 1), -200.0f);
    if (!transform_) return db;
    transform_(context_.get(), out.data(), in.data(), sizeof(AVComplexFloat));
    for (size_t k = 0; k < db.size(); ++k) {
        const double magnitude = std::hypot(out[k].re, out[k].im) * 2.0 / windowSum_;
        db[k] = float(20.0 * std::log10(std::max(magnitude, 1e-10)));
    }
    return db;
}

} // namespace audio
