// The one channel mixing rule: copies for mono to stereo, the mean for stereo to mono, the ITU
// downmix scaled so it cannot clip for more channels; and the resampler mixes by it.
#include "audio/ChannelMix.h"
#include "audio/codec/Resampler.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ChannelMix, MatricesOfTheCommonCases)
{
    const double lfeFree = 1.0 / (1.0 + 2.0 * M_SQRT1_2); // FL + C/-3dB + SL/-3dB sums to 1
    struct Case
    {
        int in, out;
        std::vector<double> matrix;
    };
    const Case cases[] = {
        {1, 2, {1.0, 1.0}},
        {2, 1, {0.5, 0.5}},
        {2, 2, {1.0, 0.0, 0.0, 1.0}},
        // 5.1 in FFmpeg's order FL FR FC LFE SL SR; the LFE is dropped.
        {6,
         2,
         {lfeFree, 0.0, lfeFree * M_SQRT1_2, 0.0, lfeFree * M_SQRT1_2, 0.0, //
          0.0, lfeFree, lfeFree * M_SQRT1_2, 0.0, 0.0, lfeFree * M_SQRT1_2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out);
        const std::vector<double> matrix = audio::ChannelMixMatrix(c.in, c.out);
        ASSERT_EQ(matrix.size(), c.matrix.size());
        for (size_t i = 0; i < matrix.size(); ++i)
            EXPECT_NEAR(matrix[i], c.matrix[i], 1e-9) << i;
    }
}

TEST(ChannelMix, NoOutputChannelCanExceedFullScale)
{
    for (int in = 1; in <= 8; ++in)
        for (int out = 1; out <= 8; ++out) {
            SCOPED_TRACE(testing::Message() << in << " -> " << out);
            const std::vector<double> matrix = audio::ChannelMixMatrix(in, out);
            ASSERT_EQ(matrix.size(), size_t(in * out));
            for (int o = 0; o < out; ++o) {
                double sum = 0.0;
                for (int i = 0; i < in; ++i)
                    sum += std::abs(matrix[size_t(o * in + i)]);
                EXPECT_LE(sum, 1.0 + 1e-9);
            }
        }
}

TEST(ChannelMix, TheResamplerMixesByTheRule)
{
    struct Case
    {
        int in, out;
        float level;    // of every input channel
        float expected; // of every output channel
    };
    const float minus3 = float(std::pow(10.0, -3.0 / 20.0));
    for (const Case c :
         {Case{6, 2, minus3, minus3}, Case{1, 2, 0.9f, 0.9f}, Case{2, 1, 0.5f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.in << " -> " << c.out);
        audio::codec::Resampler resampler;
        ASSERT_TRUE(resampler.Configure(44100, c.in, 44100, c.out));
        // The same level in phase on every channel, the LFE included: the worst case.
        const std::vector<float> in(size_t(4410 * c.in), c.level);
        std::vector<float> out;
        resampler.Convert(in.data(), 4410, out);
        resampler.Flush(out);
        ASSERT_EQ(out.size(), size_t(4410 * c.out));
        for (const float sample : out)
            ASSERT_NEAR(sample, c.expected, 1e-5f);
    }
}

} // namespace
