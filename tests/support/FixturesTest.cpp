#include "support/Decode.h"
#include "support/Junk.h"
#include "support/TestRegistry.h"
#include "support/Tone.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using testsupport::DecodeWithFFmpeg;

constexpr char kVariable[] = "VIREO_COMPONENT_REGISTRY";

TEST(WriteWavTone, DecodesAtItsRateChannelsBitsAndLength)
{
    struct Case
    {
        int rate;
        int channels;
        int64_t frames;
        int bits;
        const char* codec;
    };
    const QTemporaryDir dir;
    for (const Case& c : {Case{8000, 1, 8001, 8, "pcm_u8"}, Case{22050, 2, 30000, 16, "pcm_s16le"},
                          Case{44100, 2, 77, 16, "pcm_s16le"}}) {
        SCOPED_TRACE(c.frames);
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(c.frames));
        ASSERT_TRUE(testsupport::WriteWavTone(path, c.rate, c.channels, c.frames, c.bits));
        const testsupport::Decoded decoded = DecodeWithFFmpeg(path);
        EXPECT_TRUE(decoded.ok);
        EXPECT_TRUE(decoded.clean);
        EXPECT_EQ(decoded.audioStreams, 1);
        EXPECT_EQ(decoded.codec, c.codec);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_EQ(decoded.frames, c.frames);
        EXPECT_TRUE(decoded.samples.empty());
    }
}

TEST(DecodeWithFFmpeg, KeptSamplesAreTheSineWritten)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    constexpr int kRate = 8000;
    ASSERT_TRUE(testsupport::WriteWavTone(path, kRate, 2, 3 * kRate));
    const testsupport::Decoded decoded = DecodeWithFFmpeg(path, testsupport::Samples::Keep);
    const std::vector<float> sine = testsupport::Sine(kRate, 2, 3 * kRate);
    ASSERT_EQ(decoded.samples.size(), sine.size());
    for (size_t i = 0; i < sine.size(); ++i)
        ASSERT_NEAR(decoded.samples[i], sine[i] * 32768, 1) << i;
}

TEST(DecodeWithFFmpeg, AnOtherFormatGivesItsDecoderAndStreamCodec)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(testsupport::MakeTone(
        path, [](audio::TAudioFile2& w) { w.SetMP3Format(44100, 128, 2); }, 44100));
    const testsupport::Decoded decoded = DecodeWithFFmpeg(path);
    EXPECT_EQ(decoded.codec, "mp3float");
    EXPECT_EQ(decoded.codecName, "mp3");
    EXPECT_GE(decoded.frames, 44100);
}

TEST(WriteJunk, WritesExactlyTheBytesAskedAndDecodesAsNothing)
{
    const QTemporaryDir dir;
    for (const qint64 bytes : {qint64(1), qint64(32), qint64(5000)}) {
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(bytes));
        ASSERT_TRUE(testsupport::WriteJunk(path, bytes));
        EXPECT_EQ(QFileInfo(path).size(), bytes);
        const testsupport::Decoded decoded = DecodeWithFFmpeg(path);
        EXPECT_FALSE(decoded.ok) << bytes;
        EXPECT_EQ(decoded.frames, 0) << bytes;
    }
}

TEST(TestRegistry, NamesItsOwnFileWhileItLivesAndRestoresTheVariable)
{
    qputenv(kVariable, "before");
    QString path;
    {
        const testsupport::TestRegistry registry(testsupport::TestRegistry::Pavo::Leave);
        path = registry.RegistryPath();
        EXPECT_EQ(qEnvironmentVariable(kVariable), path);
        EXPECT_EQ(registry.Result(), -1);
        EXPECT_FALSE(registry.Registered());
    }
    EXPECT_EQ(qgetenv(kVariable), QByteArray("before"));
    qunsetenv(kVariable);
    {
        const testsupport::TestRegistry registry;
        EXPECT_EQ(registry.Result(), 0);
        EXPECT_TRUE(registry.Registered());
        EXPECT_TRUE(QFileInfo::exists(registry.RegistryPath()));
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
