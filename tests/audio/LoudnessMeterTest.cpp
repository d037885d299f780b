#include "support/Loudness.h"

#include "audio/LoudnessMeter.h"
#include "audio/ReplayGain.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// FFmpeg prints one decimal, so its figure is itself up to 0.05 away from what it measured.
constexpr double kPrintRounding = 0.05;
constexpr double kLoudnessTolerance = 0.1 + kPrintRounding;
constexpr double kPeakTolerance = 0.1 + kPrintRounding;

std::vector<float> SineFrames(int rate, int channels, double seconds, double amplitude,
                              double hz = 1000.0)
{
    const size_t frames = size_t(seconds * rate);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * size_t(channels) + size_t(channel)] =
                float(amplitude * std::sin(2 * M_PI * hz * double(frame) / rate));
    return samples;
}

TEST(LoudnessMeter, AgreesWithFFmpegOnSineAndPinkNoise)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        const char* source;
        QStringList extra;
    };
    // A 997 Hz sine between samples, so its true peak lies above its sample peak; pink noise
    // with a level that changes half way, so it has a loudness range.
    const Case cases[] = {
        {"sine.wav",
         "sine=frequency=997:sample_rate=48000:duration=20",
         {"-af", "volume=-6dB", "-ac", "2"}},
        {"sine-mono.flac", "sine=frequency=1000:sample_rate=44100:duration=12", {}},
        {"pink.flac",
         "anoisesrc=color=pink:sample_rate=44100:duration=30:amplitude=0.4:seed=7",
         {"-af", "volume='if(lt(t,15),1,0.3)':eval=frame", "-ac", "2"}},
        {"pink.wav", "anoisesrc=color=pink:sample_rate=48000:duration=20:amplitude=0.8:seed=3", {}},
        // 5.1: the LFE is left out and the surrounds weigh 1.41, as FFmpeg's layout says.
        {"surround.wav",
         "anoisesrc=color=pink:sample_rate=48000:duration=10:amplitude=0.5:seed=4",
         {"-filter_complex",
          "[0][0][0][0][0][0]amerge=inputs=6,pan=5.1|c0=c0|c1=0.5*c1|c2=c2|c3=c3|c4=0.7*c4|"
          "c5=0.2*c5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(testsupport::MakeWithLavfi(path, c.source, c.extra));
        const testsupport::FFmpegLoudness theirs = testsupport::MeasureWithFFmpeg(path);
        ASSERT_TRUE(theirs.ok);
        const audio::LoudnessFigures ours = testsupport::MeasureWithMeter(path);
        ASSERT_GT(ours.Frames, 0);
        EXPECT_NEAR(ours.IntegratedLufs, theirs.integratedLufs, kLoudnessTolerance);
        EXPECT_NEAR(ours.RangeLu, theirs.rangeLu, kLoudnessTolerance);
        EXPECT_NEAR(ours.TruePeakDbtp(), theirs.truePeakDbtp, kPeakTolerance);
    }
}

TEST(LoudnessMeter, KnownLevelOfAFullScaleSine)
{
    // A 1 kHz sine at full scale in one channel reads -3.01 LUFS (the R128 calibration).
    audio::LoudnessMeter meter(48000, 1);
    const std::vector<float> samples = SineFrames(48000, 1, 10, 1.0);
    meter.Add(samples.data(), samples.size());
    const audio::LoudnessFigures figures = meter.Figures();
    EXPECT_NEAR(figures.IntegratedLufs, -3.01, 0.05);
    EXPECT_NEAR(figures.TruePeakDbtp(), 0.0, 0.05);
    EXPECT_EQ(figures.Frames, 480000);
}

TEST(LoudnessMeter, AlbumIsTheMeasureOfTheConcatenationNotTheMean)
{
    const int rate = 44100;
    // 6 dB apart, within the relative gate, and the quiet one lasts nine times as long: the
    // album lies near the quiet track, far from the mean of the two.
    const std::vector<float> loud = SineFrames(rate, 2, 6, 0.5);
    const std::vector<float> quiet = SineFrames(rate, 2, 54, 0.25);
    audio::LoudnessMeter first(rate, 2), second(rate, 2), together(rate, 2);
    first.Add(loud.data(), loud.size() / 2);
    second.Add(quiet.data(), quiet.size() / 2);
    together.Add(loud.data(), loud.size() / 2);
    together.Add(quiet.data(), quiet.size() / 2);
    const audio::LoudnessMeter* meters[] = {&first, &second};
    const double album = audio::LoudnessMeter::AlbumLoudness(meters);
    // The blocks that straddle the junction exist only in the concatenation.
    EXPECT_NEAR(album, together.Figures().IntegratedLufs, 0.05);
    const double mean = (first.Figures().IntegratedLufs + second.Figures().IntegratedLufs) / 2;
    EXPECT_GT(std::abs(album - mean), 1.0);
}

TEST(LoudnessMeter, HearsAnotherLayoutAsAWriterWouldWriteIt)
{
    const std::vector<float> stereo = SineFrames(44100, 2, 5, 0.5);
    const std::vector<float> mono = SineFrames(44100, 1, 5, 0.5);
    audio::LoudnessMeter folded(44100, 1, 2), monoMeter(44100, 1), spread(44100, 2, 1),
        stereoMeter(44100, 2);
    folded.Add(audio::SampleArray(stereo, 2));
    monoMeter.Add(audio::SampleArray(mono, 1));
    spread.Add(audio::SampleArray(mono, 1));
    stereoMeter.Add(audio::SampleArray(stereo, 2));
    EXPECT_NEAR(folded.Figures().IntegratedLufs, monoMeter.Figures().IntegratedLufs, 0.01);
    EXPECT_NEAR(spread.Figures().IntegratedLufs, stereoMeter.Figures().IntegratedLufs, 0.01);
    EXPECT_NEAR(stereoMeter.Figures().IntegratedLufs - monoMeter.Figures().IntegratedLufs, 3.01,
                0.02);
    EXPECT_EQ(folded.Figures().Frames, 5 * 44100);
}

TEST(LoudnessMeter, SilenceAndBadFormats)
{
    audio::LoudnessMeter meter(44100, 2);
    const std::vector<float> silence(44100 * 2 * 5, 0.0f);
    meter.Add(silence.data(), silence.size() / 2);
    EXPECT_TRUE(meter.Figures().Silent());
    EXPECT_EQ(audio::ReplayGainDb(meter.Figures().IntegratedLufs), 0.0);
    EXPECT_FALSE(audio::LoudnessMeter(0, 2).IsValid());
    EXPECT_FALSE(audio::LoudnessMeter(44100, 0).IsValid());
    // An array of another channel count is left out rather than read out of step.
    audio::LoudnessMeter stereo(44100, 2);
    stereo.Add(audio::SampleArray(std::vector<float>(4410, 0.5f), 1));
    EXPECT_EQ(stereo.Figures().Frames, 0);
}

TEST(LoudnessRules, GainsAndTheTruePeakLimit)
{
    struct Case
    {
        double lufs, peak, target, gain;
    };
    const Case cases[] = {
        {-30.0, 0.1, -16.0, 14.0},                        // room below the limit
        {-30.0, 0.5, -16.0, -1.0 - 20 * std::log10(0.5)}, // the peak would pass -1 dBTP
        {-10.0, 1.0, -16.0, -6.0},                        // turning down never hits the limit
        {-INFINITY, 0.0, -16.0, 0.0},                     // silence keeps its level
    };
    for (const Case& c : cases)
        EXPECT_NEAR(audio::NormalizeGainDb(c.lufs, c.peak, c.target), c.gain, 1e-9) << c.lufs;
    EXPECT_DOUBLE_EQ(audio::ReplayGainDb(-23.0), 5.0);
    EXPECT_DOUBLE_EQ(audio::ReplayGainDb(-14.79), -3.21);
}

TEST(ReplayGainTexts, FormatAndParse)
{
    EXPECT_EQ(audio::FormatReplayGain(-3.2149), "-3.21 dB");
    EXPECT_EQ(audio::FormatReplayGain(5), "5.00 dB");
    EXPECT_EQ(audio::FormatReplayPeak(0.9876543), "0.987654");
    struct Case
    {
        const char* text;
        std::optional<double> gain;
    };
    const Case cases[] = {{"-3.21 dB", -3.21}, {"+2 dB", 2.0}, {" -0.5dB ", -0.5},
                          {"-3.21", -3.21},    {"loud", {}},   {"", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(audio::ParseReplayGain(c.text), c.gain) << c.text;
    EXPECT_EQ(audio::ParseReplayPeak("0.5"), 0.5);
    EXPECT_EQ(audio::ParseReplayPeak("-1"), std::nullopt);
}

TEST(ReplayGainPlayback, FactorAndClampedGain)
{
    audio::ReplayGainInfo info;
    EXPECT_EQ(audio::PlaybackGainFactor(info, false), 1.0f);
    info.TrackGainDb = -6.0;
    EXPECT_NEAR(audio::PlaybackGainFactor(info, true), 0.501187f, 1e-5); // no album: the track
    info.AlbumGainDb = 6.0;
    EXPECT_NEAR(audio::PlaybackGainFactor(info, true), 1.995262f, 1e-5);
    const audio::SampleArray samples(std::vector<float>{0.25f, -0.25f, 0.75f, -0.9f}, 2);
    const audio::SampleArray louder = audio::ApplyGain(samples, 2.0f);
    EXPECT_EQ(louder.ToVector(), (std::vector<float>{0.5f, -0.5f, 1.0f, -1.0f}));
    EXPECT_EQ(louder.Channels(), 2);
    EXPECT_EQ(audio::ApplyGain(samples, 1.0f).Data(), samples.Data());
}

} // namespace
