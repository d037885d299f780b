#include "audio/AudioTransform2.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using audio::SampleArray;
using audio::TAudioTransform2;

namespace {

std::vector<float> Sine(double hz, int rate, size_t frames, float amplitude, size_t first = 0)
{
    return test_signals::Sine(hz, rate, frames, 1, amplitude, first);
}

using test_signals::RmsDb;

std::vector<float> Samples(const SampleArray& a)
{
    return a.ToVector();
}

} // namespace

TEST(Transform, SampleOperations)
{
    struct Case
    {
        std::string name;
        std::vector<float> input;
        int channels;
        std::function<bool(TAudioTransform2&, SampleArray&)> op;
        std::vector<float> expected;
    };
    const std::vector<float> stereo = {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, 0.25f};
    const Case cases[] = {
        {"invert",
         stereo,
         2,
         [](auto& t, auto& a) { return t.Invert(a); },
         {-0.1f, 0.2f, -0.3f, 0.4f, -0.5f, -0.25f}},
        {"reverse keeps frames whole",
         stereo,
         2,
         [](auto& t, auto& a) { return t.Reverse(a); },
         {0.5f, 0.25f, 0.3f, -0.4f, 0.1f, -0.2f}},
        {"silence", stereo, 2, [](auto& t, auto& a) { return t.Silence(a); }, {0, 0, 0, 0, 0, 0}},
        {"amplify to 150 %",
         stereo,
         2,
         [](auto& t, auto& a) { return t.Amplify(a, TAudioTransform2::PercentToGain(150)); },
         {0.15f, -0.3f, 0.45f, -0.6f, 0.75f, 0.375f}},
        {"amplify to 0 %",
         stereo,
         2,
         [](auto& t, auto& a) { return t.Amplify(a, TAudioTransform2::PercentToGain(0)); },
         {0, 0, 0, 0, 0, 0}},
        {"normalize to 90 %",
         stereo,
         2,
         [](auto& t, auto& a) { return t.Normalize(a, 90, -1); },
         {0.18f, -0.36f, 0.54f, -0.72f, 0.9f, 0.45f}},
        {"normalize leaves silence",
         {0, 0, 0},
         1,
         [](auto& t, auto& a) { return t.Normalize(a, 90, -1); },
         {0, 0, 0}},
        {"fade in",
         {1, 1, 1, 1, 1},
         1,
         [](auto& t, auto& a) { return t.Fade(a, 0, 100); },
         {0, 0.25f, 0.5f, 0.75f, 1}},
        {"fade out, both channels alike",
         {1, -1, 1, -1, 1, -1},
         2,
         [](auto& t, auto& a) { return t.Fade(a, 100, 0); },
         {1, -1, 0.5f, -0.5f, 0, 0}},
        {"fade between levels",
         {0.5f, 0.5f, 0.5f},
         1,
         [](auto& t, auto& a) { return t.Fade(a, 50, 150); },
         {0.25f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        TAudioTransform2 transform;
        SampleArray array(c.input, c.channels);
        const SampleArray original = array;
        ASSERT_TRUE(c.op(transform, array)) << c.name;
        ASSERT_EQ(array.Channels(), c.channels) << c.name;
        const std::vector<float> got = Samples(array);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6f) << c.name << " at " << i;
        EXPECT_EQ(Samples(original), c.input) << c.name << ": the old array must not change";
    }
}

TEST(Transform, SplitsAndMergesChannels)
{
    TAudioTransform2 transform;
    const SampleArray stereo({1, -1, 2, -2, 3, -3}, 2);
    const SampleArray left = transform.GetLeftChannel(stereo);
    const SampleArray right = transform.GetRightChannel(stereo);
    EXPECT_EQ(left.Channels(), 1);
    EXPECT_EQ(Samples(left), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Samples(right), (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(Samples(transform.MergeChannels(left, right)), Samples(stereo));

    const SampleArray shorter({5}, 1);
    const SampleArray merged = transform.MergeChannels(left, shorter);
    EXPECT_EQ(merged.Channels(), 2);
    EXPECT_EQ(Samples(merged), (std::vector<float>{1, 5, 2, 0, 3, 0}));

    const SampleArray mono({4, 5}, 1);
    EXPECT_EQ(Samples(transform.GetRightChannel(mono)), (std::vector<float>{4, 5}));
    EXPECT_TRUE(transform.GetLeftChannel(SampleArray()).IsEmpty());
}

TEST(Transform, ReportsProgressAndEndsOnce)
{
    TAudioTransform2 transform;
    std::vector<int> percents;
    int ends = 0;
    QObject::connect(&transform, &TAudioTransform2::OnTransformBlock,
                     [&](int p) { percents.push_back(p); });
    QObject::connect(&transform, &TAudioTransform2::OnEndTransform, [&] { ++ends; });
    SampleArray array(std::vector<float>(TAudioTransform2::kBlockFrames * 5 + 7, 0.5f), 1);
    ASSERT_TRUE(transform.Normalize(array, 50, -1));
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(ends, 1);
}

TEST(Transform, AbortLeavesTheArrayAndRaisesNoEnd)
{
    struct Case
    {
        std::string name;
        std::function<bool(TAudioTransform2&, SampleArray&)> op;
    };
    const Case cases[] = {
        {"invert", [](auto& t, auto& a) { return t.Invert(a); }},
        {"low pass", [](auto& t, auto& a) { return t.LowPass(a, 1000, 50); }},
        {"tempo", [](auto& t, auto& a) { return t.ChangeTempo(a, 150); }},
    };
    for (const Case& c : cases) {
        TAudioTransform2 transform;
        int ends = 0;
        QObject::connect(&transform, &TAudioTransform2::OnTransformBlock,
                         [&](int) { transform.Abort(); });
        QObject::connect(&transform, &TAudioTransform2::OnEndTransform, [&] { ++ends; });
        const std::vector<float> input = Sine(440, 44100, TAudioTransform2::kBlockFrames * 3, 0.5f);
        SampleArray array(input, 1);
        EXPECT_FALSE(c.op(transform, array)) << c.name;
        EXPECT_EQ(Samples(array), input) << c.name;
        EXPECT_EQ(ends, 0) << c.name;

        // The next operation runs normally.
        QObject::disconnect(&transform, &TAudioTransform2::OnTransformBlock, nullptr, nullptr);
        EXPECT_TRUE(transform.Invert(array)) << c.name;
        EXPECT_EQ(ends, 1) << c.name;
    }
}

TEST(Transform, FiltersAttenuateBeyondTheirCutOff)
{
    struct Case
    {
        std::string name;
        bool lowPass;
        float cutoff;
        double hz;
        double minDb; // gain bounds of the sine through the filter
        double maxDb;
    };
    const Case cases[] = {
        {"low pass keeps the pass band", true, 1000, 200, -1.0, 0.5},
        {"low pass cuts three octaves up", true, 1000, 8000, -100, -30},
        {"low pass at the default 8 kHz", true, 8000, 16000, -100, -10},
        {"high pass keeps the pass band", false, 1000, 8000, -1.0, 0.5},
        {"high pass cuts three octaves down", false, 1000, 125, -100, -30},
        {"high pass at the default 200 Hz", false, 200, 50, -100, -20},
    };
    const int rate = 44100;
    for (const Case& c : cases) {
        TAudioTransform2 transform;
        transform.SetSampleRate(rate);
        const std::vector<float> input = Sine(c.hz, rate, size_t(rate), 0.5f);
        SampleArray array(input, 1);
        ASSERT_TRUE(c.lowPass ? transform.LowPass(array, c.cutoff, 50)
                              : transform.HighPass(array, c.cutoff, 50))
            << c.name;
        ASSERT_EQ(array.FrameCount(), input.size()) << c.name;
        const std::vector<float> out = Samples(array);
        const double gain =
            RmsDb(out, size_t(rate / 2), out.size()) - RmsDb(input, size_t(rate / 2), input.size());
        EXPECT_GE(gain, c.minDb) << c.name;
        EXPECT_LE(gain, c.maxDb) << c.name;
    }
}

TEST(Transform, CompressorNarrowsTheDynamicRange)
{
    const int rate = 44100;
    std::vector<float> input = Sine(440, rate, size_t(rate), 0.9f);
    const std::vector<float> quiet = Sine(440, rate, size_t(rate), 0.02f, size_t(rate));
    input.insert(input.end(), quiet.begin(), quiet.end());
    const double spreadBefore = RmsDb(input, size_t(rate / 2), size_t(rate)) -
                                RmsDb(input, size_t(rate * 3 / 2), input.size());
    for (float amount : {10.0f, 50.0f, 100.0f}) {
        TAudioTransform2 transform;
        SampleArray array(input, 1);
        ASSERT_TRUE(transform.Compress(array, -50, amount, 100));
        const std::vector<float> out = Samples(array);
        ASSERT_EQ(out.size(), input.size());
        const double spreadAfter = RmsDb(out, size_t(rate / 2), size_t(rate)) -
                                   RmsDb(out, size_t(rate * 3 / 2), out.size());
        EXPECT_LT(spreadAfter, spreadBefore - 2.0) << amount;
        EXPECT_LE(RmsDb(out, size_t(rate / 2), size_t(rate)), RmsDb(input, 0, size_t(rate)) + 1.0)
            << amount;
    }
}

TEST(Transform, VibratoModulatesFromTheGivenPhase)
{
    const int rate = 44100;
    const std::vector<float> input = Sine(1000, rate, size_t(rate), 0.5f);
    auto run = [&](float phase) {
        TAudioTransform2 transform;
        SampleArray array(input, 1);
        EXPECT_TRUE(transform.Vibrato(array, 80, 20, phase));
        return Samples(array);
    };
    const std::vector<float> zero = run(0);
    const std::vector<float> half = run(180);
    const std::vector<float> full = run(360);
    ASSERT_EQ(zero.size(), input.size());
    EXPECT_NEAR(RmsDb(zero, 4410, zero.size()), RmsDb(input, 4410, input.size()), 1.0);
    double fromInput = 0, fromZero = 0, fullFromZero = 0;
    for (size_t i = 4410; i < input.size(); ++i) {
        fromInput = std::max(fromInput, double(std::abs(zero[i] - input[i])));
        fromZero = std::max(fromZero, double(std::abs(half[i] - zero[i])));
        fullFromZero = std::max(fullFromZero, double(std::abs(full[i] - zero[i])));
    }
    EXPECT_GT(fromInput, 0.05);
    EXPECT_GT(fromZero, 0.05);
    EXPECT_LT(fullFromZero, 1e-4);
}

TEST(Transform, VibratoStartsFromSilenceWhateverMemoryHeld)
{
    // The filter's delay line (5 ms) is not cleared when it is made: leave freed memory full of
    // huge values where it will be taken, so that output read from it before the array has
    // filled it shows.
    const int rate = 44100;
    const std::vector<float> level(size_t(rate / 10), 0.5f);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<double>> dirt;
        for (size_t bytes = 512; bytes <= 8192; bytes += 64)
            dirt.emplace_back(bytes / sizeof(double), 1e30);
        dirt.clear();
        TAudioTransform2 transform;
        SampleArray array(level, 1);
        ASSERT_TRUE(transform.Vibrato(array, 80, 20, round % 2 ? 180.0f : 0.0f));
        ASSERT_EQ(array.FrameCount(), level.size());
        for (size_t i = 0; i < array.FrameCount(); ++i)
            ASSERT_TRUE(array[i] >= -1e-6f && array[i] <= 0.5f + 1e-6f)
                << "frame " << i << ": " << array[i];
    }
}

TEST(Transform, TempoOverConsecutiveBlocksKeepsLengthPitchAndJoins)
{
    const int rate = 44100;
    const size_t block = 7320; // 166 ms, as the preview feeds
    const size_t blocks = 120;
    const double hz = 440;
    for (float percent : {50.0f, 150.0f}) {
        TAudioTransform2 transform;
        transform.SetSampleRate(rate);
        std::vector<float> out;
        for (size_t b = 0; b < blocks; ++b) {
            std::vector<float> in(block * 2);
            const std::vector<float> mono = Sine(hz, rate, block, 0.5f, b * block);
            for (size_t i = 0; i < block; ++i)
                in[2 * i] = in[2 * i + 1] = mono[i];
            SampleArray array(in, 2);
            ASSERT_TRUE(transform.ChangeTempo(array, percent));
            ASSERT_FALSE(array.IsEmpty());
            ASSERT_EQ(array.Channels(), 2);
            const std::vector<float> got = Samples(array);
            out.insert(out.end(), got.begin(), got.end());
        }
        const double expected = double(block * blocks) * 100.0 / percent;
        const double frames = double(out.size() / 2);
        // The filter holds back less than one of its analysis windows (under 100 ms of input).
        EXPECT_NEAR(frames, expected, 0.2 * rate) << percent;

        // The pitch is kept: zero crossings per second match the input's frequency.
        const size_t from = size_t(rate / 2) * 2;
        size_t crossings = 0;
        for (size_t i = from + 2; i < out.size(); i += 2)
            crossings += (out[i - 2] < 0) != (out[i] < 0);
        const double seconds = double(out.size() - from) / 2 / rate;
        EXPECT_NEAR(crossings / 2.0 / seconds, hz, hz * 0.03) << percent;

        // No jump anywhere, block edges included: a sine never steps more than A * w.
        double largest = 0;
        for (size_t i = from + 2; i < out.size(); i += 2)
            largest = std::max(largest, double(std::abs(out[i] - out[i - 2])));
        EXPECT_LT(largest, 1.5 * 0.5 * 2 * std::numbers::pi * hz / rate) << percent;
    }
}

TEST(Transform, TempoStartsAfreshWhenPercentOrFormatChanges)
{
    struct Step
    {
        float percent;
        int channels;
    };
    const Step steps[] = {{50, 2}, {150, 2}, {150, 1}, {50, 1}};
    const int rate = 44100;
    const size_t block = 7320;
    TAudioTransform2 transform;
    for (const Step& step : steps) {
        size_t frames = 0;
        for (size_t b = 0; b < 20; ++b) {
            std::vector<float> in =
                test_signals::Sine(440, rate, block, step.channels, 0.5f, b * block);
            SampleArray array(in, step.channels);
            ASSERT_TRUE(transform.ChangeTempo(array, step.percent));
            ASSERT_EQ(array.Channels(), step.channels);
            frames += array.FrameCount();
        }
        EXPECT_NEAR(double(frames), 20.0 * block * 100.0 / step.percent, 0.2 * rate)
            << step.percent << " % on " << step.channels << " channels";
    }
}

TEST(Transform, TempoOfHundredPercentOrEmptyChangesNothing)
{
    TAudioTransform2 transform;
    const std::vector<float> input = Sine(440, 44100, 4410, 0.5f);
    SampleArray array(input, 1);
    ASSERT_TRUE(transform.ChangeTempo(array, 100));
    EXPECT_EQ(Samples(array), input);
    SampleArray empty;
    ASSERT_TRUE(transform.ChangeTempo(empty, 50));
    EXPECT_TRUE(empty.IsEmpty());
}
