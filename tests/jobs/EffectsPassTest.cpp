#include "support/Decode.h"
#include "support/Tone.h"

#include "audio/AudioTransform2.h"
#include "jobs/EffectsPass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRate = 44100;
using E = EffectTable;

struct Report
{
    int percent;
    QString name;
};

EffectTable Table(std::initializer_list<std::pair<E::Entry, int>> entries)
{
    EffectTable table;
    for (const auto& [entry, value] : entries)
        table.Effects[entry] = {true, value};
    return table;
}

// CD-quality WAV output, as a rip writes it.
EffectsOutput CdWav()
{
    EffectsOutput output;
    output.FormatPosition = 0;
    output.Settings.WavFreq = kRate;
    output.Settings.WavChannels = 2;
    output.Settings.WavSampleRate = 16;
    return output;
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Peak(const std::vector<int16_t>& samples, int64_t fromFrame, int64_t toFrame, int channel)
{
    int peak = 0;
    for (int64_t i = fromFrame; i < toFrame; ++i)
        peak = std::max(peak, std::abs(int(samples[size_t(i * 2 + channel)])));
    return peak;
}

int MaxDifference(const std::vector<int16_t>& a, int64_t fromA, const std::vector<int16_t>& b,
                  int64_t fromB, int64_t frames)
{
    int worst = 0;
    for (int64_t i = 0; i < frames * 2; ++i)
        worst = std::max(worst, std::abs(int(a[size_t(fromA * 2 + i)]) - b[size_t(fromB * 2 + i)]));
    return worst;
}

class EffectsPassTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Tone(double seconds, const QString& name = QStringLiteral("Track 01.wav"))
    {
        const QString path = Path(name);
        EXPECT_TRUE(testsupport::WriteWavTone(path, kRate, 2, int64_t(seconds * kRate)));
        return path;
    }

    QString Run(const QString& track, const EffectTable& table,
                const EffectsOutput& output = CdWav())
    {
        reports_.clear();
        rewrites_.clear();
        return ApplyEffects(
            track, table, output,
            [this](int percent, const QString& name) {
                reports_.push_back({percent, name});
                if (abortWhen_ && abortWhen_(name)) abort_.store(true);
            },
            abort_,
            [this](const QString& temporary) {
                rewrites_ << QFileInfo(temporary).fileName();
                lastReportAtRewrite_.push_back(reports_.empty() ? -1 : reports_.back().percent);
            });
    }

    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
    std::atomic_bool abort_{false};
    std::function<bool(const QString& name)> abortWhen_;
    std::vector<Report> reports_;
    QStringList rewrites_;
    std::vector<int> lastReportAtRewrite_;
};

TEST(EffectsPercent, FiveStepsPerEffectCappedAtOneHundred)
{
    struct Case
    {
        int done, step, count;
        std::optional<int> block;
        int expected;
    } cases[] = {
        {0, 5, 3, std::nullopt, 33}, // end of the first of three effects
        {1, 5, 3, std::nullopt, 66},  {0, 1, 1, 50, 10},
        {0, 4, 2, 100, 40},           {1, 3, 2, 0, 70}, // the whole-track group's second effect
        {2, 5, 2, std::nullopt, 100},                   // its merge step: 150 before the cap
        {5, 5, 5, 100, 100},          {0, 0, 0, std::nullopt, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectsPercent(c.done, c.step, c.count, c.block), c.expected)
            << c.done << " " << c.step << " " << c.count;
}

TEST(EffectInfo, TableOfTheTenEntries)
{
    EXPECT_STREQ(EffectInfo(E::FadeOut).RunningName, "Fade Out");
    EXPECT_STREQ(EffectInfo(E::Normalize).Caption, "Normalize to ");
    EXPECT_STREQ(EffectInfo(E::Compress).RunningName, "Compressor");
    EXPECT_STREQ(EffectInfo(E::LowPass).RunningName, "Low Pass");
    EXPECT_EQ(EffectInfo(E::Amplify).Maximum, 300);
    EXPECT_EQ(EffectInfo(E::HighPass).Default, 200);
}

TEST_F(EffectsPassTest, WholeTrackEffectsRewriteOnceAndEachHeadOrTailEffectOnceMore)
{
    struct Case
    {
        EffectTable table;
        int rewrites;
    } cases[] = {
        {Table({{E::Normalize, 90}, {E::Amplify, 150}, {E::HighPass, 200}}), 1},
        {Table({{E::FadeIn, 100},
                {E::FadeOut, 100},
                {E::SilenceBegin, 100},
                {E::SilenceEnd, 100},
                {E::LowPass, 8000}}),
         5},
        {Table({{E::SilenceEnd, 200}}), 1},
    };
    for (const Case& c : cases) {
        const QString track = Tone(1.0);
        EXPECT_EQ(Run(track, c.table), QString());
        EXPECT_EQ(rewrites_.size(), c.rewrites);
        // Through a temporary file of the same folder, "_Tmp" before the extension.
        EXPECT_EQ(rewrites_.value(0), QStringLiteral("Track 01_Tmp.wav"));
        EXPECT_EQ(Files(), QStringList{"Track 01.wav"});
        EXPECT_TRUE(testsupport::DecodeWithFFmpeg(track).clean);
    }
}

TEST_F(EffectsPassTest, NoEffectTakenOverLeavesTheFileAlone)
{
    const QString track = Tone(0.5);
    const QByteArray before = Bytes(track);
    EffectTable unticked;
    unticked.Effects[E::FadeIn].Value = 6000; // a value without its tick
    EXPECT_EQ(Run(track, unticked), QString());
    EXPECT_TRUE(rewrites_.isEmpty());
    EXPECT_EQ(Bytes(track), before);
}

TEST_F(EffectsPassTest, SilenceBeginPutsSilenceBeforeTheUnchangedMusic)
{
    // Asked for more than the track holds: the silence is still as long as asked.
    const QString track = Tone(2.0);
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::SilenceBegin, 5000}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_TRUE(result.clean);
    EXPECT_EQ(result.frames, original.frames + 5 * kRate);
    EXPECT_EQ(Peak(result.samples, 0, 5 * kRate, 0), 0);
    EXPECT_EQ(Peak(result.samples, 0, 5 * kRate, 1), 0);
    EXPECT_LE(MaxDifference(result.samples, 5 * kRate, original.samples, 0, original.frames), 1);
}

TEST_F(EffectsPassTest, SilenceEndPutsSilenceAfterTheMusic)
{
    const QString track = Tone(1.0);
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::SilenceEnd, 500}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    EXPECT_EQ(result.frames, original.frames + kRate / 2);
    EXPECT_LE(MaxDifference(result.samples, 0, original.samples, 0, original.frames), 1);
    EXPECT_EQ(Peak(result.samples, original.frames, result.frames, 0), 0);
}

TEST_F(EffectsPassTest, FadeInWithSilenceBeginLiesAtTheStartOfTheMusic)
{
    const QString track = Tone(2.0);
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::FadeIn, 1000}, {E::SilenceBegin, 1000}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(result.frames, original.frames + kRate);
    const int full = Peak(original.samples, 0, kRate, 0);
    EXPECT_EQ(Peak(result.samples, 0, kRate, 0), 0);
    // The first 10 ms of the music are near silence, the middle of the fade about half level,
    // and after the fade the music is as it was.
    EXPECT_LT(Peak(result.samples, kRate, kRate + kRate / 100, 0), full / 50);
    EXPECT_NEAR(Peak(result.samples, kRate + kRate / 2 - 200, kRate + kRate / 2 + 200, 0), full / 2,
                full / 20);
    EXPECT_LE(MaxDifference(result.samples, 2 * kRate, original.samples, kRate, kRate), 1);
    EXPECT_EQ(rewrites_.size(), 2);
}

TEST_F(EffectsPassTest, FadeOutFadesFromFullLevelToSilence)
{
    const QString track = Tone(2.0);
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::FadeOut, 1000}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(result.frames, original.frames);
    const int full = Peak(original.samples, 0, kRate, 0);
    EXPECT_LE(MaxDifference(result.samples, 0, original.samples, 0, kRate), 1);
    EXPECT_GT(Peak(result.samples, kRate, kRate + kRate / 100, 0), full * 9 / 10);
    EXPECT_LT(Peak(result.samples, 2 * kRate - kRate / 100, 2 * kRate, 0), full / 50);
    EXPECT_LE(std::abs(int(result.samples.back())), 1);
    ASSERT_FALSE(reports_.empty());
    EXPECT_TRUE(std::all_of(reports_.begin(), reports_.end(),
                            [](const Report& r) { return r.name == "Fade Out"; }));
}

TEST_F(EffectsPassTest, FadeLongerThanTheTrackCoversTheTrack)
{
    const QString track = Tone(1.0);
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::FadeIn, 60000}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(result.frames, original.frames);
    const int full = Peak(original.samples, 0, kRate, 0);
    EXPECT_LT(Peak(result.samples, 0, kRate / 100, 0), full / 50);
    EXPECT_GT(Peak(result.samples, kRate - kRate / 100, kRate, 0), full * 9 / 10);
}

TEST_F(EffectsPassTest, ProgressCountsFiveStepsPerEffectAndNamesTheRunningOne)
{
    const QString track = Tone(1.0);
    ASSERT_EQ(Run(track, Table({{E::FadeIn, 200}, {E::FadeOut, 200}, {E::SilenceBegin, 200}})),
              QString());
    // Each group's merge step ends just before its rewrite.
    EXPECT_EQ(lastReportAtRewrite_, (std::vector<int>{33, 66, 100}));
    QStringList names;
    for (const Report& r : reports_)
        if (names.isEmpty() || names.back() != r.name) names << r.name;
    EXPECT_EQ(names, (QStringList{"Fade In", "Fade Out", "Silence"}));
    for (size_t i = 1; i < reports_.size(); ++i)
        EXPECT_GE(reports_[i].percent, reports_[i - 1].percent);
}

TEST_F(EffectsPassTest, WholeTrackGroupReportsAboveOneHundredAsOneHundred)
{
    const QString track = Tone(1.0);
    ASSERT_EQ(Run(track, Table({{E::Normalize, 90}, {E::Compress, 10}})), QString());
    ASSERT_FALSE(reports_.empty());
    EXPECT_TRUE(std::all_of(reports_.begin(), reports_.end(),
                            [](const Report& r) { return r.percent >= 0 && r.percent <= 100; }));
    EXPECT_EQ(reports_.back().percent, 100);
    EXPECT_EQ(reports_.back().name, QStringLiteral("Compressor"));
    EXPECT_EQ(reports_.front().name, QStringLiteral("Normalize"));
}

TEST_F(EffectsPassTest, VibratoRunsTheSecondChannelAtHalfATurn)
{
    // The same tone on both channels, so that only the phase can tell them apart.
    const QString track = Path("Same.wav");
    constexpr int64_t kFrames = kRate;
    ASSERT_TRUE(testsupport::WriteSignal(
        track, [](audio::TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); }, kRate, 2, kFrames,
        [](int64_t first, int64_t count) {
            std::vector<float> s;
            for (int64_t i = first; i < first + count; ++i) {
                const float v = float(0.4 * std::sin(2 * M_PI * 500.0 * double(i) / kRate));
                s.insert(s.end(), {v, v});
            }
            return s;
        }));
    const auto original = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(Run(track, Table({{E::Vibrato, 5}})), QString());
    const auto result = testsupport::DecodeWithFFmpeg(track, testsupport::Samples::Keep);
    ASSERT_EQ(result.frames, kFrames);

    std::vector<float> channel;
    for (int64_t i = 0; i < kFrames; ++i)
        channel.push_back(float(original.samples[size_t(i * 2)]) / 32768.0f);
    audio::TAudioTransform2 transform;
    std::vector<int16_t> expected(size_t(kFrames) * 2);
    for (int c = 0; c < 2; ++c) {
        audio::SampleArray array(channel, 1);
        ASSERT_TRUE(transform.Vibrato(array, 80.0f, 5.0f, c == 0 ? 0.0f : 180.0f));
        for (int64_t i = 0; i < kFrames; ++i)
            expected[size_t(i * 2 + c)] =
                int16_t(std::clamp(std::lround(array[size_t(i)] * 32768.0f), -32768L, 32767L));
    }
    EXPECT_LE(MaxDifference(result.samples, 0, expected, 0, kFrames), 2);
    int apart = 0;
    for (int64_t i = 0; i < kFrames; ++i)
        apart = std::max(
            apart, std::abs(result.samples[size_t(i * 2)] - result.samples[size_t(i * 2 + 1)]));
    EXPECT_GT(apart, 1000);
}

TEST_F(EffectsPassTest, WritesTheRipOutputFormat)
{
    struct Case
    {
        int position;
        const char* codec;
        int rate, channels;
    } cases[] = {
        {0, "pcm_s16le", 22050, 1},
        {1, "mp3", 44100, 2},
        {2, "vorbis", 44100, 2},
        {3, "wmav2", 0, 0}, // the profile decides
    };
    for (const Case& c : cases) {
        const QString track = Tone(1.0);
        EffectsOutput output = CdWav();
        output.FormatPosition = c.position;
        output.Settings.WavFreq = 22050;
        output.Settings.WavChannels = 1;
        // With a head effect first: only the last group's file is in the output format.
        ASSERT_EQ(Run(track, Table({{E::FadeIn, 100}, {E::Amplify, 120}}), output), QString())
            << c.position;
        const auto result = testsupport::DecodeWithFFmpeg(track);
        EXPECT_TRUE(result.clean) << c.position;
        EXPECT_EQ(result.codecName, c.codec) << c.position;
        if (c.rate) {
            EXPECT_EQ(result.rate, c.rate) << c.position;
            EXPECT_EQ(result.channels, c.channels) << c.position;
        }
        EXPECT_NEAR(double(result.frames) / result.rate, 1.0, 0.1) << c.position;
        EXPECT_EQ(Files(), QStringList{"Track 01.wav"});
    }
}

TEST_F(EffectsPassTest, FailingPassLeavesTheTrackAsItWasAndNoTemporaryFile)
{
    struct Case
    {
        const char* what;
        bool junk;           // the track is not audio
        int mp3Channels;     // 3: the MP3 writer refuses to start
        const char* abortAt; // stop when this effect starts
    } cases[] = {
        {"unreadable", true, 2, nullptr},
        {"failed write", false, 3, nullptr},
        {"abort in the first group", false, 2, "Fade In"},
        {"abort in the last group", false, 2, "Amplify"},
    };
    for (const Case& c : cases) {
        const QString track = Path("Track 01.wav");
        if (c.junk) {
            QFile file(track);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else {
            Tone(1.0);
        }
        const QByteArray before = Bytes(track);
        EffectsOutput output = CdWav();
        output.FormatPosition = 1;
        output.Settings.MP3Freq = kRate;
        output.Settings.MP3BitRate = 128;
        output.Settings.MP3Channels = c.mp3Channels;
        abort_.store(false);
        const QString stopAt = QString::fromLatin1(c.abortAt ? c.abortAt : "");
        abortWhen_ = [&](const QString& name) { return !stopAt.isEmpty() && name == stopAt; };
        const QString error = Run(
            track, Table({{E::FadeIn, 100}, {E::SilenceBegin, 100}, {E::Amplify, 120}}), output);
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(Bytes(track), before) << c.what;
        EXPECT_EQ(Files(), QStringList{"Track 01.wav"}) << c.what;
        QFile::remove(track);
    }
    abortWhen_ = {};
}

TEST_F(EffectsPassTest, MissingTrackIsAnError)
{
    EXPECT_FALSE(Run(Path("none.wav"), Table({{E::FadeIn, 100}})).isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

} // namespace
