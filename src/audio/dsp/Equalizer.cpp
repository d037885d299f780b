#include "audio/dsp/Equalizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

Equalizer::Equalizer()
{
    Reset(sampleRate_, channels_);
}

void Equalizer::Reset(int sampleRate, int channels)
{
    sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
    channels_ = channels > 0 ? channels : 1;
    states_.assign(size_t(kBands) * size_t(channels_), State{});
    lastInputs_.assign(size_t(2 * channels_), 0.0);
    for (int band = 0; band < kBands; ++band) {
        current_[band] = enabled_ ? targets_[band] : 0.0;
        Design(band);
    }
    active_ = !AtRest();
    settleFrames_ = 0;
}

void Equalizer::SetGains(std::span<const float> gainsDb)
{
    for (int band = 0; band < kBands; ++band) {
        const float gain = size_t(band) < gainsDb.size() ? gainsDb[band] : 0.0f;
        targets_[band] = std::isfinite(gain) ? std::clamp(gain, -30.0f, 30.0f) : 0.0f;
    }
}

bool Equalizer::AtRest() const
{
    for (int band = 0; band < kBands; ++band) {
        if (Usable(band) && (current_[band] != 0.0 || (enabled_ && targets_[band] != 0.0f)))
            return false;
    }
    return true;
}

void Equalizer::StepGains(int frames)
{
    const double maxStep = kDbPerSecond * frames / sampleRate_;
    for (int band = 0; band < kBands; ++band) {
        const double target = enabled_ ? targets_[band] : 0.0;
        const double diff = target - current_[band];
        if (diff == 0.0) continue;
        current_[band] =
            std::abs(diff) <= maxStep ? target : current_[band] + std::copysign(maxStep, diff);
        Design(band);
    }
}

bool Equalizer::Usable(int band) const
{
    return kCentres[band] < 0.45 * sampleRate_;
}

void Equalizer::Design(int band)
{
    Biquad& c = coefficients_[band];
    // A band at 0 dB keeps the peaking form (b = a): switching it to a plain pass-through would
    // drop the state terms at once and click.
    if (!Usable(band)) {
        c = Biquad{};
        return;
    }
    const double a = std::pow(10.0, current_[band] / 40.0);
    const double w0 = 2.0 * std::numbers::pi * kCentres[band] / sampleRate_;
    const double alpha = std::sin(w0) / (2.0 * kQ);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * cosW0 / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = -2.0 * cosW0 / a0;
    c.a2 = (1.0 - alpha / a) / a0;
}

void Equalizer::Activate()
{
    // Every band is the identity at this moment, so each one's history is the input's history.
    for (int band = 0; band < kBands; ++band) {
        for (int ch = 0; ch < channels_; ++ch) {
            State& s = states_[size_t(band * channels_ + ch)];
            s.x1 = s.y1 = lastInputs_[size_t(ch)];
            s.x2 = s.y2 = lastInputs_[size_t(channels_ + ch)];
        }
    }
    active_ = true;
}

void Equalizer::Filter(float* samples, int frames)
{
    for (int band = 0; band < kBands; ++band) {
        const Biquad& c = coefficients_[band];
        for (int ch = 0; ch < channels_; ++ch) {
            State& s = states_[size_t(band * channels_ + ch)];
            float* p = samples + ch;
            for (int i = 0; i < frames; ++i, p += channels_) {
                const double x = *p;
                double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
                if (std::abs(y) < 1e-30) y = 0.0;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                *p = float(y);
            }
        }
    }
}

void Equalizer::Process(float* samples, int frames)
{
    if (frames <= 0) return;
    // Remember the raw input's last two frames before filtering overwrites them.
    std::vector<double> tail(lastInputs_.size());
    for (int ch = 0; ch < channels_; ++ch) {
        const double newest = samples[size_t((frames - 1) * channels_ + ch)];
        const double older =
            frames >= 2 ? samples[size_t((frames - 2) * channels_ + ch)] : lastInputs_[size_t(ch)];
        tail[size_t(ch)] = newest;
        tail[size_t(channels_ + ch)] = older;
    }
    if (!active_ && !AtRest()) Activate();
    if (active_) {
        for (int done = 0; done < frames; done += kStepFrames) {
            const int n = std::min(kStepFrames, frames - done);
            StepGains(n);
            Filter(samples + size_t(done) * size_t(channels_), n);
        }
        // Back at 0 dB the filter memory still holds the last changes; let it die away before
        // passing samples through untouched.
        if (!AtRest()) {
            settleFrames_ = 0;
        } else if ((settleFrames_ += frames) >= sampleRate_ / 4) {
            active_ = false;
            settleFrames_ = 0;
        }
    }
    lastInputs_ = std::move(tail);
}

} // namespace audio
