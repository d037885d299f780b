#include "audio/LoudnessMeter.h"

#include "audio/codec/Resampler.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace audio {
namespace {

constexpr int kModes = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK;

// FFmpeg's order of the 5.1 and 7.1 layouts puts the LFE fourth; R128 leaves it out and weighs
// the surrounds by 1.41.
void SetChannelWeights(ebur128_state* state, int channels)
{
    if (channels < 6) return;
    ebur128_set_channel(state, 3, EBUR128_UNUSED);
    ebur128_set_channel(state, 4, EBUR128_LEFT_SURROUND);
    ebur128_set_channel(state, 5, EBUR128_RIGHT_SURROUND);
    for (int channel = 6; channel < channels; ++channel)
        ebur128_set_channel(state, unsigned(channel),
                            channel % 2 == 0 ? EBUR128_LEFT_SURROUND : EBUR128_RIGHT_SURROUND);
}

} // namespace

struct LoudnessMeter::State
{
    ebur128_state* meter = nullptr;
    // From the input's channels to the measured ones, when they differ.
    std::unique_ptr<codec::Resampler> fold;
    std::vector<float> folded;
    ~State() { ebur128_destroy(&meter); }
};

bool LoudnessFigures::Silent() const
{
    return !std::isfinite(IntegratedLufs);
}

double LoudnessFigures::TruePeakDbtp() const
{
    return LinearToDb(TruePeak);
}

LoudnessMeter::LoudnessMeter(int sampleRate, int channels, int inputChannels)
    : sampleRate_(sampleRate), channels_(channels),
      inputChannels_(inputChannels > 0 ? inputChannels : channels)
{
    if (sampleRate <= 0 || channels <= 0) return;
    ebur128_state* meter =
        ebur128_init(unsigned(channels), static_cast<unsigned long>(sampleRate), kModes);
    if (!meter) return;
    SetChannelWeights(meter, channels);
    auto state = std::make_unique<State>();
    state->meter = meter;
    if (inputChannels_ != channels_) {
        state->fold = std::make_unique<codec::Resampler>();
        if (!state->fold->Configure(sampleRate, inputChannels_, sampleRate, channels_)) return;
    }
    state_ = std::move(state);
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter&& other) noexcept = default;
LoudnessMeter& LoudnessMeter::operator=(LoudnessMeter&& other) noexcept = default;

void LoudnessMeter::Add(const SampleArray& samples)
{
    if (samples.IsEmpty() || samples.Channels() != inputChannels_) return;
    Add(samples.Data(), samples.FrameCount());
}

void LoudnessMeter::Add(const float* interleaved, size_t frames)
{
    if (!state_ || frames == 0) return;
    if (state_->fold) {
        state_->folded.clear();
        state_->fold->Convert(interleaved, frames, state_->folded);
        interleaved = state_->folded.data();
        frames = state_->folded.size() / size_t(channels_);
        if (frames == 0) return;
    }
    ebur128_add_frames_float(state_->meter, interleaved, frames);
    frames_ += int64_t(frames);
}

LoudnessFigures LoudnessMeter::Figures() const
{
    LoudnessFigures figures;
    figures.Frames = frames_;
    if (!state_) {
        figures.IntegratedLufs = -std::numeric_limits<double>::infinity();
        return figures;
    }
    ebur128_loudness_global(state_->meter, &figures.IntegratedLufs);
    if (ebur128_loudness_range(state_->meter, &figures.RangeLu) != EBUR128_SUCCESS)
        figures.RangeLu = 0;
    double peak = 0.0;
    for (int channel = 0; channel < channels_; ++channel) {
        double channelPeak = 0.0;
        if (ebur128_true_peak(state_->meter, unsigned(channel), &channelPeak) == EBUR128_SUCCESS)
            peak = std::max(peak, channelPeak);
    }
    figures.TruePeak = peak;
    return figures;
}

double LoudnessMeter::AlbumLoudness(std::span<const LoudnessMeter* const> meters)
{
    std::vector<ebur128_state*> states;
    for (const LoudnessMeter* meter : meters)
        if (meter && meter->state_) states.push_back(meter->state_->meter);
    double loudness = -std::numeric_limits<double>::infinity();
    if (!states.empty()) ebur128_loudness_global_multiple(states.data(), states.size(), &loudness);
    return loudness;
}

double ReplayGainDb(double integratedLufs)
{
    return std::isfinite(integratedLufs) ? kReplayGainReferenceLufs - integratedLufs : 0.0;
}

double NormalizeGainDb(double integratedLufs, double truePeak, double targetLufs, double limitDbtp)
{
    if (!std::isfinite(integratedLufs)) return 0.0;
    double gain = targetLufs - integratedLufs;
    const double peakDb = LinearToDb(truePeak);
    if (std::isfinite(peakDb) && peakDb + gain > limitDbtp) gain = limitDbtp - peakDb;
    return gain;
}

double DbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}

double LinearToDb(double linear)
{
    return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

} // namespace audio
