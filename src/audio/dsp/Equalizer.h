#pragma once

#include <array>
#include <span>
#include <vector>

namespace audio {

constexpr int kBands = 12;

// Twelve RBJ peaking biquads in cascade, one object per player. Gains move towards their targets
// in small steps every kStepFrames frames, so a change while playing never clicks; with every
// gain at 0 dB the samples pass through untouched. Not thread-safe: its owner serialises calls.
class Equalizer
{
public:
    // Centre frequencies in Hz, lowest band first: log-spaced from 31.5 Hz to 16 kHz (about 0.82
    // octave apart), so twelve bands cover the audible range evenly.
    static constexpr std::array<double, kBands> kCentres = {
        31.5, 56.0, 100.0, 175.0, 300.0, 530.0, 940.0, 1650.0, 2900.0, 5150.0, 9000.0, 16000.0};
    // Slightly wider than the spacing, so neighbouring bands overlap into a smooth curve.
    static constexpr double kQ = 1.4;
    static constexpr int kStepFrames = 32;
    // Fastest gain travel; a full 30 dB swing takes 100 ms.
    static constexpr double kDbPerSecond = 300.0;

    Equalizer();

    // Clears the filter memory for a new stream; targets are kept and reached at once.
    void Reset(int sampleRate, int channels);
    // Gains in dB, lowest band first; missing values count as 0.
    void SetGains(std::span<const float> gainsDb);
    std::array<float, kBands> Gains() const { return targets_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Filters interleaved samples in place.
    void Process(float* samples, int frames);

private:
    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    bool Usable(int band) const; // centre well below the Nyquist frequency
    bool AtRest() const;
    void StepGains(int frames);
    void Design(int band);
    void Activate();
    void Filter(float* samples, int frames);

    int sampleRate_ = 44100;
    int channels_ = 2;
    bool enabled_ = true;
    bool active_ = false;
    int settleFrames_ = 0;
    std::array<float, kBands> targets_{};
    std::array<double, kBands> current_{};
    std::array<Biquad, kBands> coefficients_{};
    std::vector<State> states_;      // band-major: states_[band * channels_ + channel]
    std::vector<double> lastInputs_; // two frames of input history, for a seamless start
    std::vector<double> tail_;       // the next lastInputs_, kept to spare an allocation a call
};

} // namespace audio
