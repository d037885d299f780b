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
    in_.assign(2 * size_t(size_), 0.0f);
    out_.resize(2 * size_t(size_));
    const size_t used = std::min(frames, size_t(size_));
    for (size_t i = 0; i < used; ++i) {
        float sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += interleaved[i * size_t(channels) + size_t(ch)];
        in_[2 * i] = sum / float(channels) * window_[i];
    }
    std::vector<float> db(size_t(size_ / 2 + 1), -200.0f);
    if (!transform_) return db;
    transform_(context_.get(), out_.data(), in_.data(), sizeof(AVComplexFloat));
    // 10 log10 of the power is 20 log10 of the magnitude, without a square root per bin.
    const double scale = 2.0 / windowSum_;
    const float powerScale = float(scale * scale);
    for (size_t k = 0; k < db.size(); ++k) {
        const float re = out_[2 * k], im = out_[2 * k + 1];
        const float power = (re * re + im * im) * powerScale;
        db[k] = 10.0f * std::log10(std::max(power, 1e-20f));
    }
    return db;
}

} // namespace audio
