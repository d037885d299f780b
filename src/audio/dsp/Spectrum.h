#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct AVTXContext;

namespace audio {

// Magnitude spectrum of one window of samples through libavutil's FFT, Hann-windowed, channels
// mixed to one. A full-scale sine reads 0 dB in its bin.
class Spectrum
{
public:
    explicit Spectrum(int size); // a power of two
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    int Size() const { return size_; }
    // size/2 + 1 values in dB; missing frames count as silence.
    std::vector<float> MagnitudesDb(const float* interleaved, size_t frames, int channels);

private:
    struct TxFree
    {
        void operator()(AVTXContext* context) const;
    };
    int size_;
    std::unique_ptr<AVTXContext, TxFree> context_;
    void (*transform_)(AVTXContext*, void*, void*, ptrdiff_t) = nullptr;
    std::vector<float> window_;
    std::vector<float> in_, out_; // complex values as (re, im) pairs, kept from call to call
    double windowSum_ = 1;
};

} // namespace audio
