#pragma once

#include "audio/SampleArray.h"

#include <cstdint>
#include <memory>
#include <span>

namespace audio {

// What one meter measured. A track of silence (no block above the absolute gate) has an
// integrated loudness of minus infinity.
struct LoudnessFigures
{
    double IntegratedLufs = 0.0;
    double RangeLu = 0.0;
    double TruePeak = 0.0; // linear, 1.0 is full scale
    int64_t Frames = 0;

    bool Silent() const;
    double TruePeakDbtp() const;
};

// The EBU R128 loudness of a stream of interleaved float samples (libebur128): integrated
// loudness, loudness range and true peak, with the channel weights of the usual FFmpeg layouts
// (an LFE channel is left out).
// Threads: one thread at a time feeds a meter; figures are read once feeding has ended.
class LoudnessMeter
{
public:
    // Measures `channels` channels. When `inputChannels` differs, the samples added have that many
    // and are heard as a writer of `channels` would write them (stereo to mono as the mean of both
    // sides, mono to both sides at full level), so a target of another layout is measured as
    // it will sound.
    LoudnessMeter(int sampleRate, int channels, int inputChannels = 0);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;
    LoudnessMeter(LoudnessMeter&& other) noexcept;
    LoudnessMeter& operator=(LoudnessMeter&& other) noexcept;

    // False when the format cannot be measured (no channel, no rate, out of memory).
    bool IsValid() const { return state_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int InputChannels() const { return inputChannels_; }

    // An array of another channel count than the input's is ignored.
    void Add(const SampleArray& samples);
    void Add(const float* interleaved, size_t frames);

    LoudnessFigures Figures() const;

    // The loudness of several tracks as one programme: the gating runs over the blocks of all of
    // them, so a long quiet track weighs as much as it lasts. Invalid meters are left out.
    static double AlbumLoudness(std::span<const LoudnessMeter* const> meters);

private:
    struct State; // libebur128's state, whose type has no name to declare here
    std::unique_ptr<State> state_;
    int sampleRate_ = 0;
    int channels_ = 0;
    int inputChannels_ = 0;
    int64_t frames_ = 0;
};

// ReplayGain 2.0 measures against -18 LUFS.
inline constexpr double kReplayGainReferenceLufs = -18.0;
// Normalisation keeps the true peak at or below this.
inline constexpr double kTruePeakLimitDbtp = -1.0;

// The ReplayGain 2.0 gain of a loudness: -18 LUFS less the loudness; 0 for silence.
double ReplayGainDb(double integratedLufs);
// The one gain that brings a track (or an album) to `targetLufs`, lowered where the true peak
// would rise above `limitDbtp`; 0 for silence. Only the gain is limited: no sample is shaped.
double NormalizeGainDb(double integratedLufs, double truePeak, double targetLufs,
                       double limitDbtp = kTruePeakLimitDbtp);
double DbToLinear(double db);
double LinearToDb(double linear);

} // namespace audio
