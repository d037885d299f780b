#include "audio/dsp/Equalizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// One biquad step; every channel layout adds the terms in this order, so all give the same bits.
inline double Step(const double* c, double x, double& x1, double& x2, double& y1, double& y2)
{
    double y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
    if (std::abs(y) < 1e-30) y = 0.0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

#if defined(__SSE2__)
// One band for both channels of a stereo stream at once, the left channel in the low lane: the
// same operations in the same order as Step, two lanes wide.
struct StereoBiquad
{
    StereoBiquad(const double* c, const double* left, const double* right)
        : b0(_mm_set1_pd(c[0])), b1(_mm_set1_pd(c[1])), b2(_mm_set1_pd(c[2])),
          a1(_mm_set1_pd(c[3])), a2(_mm_set1_pd(c[4])), x1(_mm_set_pd(right[0], left[0])),
          x2(_mm_set_pd(right[1], left[1])), y1(_mm_set_pd(right[2], left[2])),
          y2(_mm_set_pd(right[3], left[3]))
    {
    }

    __m128 Step(__m128d x)
    {
        const __m128d tiny = _mm_set1_pd(1e-30);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        __m128d y = _mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, x1));
        y = _mm_sub_pd(_mm_sub_pd(_mm_add_pd(y, _mm_mul_pd(b2, x2)), _mm_mul_pd(a1, y1)),
                       _mm_mul_pd(a2, y2));
        y = _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(y, magnitude), tiny), y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return _mm_cvtpd_ps(y);
    }

    void Store(double* left, double* right) const
    {
        const __m128d state[4] = {x1, x2, y1, y2};
        for (int i = 0; i < 4; ++i) {
            _mm_storel_pd(left + i, state[i]);
            _mm_storeh_pd(right + i, state[i]);
        }
    }

    __m128d b0, b1, b2, a1, a2, x1, x2, y1, y2;
};
#endif

} // namespace

void Equalizer::Filter(float* samples, int frames)
{
    int band = 0;
#if defined(__SSE2__)
    // Stereo goes two bands at a time: the second band of one frame and the first band of the
    // next do not wait for each other, so the two filters' delays overlap.
    for (; channels_ == 2 && band + 1 < kBands; band += 2) {
        const auto load = [this](int k) {
            const Biquad& b = coefficients_[k];
            const State& l = states_[size_t(k * 2)];
            const State& r = states_[size_t(k * 2 + 1)];
            const double c[5] = {b.b0, b.b1, b.b2, b.a1, b.a2};
            const double left[4] = {l.x1, l.x2, l.y1, l.y2};
            const double right[4] = {r.x1, r.x2, r.y1, r.y2};
            return StereoBiquad(c, left, right);
        };
        StereoBiquad pair[2] = {load(band), load(band + 1)};
        for (int i = 0; i < frames; ++i) {
            float* p = samples + 2 * i;
            const __m128d x =
                _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<__m128i*>(p))));
            const __m128 between = pair[0].Step(x);
            const __m128 y = pair[1].Step(_mm_cvtps_pd(between));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(y));
        }
        for (int k = 0; k < 2; ++k) {
            double left[4], right[4];
            pair[k].Store(left, right);
            states_[size_t((band + k) * 2)] = State{left[0], left[1], left[2], left[3]};
            states_[size_t((band + k) * 2 + 1)] = State{right[0], right[1], right[2], right[3]};
        }
    }
#endif
    for (; band < kBands; ++band) {
        const Biquad& b = coefficients_[band];
        const double c[5] = {b.b0, b.b1, b.b2, b.a1, b.a2};
        for (int ch = 0; ch < channels_; ++ch) {
            State& s = states_[size_t(band * channels_ + ch)];
            float* p = samples + ch;
            for (int i = 0; i < frames; ++i, p += channels_)
                *p = float(Step(c, *p, s.x1, s.x2, s.y1, s.y2));
        }
    }
}

void Equalizer::Process(float* samples, int frames)
{
    if (frames <= 0) return;
    // Remember the raw input's last two frames before filtering overwrites them.
    std::vector<double>& tail = tail_;
    tail.resize(lastInputs_.size());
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
    lastInputs_.swap(tail);
}

} // namespace audio
