#include "audio/AudioTransform2.h"

#include "audio/dsp/FilterGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

namespace audio {

namespace {

std::string Number(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(9);
    text << value;
    return text.str();
}

} // namespace

TAudioTransform2::TAudioTransform2(QObject* parent) : QObject(parent) {}

TAudioTransform2::~TAudioTransform2() = default;

bool TAudioTransform2::RunBlocks(size_t frames, const BlockStep& step, int fromPercent,
                                 int toPercent)
{
    for (size_t from = 0; from < frames; from += kBlockFrames) {
        if (abort_.load()) return false;
        const size_t to = std::min(frames, from + kBlockFrames);
        step(from, to);
        emit OnTransformBlock(fromPercent + int((toPercent - fromPercent) * double(to) / frames));
    }
    return !abort_.load();
}

bool TAudioTransform2::Finish(bool done)
{
    if (done) emit OnEndTransform();
    return done;
}

bool TAudioTransform2::Map(SampleArray& array,
                           const std::function<void(float* samples, size_t count)>& op)
{
    abort_.store(false);
    const int channels = array.Channels();
    std::vector<float> samples = array.ToVector();
    const bool done = RunBlocks(samples.size() / size_t(channels), [&](size_t from, size_t to) {
        op(samples.data() + from * size_t(channels), (to - from) * size_t(channels));
    });
    if (done) array = SampleArray(std::move(samples), channels);
    return Finish(done);
}

SampleArray TAudioTransform2::Channel(const SampleArray& array, int channel)
{
    abort_.store(false);
    const int channels = array.Channels();
    const size_t frames = array.FrameCount();
    const int pick = std::min(channel, channels - 1);
    std::vector<float> out(frames);
    const bool done = RunBlocks(frames, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            out[i] = array[i * size_t(channels) + size_t(pick)];
    });
    Finish(done);
    return done ? SampleArray(std::move(out), 1) : SampleArray();
}

SampleArray TAudioTransform2::GetLeftChannel(const SampleArray& array)
{
    return Channel(array, 0);
}

SampleArray TAudioTransform2::GetRightChannel(const SampleArray& array)
{
    return Channel(array, 1);
}

SampleArray TAudioTransform2::MergeChannels(const SampleArray& left, const SampleArray& right)
{
    abort_.store(false);
    const size_t frames = std::max(left.FrameCount(), right.FrameCount());
    std::vector<float> out(frames * 2, 0.0f);
    const auto copy = [&out](const SampleArray& from, size_t slot, size_t first, size_t last) {
        const size_t stride = size_t(from.Channels());
        for (size_t i = first; i < std::min(last, from.FrameCount()); ++i)
            out[2 * i + slot] = from[i * stride];
    };
    const bool done = RunBlocks(frames, [&](size_t from, size_t to) {
        copy(left, 0, from, to);
        copy(right, 1, from, to);
    });
    Finish(done);
    return done ? SampleArray(std::move(out), 2) : SampleArray();
}

bool TAudioTransform2::Invert(SampleArray& array)
{
    return Map(array, [](float* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            s[i] = -s[i];
    });
}

bool TAudioTransform2::Silence(SampleArray& array)
{
    return Map(array, [](float* s, size_t n) { std::fill(s, s + n, 0.0f); });
}

bool TAudioTransform2::Amplify(SampleArray& array, float gain)
{
    return Map(array, [gain](float* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            s[i] *= gain;
    });
}

float TAudioTransform2::PercentToGain(float percent)
{
    return std::max(percent, 0.0f) / 100.0f;
}

bool TAudioTransform2::Reverse(SampleArray& array)
{
    abort_.store(false);
    const size_t channels = size_t(array.Channels());
    const size_t frames = array.FrameCount();
    std::vector<float> out(array.SampleCount());
    const bool done = RunBlocks(frames, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            for (size_t ch = 0; ch < channels; ++ch)
                out[i * channels + ch] = array[(frames - 1 - i) * channels + ch];
    });
    if (done) array = SampleArray(std::move(out), int(channels));
    return Finish(done);
}

bool TAudioTransform2::Normalize(SampleArray& array, float percent, int)
{
    abort_.store(false);
    const size_t channels = size_t(array.Channels());
    float peak = 0.0f;
    if (!RunBlocks(
            array.FrameCount(),
            [&](size_t from, size_t to) {
                for (size_t i = from * channels; i < to * channels; ++i)
                    peak = std::max(peak, std::abs(array[i]));
            },
            0, 50))
        return false;
    // Silence stays silence rather than being scaled by an infinite gain.
    const float gain = peak > 0.0f ? std::max(percent, 0.0f) / 100.0f / peak : 1.0f;
    std::vector<float> samples = array.ToVector();
    const bool done = RunBlocks(
        array.FrameCount(),
        [&](size_t from, size_t to) {
            for (size_t i = from * channels; i < to * channels; ++i)
                samples[i] *= gain;
        },
        50, 100);
    if (done) array = SampleArray(std::move(samples), int(channels));
    return Finish(done);
}

bool TAudioTransform2::Fade(SampleArray& array, float startPercent, float endPercent)
{
    abort_.store(false);
    const size_t channels = size_t(array.Channels());
    const size_t frames = array.FrameCount();
    const double start = startPercent / 100.0;
    const double span = (endPercent - startPercent) / 100.0;
    const double last = frames > 1 ? double(frames - 1) : 1.0;
    std::vector<float> samples = array.ToVector();
    const bool done = RunBlocks(frames, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const float gain = float(start + span * double(i) / last);
            for (size_t ch = 0; ch < channels; ++ch)
                samples[i * channels + ch] *= gain;
        }
    });
    if (done) array = SampleArray(std::move(samples), int(channels));
    return Finish(done);
}

bool TAudioTransform2::Filter(SampleArray& array, const std::string& filters, size_t leadFrames)
{
    abort_.store(false);
    const int channels = array.Channels();
    const size_t frames = array.FrameCount();
    if (frames == 0) return Finish(true);
    FilterGraph graph(sampleRate_, channels, filters);
    if (!graph.Ok()) return false;
    std::vector<float> out;
    out.reserve((frames + leadFrames) * size_t(channels) + 8192);
    // Lead-in silence starts the filter's own oscillator earlier; its output is cut off below.
    const std::vector<float> lead(leadFrames * size_t(channels), 0.0f);
    bool ok = graph.Push(lead.data(), leadFrames, out);
    const bool done = RunBlocks(frames, [&](size_t from, size_t to) {
        ok = ok && graph.Push(array.Data() + from * size_t(channels), to - from, out);
    });
    if (!done) return false;
    ok = ok && graph.Flush(out);
    if (!ok) return false;
    // These filters keep the length; make it exact whatever the graph buffered.
    std::vector<float> result(frames * size_t(channels), 0.0f);
    const size_t skip = std::min(out.size(), leadFrames * size_t(channels));
    std::copy_n(out.begin() + long(skip), std::min(result.size(), out.size() - skip),
                result.begin());
    array = SampleArray(std::move(result), channels);
    return Finish(true);
}

bool TAudioTransform2::LowPass(SampleArray& array, float cutoffHz, float resonancePercent)
{
    const double nyquist = sampleRate_ / 2.0;
    const double cutoff = std::clamp(double(cutoffHz), 1.0, nyquist * 0.98);
    const double q = std::clamp(std::sqrt(2.0) * resonancePercent / 100.0, 0.1, 10.0);
    return Filter(array, "lowpass=f=" + Number(cutoff) + ":p=2:t=q:w=" + Number(q));
}

bool TAudioTransform2::HighPass(SampleArray& array, float cutoffHz, float resonancePercent)
{
    const double nyquist = sampleRate_ / 2.0;
    const double cutoff = std::clamp(double(cutoffHz), 1.0, nyquist * 0.98);
    const double q = std::clamp(std::sqrt(2.0) * resonancePercent / 100.0, 0.1, 10.0);
    return Filter(array, "highpass=f=" + Number(cutoff) + ":p=2:t=q:w=" + Number(q));
}

bool TAudioTransform2::Compress(SampleArray& array, float thresholdDb, float amountPercent,
                                float outputPercent)
{
    // acompressor's limits: threshold from -60.2 dB, ratio 1..20, make-up 1..64.
    const double threshold = std::clamp(std::pow(10.0, thresholdDb / 20.0), 0.000976563, 1.0);
    const double amount = std::clamp(double(amountPercent), 0.0, 100.0) / 100.0;
    const double ratio = amount >= 0.95 ? 20.0 : std::clamp(1.0 / (1.0 - amount), 1.0, 20.0);
    const double reductionDb = -20.0 * std::log10(threshold) * (1.0 - 1.0 / ratio);
    const double outputDb = 20.0 * std::log10(std::clamp(outputPercent / 100.0, 0.01, 1.0));
    const double makeup = std::clamp(std::pow(10.0, (reductionDb + outputDb) / 20.0), 1.0, 64.0);
    return Filter(array, "acompressor=threshold=" + Number(threshold) + ":ratio=" + Number(ratio) +
                             ":makeup=" + Number(makeup) + ":attack=20:release=250");
}

bool TAudioTransform2::Vibrato(SampleArray& array, float depthPercent, float frequency,
                               float phaseDegrees)
{
    const double hz = std::clamp(double(frequency), 0.1, 20000.0);
    const double depth = std::clamp(depthPercent / 100.0, 0.0, 1.0);
    // The filter's oscillator always starts at phase 0 and turns once in `period` frames, as the
    // filter rounds it: a lead-in of the matching length makes the array start at the phase
    // asked for. Its delay line (5 ms) starts out holding whatever memory held, so the lead-in
    // also runs whole turns of silence through it first.
    const auto period = size_t(std::max(1L, std::lrint(sampleRate_ / hz + 0.5)));
    const auto delayLine = size_t(std::lrint(sampleRate_ * 0.005 + 0.5));
    const double turns = std::fmod(std::fmod(double(phaseDegrees), 360.0) + 360.0, 360.0) / 360.0;
    const size_t lead =
        size_t(std::llround(turns * double(period))) + (delayLine + period - 1) / period * period;
    return Filter(array, "vibrato=f=" + Number(hz) + ":d=" + Number(depth), lead);
}

void TAudioTransform2::ResetTempo()
{
    tempo_.reset();
    tempoRate_ = tempoChannels_ = 0;
    tempoPercent_ = 0;
}

bool TAudioTransform2::ChangeTempo(SampleArray& array, float percent)
{
    abort_.store(false);
    if (array.IsEmpty() || !(percent > 0.0f) || percent == 100.0f) return Finish(true);
    const int channels = array.Channels();
    if (!tempo_ || tempoRate_ != sampleRate_ || tempoChannels_ != channels ||
        tempoPercent_ != percent) {
        // atempo takes 0.5 to 100 per stage; slower tempos chain stages of 0.5.
        std::string chain;
        double rest = percent / 100.0;
        while (rest < 0.5) {
            chain += "atempo=0.5,";
            rest /= 0.5;
        }
        chain += "atempo=" + Number(std::min(rest, 100.0));
        tempo_ = std::make_unique<FilterGraph>(sampleRate_, channels, chain);
        tempoRate_ = sampleRate_;
        tempoChannels_ = channels;
        tempoPercent_ = percent;
        if (!tempo_->Ok()) {
            ResetTempo();
            return false;
        }
    }
    std::vector<float> out;
    out.reserve(size_t(double(array.SampleCount()) * 100.0 / percent) + 8192);
    bool ok = true;
    const bool done = RunBlocks(array.FrameCount(), [&](size_t from, size_t to) {
        ok = ok && tempo_->Push(array.Data() + from * size_t(channels), to - from, out);
    });
    if (!done || !ok) {
        ResetTempo();
        return false;
    }
    if (out.empty()) out.assign(size_t(channels), 0.0f);
    array = SampleArray(std::move(out), channels);
    return Finish(true);
}

} // namespace audio
