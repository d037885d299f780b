#include "widgets/AudioDisplayMath.h"
#include "audio/dsp/Spectrum.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace audio;

using test_signals::Sine;

TEST(DisplayMath, SpectrumPutsASineInItsBinAtItsLevel)
{
    struct Case
    {
        int size;
        double hz;
        float amplitude;
        int channels;
    };
    const Case cases[] = {{1024, 1000, 1.0f, 2}, {2048, 440, 0.1f, 1}, {512, 5000, 0.5f, 2}};
    const int rate = 44100;
    for (const Case& c : cases) {
        Spectrum spectrum(c.size);
        const std::vector<float> s = Sine(c.hz, rate, size_t(c.size), c.channels, c.amplitude);
        const std::vector<float> db = spectrum.MagnitudesDb(s.data(), size_t(c.size), c.channels);
        ASSERT_EQ(db.size(), size_t(c.size / 2 + 1));
        const size_t loudest = size_t(std::max_element(db.begin(), db.end()) - db.begin());
        EXPECT_NEAR(double(loudest), c.hz * c.size / rate, 1.0) << c.hz;
        // The Hann window loses at most 1.5 dB between bins.
        EXPECT_NEAR(db[loudest], 20 * std::log10(c.amplitude), 1.6) << c.hz;
        EXPECT_LT(db[size_t(c.size / 2 - 2)], db[loudest] - 60) << c.hz;
    }
    Spectrum spectrum(256);
    const std::vector<float> silence(256, 0.0f);
    const std::vector<float> db = spectrum.MagnitudesDb(silence.data(), 256, 1);
    EXPECT_LT(*std::max_element(db.begin(), db.end()), -150.0f);
}

TEST(DisplayMath, BarsRiseOnlyWhereTheSoundIs)
{
    const int rate = 44100;
    const int size = 2048;
    Spectrum spectrum(size);
    const std::vector<float> s = Sine(1000, rate, size_t(size), 1, 1.0f);
    const std::vector<float> bars =
        SpectrumBars(spectrum.MagnitudesDb(s.data(), size, 1), rate, 64, -72.0f, 30.0);
    ASSERT_EQ(bars.size(), 64u);
    const size_t tallest = size_t(std::max_element(bars.begin(), bars.end()) - bars.begin());
    const double ratio = (rate / 2.0) / 30.0;
    const double f0 = 30.0 * std::pow(ratio, double(tallest) / 64);
    const double f1 = 30.0 * std::pow(ratio, double(tallest + 1) / 64);
    EXPECT_LE(f0, 1000.0 + 22.0);
    EXPECT_GE(f1, 1000.0 - 22.0);
    EXPECT_GT(bars[tallest], 0.95f);
    EXPECT_LT(bars[0], 0.1f);
    EXPECT_LT(bars[63], 0.1f);
}

TEST(DisplayMath, BarsMapDecibelsLinearly)
{
    struct Case
    {
        float db;
        float height;
    };
    const Case cases[] = {{0, 1}, {-36, 0.5f}, {-72, 0}, {-100, 0}, {6, 1}};
    for (const Case& c : cases) {
        const std::vector<float> bins(1025, c.db);
        const std::vector<float> bars = SpectrumBars(bins, 44100, 32, -72.0f);
        for (float h : bars)
            EXPECT_NEAR(h, c.height, 1e-5f) << c.db;
    }
    EXPECT_TRUE(SpectrumBars({}, 44100, 8, -72.0f) == std::vector<float>(8, 0.0f));
}

TEST(DisplayMath, LevelFollowsWithAttackAndRelease)
{
    struct Case
    {
        float current, target;
        double elapsed, attack, release;
        float expected;
    };
    const double e = std::exp(-1.0);
    const Case cases[] = {
        {0, 1, 10, 10, 300, float(1 - e)}, // one attack time constant
        {1, 0, 300, 10, 300, float(e)},    // one release time constant
        {0.2f, 0.8f, 5, 0, 300, 0.8f},     // no attack: at once
        {0.8f, 0.2f, 5, 10, 0, 0.2f},      // no release: at once
        {0.5f, 0.5f, 50, 10, 300, 0.5f},   // steady
        {0.3f, 0.9f, 0, 10, 300, 0.3f},    // no time, no change
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FollowLevel(c.current, c.target, c.elapsed, c.attack, c.release), c.expected,
                    1e-5f);
}

TEST(DisplayMath, PeakLevelsAndHeights)
{
    const SampleArray stereo({0.1f, -0.5f, -0.25f, 0.2f, 2.0f, 0.0f}, 2);
    EXPECT_FLOAT_EQ(PeakLevel(stereo, 0), 1.0f); // clipped
    EXPECT_FLOAT_EQ(PeakLevel(stereo, 1), 0.5f);
    const SampleArray mono({0.3f, -0.4f}, 1);
    EXPECT_FLOAT_EQ(PeakLevel(mono, 1), 0.4f);
    EXPECT_FLOAT_EQ(PeakLevel(SampleArray(), 0), 0.0f);

    EXPECT_FLOAT_EQ(LevelToHeight(1.0f, -60), 1.0f);
    EXPECT_NEAR(LevelToHeight(0.001f, -60), 0.0f, 1e-6f);
    EXPECT_NEAR(LevelToHeight(std::pow(10.0f, -30 / 20.0f), -60), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(LevelToHeight(0.0f, -60), 0.0f);
}

TEST(DisplayMath, PeakMarkHoldsThenSinks)
{
    PeakHold hold;
    UpdatePeakHold(hold, 0.9f, 50, 800);
    EXPECT_FLOAT_EQ(hold.value, 0.9f);
    UpdatePeakHold(hold, 0.1f, 700, 800);
    EXPECT_FLOAT_EQ(hold.value, 0.9f);
    UpdatePeakHold(hold, 0.1f, 200, 800); // 100 ms past the hold: 0.15 lower
    EXPECT_NEAR(hold.value, 0.75f, 1e-5f);
    UpdatePeakHold(hold, 0.1f, 5000, 800);
    EXPECT_FLOAT_EQ(hold.value, 0.1f);
    UpdatePeakHold(hold, 0.6f, 10, 800);
    EXPECT_FLOAT_EQ(hold.value, 0.6f);
}

TEST(DisplayMath, WindowSizesArePowersOfTwoInRange)
{
    const std::pair<int, int> cases[] = {{1024, 1024}, {1000, 512},     {0, 64},
                                         {-5, 64},     {100000, 16384}, {4096, 4096}};
    for (const auto& [requested, expected] : cases)
        EXPECT_EQ(FftWindowSize(requested), expected) << requested;
}
