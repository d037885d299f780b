#include "audio/dsp/Equalizer.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using audio::Equalizer;
using audio::kBands;

namespace {

using test_signals::Sine;

double RmsDb(const std::vector<float>& s, size_t from)
{
    return test_signals::RmsDb(s, from, s.size());
}

std::vector<float> OneBand(int band, float db)
{
    std::vector<float> gains(kBands, 0.0f);
    gains[size_t(band)] = db;
    return gains;
}

// Largest second difference: a smooth signal keeps it near amplitude * w^2, a click does not.
double LargestBend(const std::vector<float>& s, int channels)
{
    double largest = 0;
    for (size_t i = size_t(2 * channels); i < s.size(); ++i)
        largest = std::max(largest, std::abs(double(s[i]) - 2.0 * s[i - size_t(channels)] +
                                             s[i - size_t(2 * channels)]));
    return largest;
}

} // namespace

TEST(Equalizer, FlatAndSwitchedOffPassSamplesUntouched)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> input(44100 * 2);
    for (float& v : input)
        v = noise(random);

    Equalizer flat;
    flat.Reset(44100, 2);
    std::vector<float> output = input;
    flat.Process(output.data(), 44100);
    EXPECT_EQ(output, input);

    Equalizer off;
    off.SetGains(OneBand(5, 12.0f));
    off.SetEnabled(false);
    off.Reset(44100, 2);
    output = input;
    off.Process(output.data(), 44100);
    EXPECT_EQ(output, input);
}

TEST(Equalizer, BandGainAtItsCentreMatchesTheSetting)
{
    struct Case
    {
        int band;
        float db;
        int rate;
    };
    const Case cases[] = {{0, 12.0f, 44100},  {1, -9.0f, 44100},  {3, 6.0f, 48000},
                          {5, -15.0f, 44100}, {6, 4.091f, 44100}, {8, 9.545f, 22050},
                          {10, -6.0f, 44100}, {11, 7.909f, 48000}};
    for (const Case& c : cases) {
        const double hz = Equalizer::kCentres[size_t(c.band)];
        const int frames = c.rate * 2;
        std::vector<float> signal = Sine(hz, c.rate, size_t(frames), 2, 0.1f);
        const double before = RmsDb(signal, size_t(frames));
        Equalizer eq;
        eq.SetGains(OneBand(c.band, c.db));
        eq.Reset(c.rate, 2);
        eq.Process(signal.data(), frames);
        EXPECT_NEAR(RmsDb(signal, size_t(frames)) - before, c.db, 0.25)
            << "band " << c.band << " at " << c.rate << " Hz";
    }
}

TEST(Equalizer, BandsAboveNyquistAreLeftOut)
{
    const int rate = 22050;
    std::vector<float> signal = Sine(1000.0, rate, size_t(rate), 1, 0.1f);
    const std::vector<float> input = signal;
    Equalizer eq;
    eq.SetGains(OneBand(11, 12.0f)); // 16 kHz does not exist at this rate
    eq.Reset(rate, 1);
    eq.Process(signal.data(), rate);
    EXPECT_EQ(signal, input);
}

TEST(Equalizer, ChangesWhilePlayingDoNotClick)
{
    struct Case
    {
        std::vector<float> after;
        bool enabledAfter;
    };
    const Case cases[] = {{OneBand(6, 15.0f), true},
                          {OneBand(6, -15.0f), true},
                          {std::vector<float>(kBands, 12.0f), true},
                          {OneBand(6, 15.0f), false}};
    const int rate = 44100;
    const double hz = 1000.0;
    const double w = 2 * std::numbers::pi * hz / rate;
    for (const Case& c : cases) {
        Equalizer eq;
        eq.SetGains(std::vector<float>(kBands, -6.0f));
        eq.Reset(rate, 2);
        std::vector<float> signal = Sine(hz, rate, size_t(rate), 2, 0.25f);
        double peak = 0;
        for (int done = 0; done < rate; done += 441) {
            if (done == rate / 2) {
                eq.SetGains(c.after);
                eq.SetEnabled(c.enabledAfter);
            }
            eq.Process(signal.data() + size_t(done) * 2, 441);
        }
        // From a quarter second on: the filters' own start from silence is not a change.
        const std::vector<float> settled(signal.begin() + rate / 2, signal.end());
        for (float v : settled)
            peak = std::max(peak, double(std::abs(v)));
        EXPECT_LT(LargestBend(settled, 2), 1.5 * peak * w * w);
    }
}

TEST(Equalizer, NewGainIsReachedSoonAfterTheChange)
{
    const int rate = 44100;
    const double hz = Equalizer::kCentres[4];
    std::vector<float> signal = Sine(hz, rate, size_t(rate), 1, 0.1f);
    const double before = RmsDb(signal, size_t(rate / 2));
    Equalizer eq;
    eq.Reset(rate, 1);
    eq.Process(signal.data(), rate / 4);
    eq.SetGains(OneBand(4, -12.0f));
    eq.Process(signal.data() + rate / 4, rate - rate / 4);
    EXPECT_NEAR(RmsDb(signal, size_t(rate / 2)) - before, -12.0, 0.25);
}

TEST(Equalizer, StereoFiltersEachChannelAsMonoDoes)
{
    // Each channel of a stereo stream comes out bit for bit as the same samples filtered alone,
    // through gain changes and blocks of every length.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const std::vector<float> pop = {0.273f, 4.091f, 4.636f, 3.545f, 1.909f, 0.0f,
                                    0.0f,   1.909f, 1.909f, 4.091f, 3.545f, 3.0f};
    Equalizer stereo, left, right;
    for (Equalizer* e : {&stereo, &left, &right})
        e->Reset(44100, e == &stereo ? 2 : 1);
    for (int block = 0; block < 120; ++block) {
        if (block == 5 || block == 90)
            for (Equalizer* e : {&stereo, &left, &right})
                e->SetGains(pop);
        if (block == 60)
            for (Equalizer* e : {&stereo, &left, &right})
                e->SetGains(OneBand(11, -9.0f));
        const int frames = 1 + block * 37 % 700;
        const size_t n = static_cast<size_t>(frames);
        std::vector<float> both(n * 2), l(n), r(n);
        for (int i = 0; i < frames; ++i) {
            l[size_t(i)] = both[size_t(2 * i)] = noise(random);
            r[size_t(i)] = both[size_t(2 * i + 1)] = 0.5f * noise(random);
        }
        stereo.Process(both.data(), frames);
        left.Process(l.data(), frames);
        right.Process(r.data(), frames);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(both[size_t(2 * i)], l[size_t(i)]) << "block " << block << " frame " << i;
            ASSERT_EQ(both[size_t(2 * i + 1)], r[size_t(i)]) << "block " << block << " frame " << i;
        }
    }
}
