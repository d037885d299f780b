#include "support/Decode.h"
#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2LameEnc.h"
#include "audio/codec/Mp3Header.h"
#include "audio/codec/VorbisEncoder.h"
#include "audio/codec/WmaEncoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audio::SampleArray;
using audio::TAudioFile2;
using testsupport::DecodeWithFFmpeg;
using testsupport::Sine;

namespace {

constexpr int kRate = 44100;

// Writes `seconds` of a 44100 Hz stereo tone through a writer already given its format.
void WriteTone(TAudioFile2& writer, const QString& path, int64_t frames)
{
    writer.CreateFile(path);
    ASSERT_EQ(writer.ErrorCode(), 0) << writer.ErrorText().toStdString();
    writer.SetInputFormat(kRate, 2);
    for (int64_t at = 0; at < frames; at += 2 * kRate)
        writer.WriteSamples(
            SampleArray(Sine(kRate, 2, std::min<int64_t>(2 * kRate, frames - at), at), 2));
    writer.CloseFile();
    ASSERT_EQ(writer.ErrorCode(), 0) << writer.ErrorText().toStdString();
}

audio::codec::Mp3Facts Mp3FactsOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.read(65536);
    const auto facts = audio::codec::ParseMp3Start(
        reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    return facts.value_or(audio::codec::Mp3Facts{});
}

class AudioFile2Write : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(AudioFile2Write, WavInTheFormatAskedForWithRightSizes)
{
    struct Case
    {
        int rate, channels, bits;
        const char* codec;
    };
    const Case cases[] = {
        {22050, 1, 8, "pcm_u8"}, {44100, 2, 16, "pcm_s16le"}, {8000, 2, 16, "pcm_s16le"}};
    const int64_t inputFrames = 3 * kRate + 123;
    for (const Case& c : cases) {
        TAudioFile2 writer;
        writer.SetWAVFormat(c.rate, c.channels, c.bits);
        WriteTone(writer, Path("out.wav"), inputFrames);
        const auto decoded = DecodeWithFFmpeg(Path("out.wav"));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.codec, c.codec);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.channels, c.channels);
        const int64_t expected = inputFrames * c.rate / kRate;
        EXPECT_NEAR(double(decoded.frames), double(expected), 2.0) << c.rate;
        const qint64 dataBytes = decoded.frames * c.channels * c.bits / 8;
        EXPECT_EQ(QFileInfo(Path("out.wav")).size(), 44 + dataBytes + (dataBytes & 1));
    }
}

TEST_F(AudioFile2Write, Mp3OfTenMinutesDecodesToTheInputLength)
{
    const int64_t frames = int64_t(600) * kRate;
    audio::TAudioFile2LameEnc lameEnc;
    lameEnc.SetConstantBitrate(true);
    lameEnc.SetEncoderQuality(5);
    TAudioFile2 writer;
    writer.SetMP3Format(kRate, 128, 2, lameEnc);
    WriteTone(writer, Path("long.mp3"), frames);
    const auto decoded = DecodeWithFFmpeg(Path("long.mp3"));
    EXPECT_EQ(decoded.codec, "mp3float");
    EXPECT_EQ(decoded.rate, kRate);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_LE(std::llabs(decoded.frames - frames), 1152);
    EXPECT_TRUE(Mp3FactsOf(Path("long.mp3")).HasLameTag);
    EXPECT_NEAR(double(QFileInfo(Path("long.mp3")).size()), 600.0 * 128000 / 8, 600.0 * 16000 / 8);
}

TEST_F(AudioFile2Write, Mp3VbrCarriesItsHeaderOnlyWhenAsked)
{
    for (const bool header : {true, false}) {
        audio::TAudioFile2LameEnc lameEnc;
        lameEnc.SetConstantBitrate(false);
        lameEnc.SetVBRMaxBitrate(192);
        lameEnc.SetWriteVBRHeader(header);
        lameEnc.SetVBRMode(0);
        lameEnc.SetVBRQuality(4);
        lameEnc.SetEncoderQuality(2);
        TAudioFile2 writer;
        writer.SetMP3Format(32000, 128, 1, lameEnc);
        WriteTone(writer, Path("vbr.mp3"), 5 * kRate);
        EXPECT_TRUE(writer.FormatText().contains("VBR")) << writer.FormatText().toStdString();
        const auto facts = Mp3FactsOf(Path("vbr.mp3"));
        EXPECT_EQ(facts.SampleRate, 32000);
        EXPECT_EQ(facts.Channels, 1);
        EXPECT_EQ(facts.IsVbr && facts.Frames > 0, header);
        const auto decoded = DecodeWithFFmpeg(Path("vbr.mp3"));
        EXPECT_EQ(decoded.rate, 32000);
        if (header) {
            EXPECT_LE(std::llabs(decoded.frames - 5 * 32000), 1152);
        }
    }
}

TEST_F(AudioFile2Write, OggVorbisAtTheAskedFormatAndQuality)
{
    qint64 previousSize = 0;
    for (const int quality : {99, 499, 999}) {
        TAudioFile2 writer;
        writer.SetOGGFormat(48000, 2, 128, 0, 0, quality);
        WriteTone(writer, Path("out.ogg"), 4 * kRate);
        const auto decoded = DecodeWithFFmpeg(Path("out.ogg"));
        EXPECT_EQ(decoded.codec, "vorbis");
        EXPECT_EQ(decoded.rate, 48000);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_NEAR(double(decoded.frames), 4.0 * 48000, 2.0);
        const qint64 size = QFileInfo(Path("out.ogg")).size();
        EXPECT_GT(size, previousSize) << quality;
        previousSize = size;
    }
    EXPECT_FLOAT_EQ(audio::codec::VorbisQuality(99), 0.0f);
    EXPECT_FLOAT_EQ(audio::codec::VorbisQuality(999), 1.0f);
}

TEST_F(AudioFile2Write, WmaForEveryProfile)
{
    const QStringList& texts = audio::codec::WmaProfileTexts();
    ASSERT_EQ(texts.size(), audio::codec::kWmaProfileCount);
    for (int profile = 1; profile <= 15; ++profile) {
        const auto expected = audio::codec::WmaProfileFor(profile);
        EXPECT_EQ(texts[profile - 1], texts[profile + 44]);
        TAudioFile2 writer;
        writer.SetWMAFormat(profile + 15);
        WriteTone(writer, Path("out.wma"), 2 * kRate);
        EXPECT_TRUE(writer.FormatText().contains(
            QStringLiteral("%1 kbps").arg(std::max(expected.BitRate, 24))))
            << writer.FormatText().toStdString();
        const auto decoded = DecodeWithFFmpeg(Path("out.wma"));
        EXPECT_EQ(decoded.codec, "wmav2") << profile;
        EXPECT_EQ(decoded.rate, expected.SampleRate) << profile;
        EXPECT_EQ(decoded.channels, expected.Channels) << profile;
        EXPECT_NEAR(double(decoded.frames), 2.0 * expected.SampleRate, 2048.0) << profile;
    }
}

TEST_F(AudioFile2Write, WmaKeepsTheTailOfTheSound)
{
    // The WMA encoder's frame at each profile rate: 512 samples at 8000 Hz, 2048 at 44100 Hz.
    struct Case
    {
        int profile;
        int64_t milliseconds;
        int frameSize;
    };
    const Case cases[] = {{1, 1300, 512}, {1, 58, 512}, {13, 1300, 2048}, {13, 58, 2048}};
    for (const Case& c : cases) {
        const auto profile = audio::codec::WmaProfileFor(c.profile);
        TAudioFile2 writer;
        writer.SetWMAFormat(c.profile);
        WriteTone(writer, Path("short.wma"), c.milliseconds * kRate / 1000);
        const int64_t input = c.milliseconds * profile.SampleRate / 1000;
        const auto decoded = DecodeWithFFmpeg(Path("short.wma"));
        ASSERT_TRUE(decoded.ok) << c.profile << " " << c.milliseconds;
        EXPECT_GE(decoded.frames, input) << c.profile << " " << c.milliseconds;
        EXPECT_LE(decoded.frames, input + c.frameSize) << c.profile << " " << c.milliseconds;
    }
}

TEST_F(AudioFile2Write, NewInputFormatBetweenArraysIsHonoured)
{
    TAudioFile2 writer;
    writer.SetWAVFormat(kRate, 2, 16);
    writer.CreateFile(Path("joined.wav"));
    writer.SetInputFormat(kRate, 2);
    writer.WriteSamples(SampleArray(Sine(kRate, 2, kRate), 2));
    writer.SetInputFormat(22050, 1);
    writer.WriteSamples(SampleArray(Sine(22050, 1, 22050), 1));
    writer.SetInputFormat(48000, 2);
    writer.WriteSamples(SampleArray(Sine(48000, 2, 48000), 2));
    writer.CloseFile();
    ASSERT_EQ(writer.ErrorCode(), 0);
    const auto decoded = DecodeWithFFmpeg(Path("joined.wav"));
    EXPECT_NEAR(double(decoded.frames), 3.0 * kRate, 4.0);

    // The mono part reaches both sides at full level.
    TAudioFile2 reader;
    reader.OpenFile(Path("joined.wav"));
    reader.Seek(kRate + kRate / 2);
    const SampleArray middle = reader.ReadSamples(1000);
    float peakLeft = 0, peakRight = 0;
    for (size_t i = 0; i + 1 < middle.SampleCount(); i += 2) {
        peakLeft = std::max(peakLeft, std::abs(middle[i]));
        peakRight = std::max(peakRight, std::abs(middle[i + 1]));
    }
    EXPECT_NEAR(peakLeft, 0.5f, 0.02f);
    EXPECT_NEAR(peakRight, 0.5f, 0.02f);
}

TEST_F(AudioFile2Write, FailedCreateSetsErrorAndLeavesNoFile)
{
    QFile existing(Path("keep.wav"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("precious");
    existing.close();

    struct Case
    {
        const char* what;
        std::function<void(TAudioFile2&)> choose;
        QString path;
        bool fileStays;
    };
    const Case cases[] = {
        {"missing folder", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 16); },
         Path("no/such/folder/x.wav"), false},
        {"12-bit WAV", [](TAudioFile2& w) { w.SetWAVFormat(kRate, 2, 12); }, Path("keep.wav"),
         true},
        {"profile 61", [](TAudioFile2& w) { w.SetWMAFormat(61); }, Path("keep.wav"), true},
        {"MP3 at 7 channels", [](TAudioFile2& w) { w.SetMP3Format(kRate, 128, 7); }, Path("x.mp3"),
         false},
        {"no format", [](TAudioFile2&) {}, Path("x.ogg"), false},
    };
    for (const Case& c : cases) {
        TAudioFile2 writer;
        c.choose(writer);
        writer.CreateFile(c.path);
        EXPECT_NE(writer.ErrorCode(), 0) << c.what;
        EXPECT_EQ(QFileInfo::exists(c.path), c.fileStays) << c.what;
        writer.WriteSamples(SampleArray(Sine(kRate, 2, 100), 2));
        writer.CloseFile();
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
}

TEST_F(AudioFile2Write, DiscardedOutputIsRemoved)
{
    TAudioFile2 writer;
    writer.SetOGGFormat(kRate, 2, 128, 0, 0, 599);
    writer.CreateFile(Path("gone.ogg"));
    writer.SetInputFormat(kRate, 2);
    writer.WriteSamples(SampleArray(Sine(kRate, 2, kRate), 2));
    writer.DiscardFile();
    EXPECT_FALSE(QFileInfo::exists(Path("gone.ogg")));
    writer.CloseFile();
}

} // namespace
