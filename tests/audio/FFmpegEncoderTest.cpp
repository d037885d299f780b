// FLAC and Opus through FFmpeg: FLAC stores what it is given bit for bit at 16 and 24 bits at
// every compression level, Opus decodes to exactly the frames written, and a file that is not
// finished is removed.
#include "support/Decode.h"

#include "audio/AudioFile2.h"
#include "audio/codec/FFmpegEncoder.h"
#include "audio/codec/SampleConvert.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using audio::codec::CreateFlacEncoder;
using audio::codec::CreateOpusEncoder;
using audio::codec::FlacFormat;
using audio::codec::OpusFormat;

namespace {

// A sweep over the whole 16-bit range with a little noise, so no two frames are alike.
std::vector<int16_t> CdFrames(int64_t frames)
{
    std::vector<int16_t> samples;
    uint32_t noise = 12345;
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = std::sin(double(i) * (0.01 + 0.002 * c)) * 30000.0;
            samples.push_back(int16_t(std::lrint(tone) + int(noise >> 29) - 4));
        }
    samples[0] = -32768;
    samples[1] = 32767;
    return samples;
}

std::vector<float> ReadAllFloats(const QString& path, int* rate = nullptr)
{
    audio::TAudioFile2 reader;
    reader.OpenFile(path);
    if (rate) *rate = reader.SampleRate();
    std::vector<float> all;
    for (;;) {
        const audio::SampleArray block = reader.ReadSamples(65536);
        if (block.IsEmpty()) break;
        all.insert(all.end(), block.Data(), block.Data() + block.SampleCount());
    }
    return all;
}

TEST(FFmpegEncoder, FlacHoldsCdAudioBitForBitAtEveryLevel)
{
    QTemporaryDir dir;
    const std::vector<int16_t> samples = CdFrames(44100 * 2 + 777);
    for (const int level : {0, 5, 8, 12}) {
        for (const bool through16 : {true, false}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (through16 ? " 16" : " float"));
            const QString path = dir.filePath(QStringLiteral("cd%1.flac").arg(level));
            QString error;
            auto encoder = CreateFlacEncoder(path, FlacFormat{44100, 2, 16, level}, &error);
            ASSERT_TRUE(encoder) << error.toStdString();
            ASSERT_TRUE(encoder->Takes16());
            const size_t frames = samples.size() / 2;
            if (through16) {
                ASSERT_TRUE(encoder->Write16(samples.data(), frames));
            } else {
                std::vector<float> floats;
                for (int16_t s : samples)
                    floats.push_back(float(s) / 32768.0f);
                // Uneven blocks, so the encoder's own framing is what counts.
                ASSERT_TRUE(encoder->Write(floats.data(), 1000));
                ASSERT_TRUE(encoder->Write(floats.data() + 2000, frames - 1000));
            }
            ASSERT_TRUE(encoder->Finish()) << encoder->ErrorText().toStdString();
            const testsupport::Decoded decoded =
                testsupport::DecodeWithFFmpeg(path, testsupport::Samples::Keep);
            EXPECT_TRUE(decoded.clean);
            EXPECT_EQ(decoded.codecName, "flac");
            EXPECT_EQ(decoded.rate, 44100);
            EXPECT_EQ(decoded.channels, 2);
            EXPECT_EQ(decoded.samples, samples);
        }
    }
}

TEST(FFmpegEncoder, HigherFlacLevelsAreSmaller)
{
    QTemporaryDir dir;
    const std::vector<int16_t> samples = CdFrames(44100 * 3);
    qint64 sizes[2] = {};
    const int levels[2] = {0, 8};
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("l%1.flac").arg(levels[i]));
        QString error;
        auto encoder = CreateFlacEncoder(path, FlacFormat{44100, 2, 16, levels[i]}, &error);
        ASSERT_TRUE(encoder);
        ASSERT_TRUE(encoder->Write16(samples.data(), samples.size() / 2));
        ASSERT_TRUE(encoder->Finish());
        sizes[i] = QFile(path).size();
    }
    EXPECT_LT(sizes[1], sizes[0]);
}

TEST(FFmpegEncoder, FlacHolds24BitSamplesExactly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hi.flac"));
    std::vector<float> samples;
    for (int i = 0; i < 96000; ++i)
        samples.push_back(float((i * 7919) % 16777216 - 8388608) / 8388608.0f);
    QString error;
    auto encoder = CreateFlacEncoder(path, FlacFormat{96000, 1, 24, 5}, &error);
    ASSERT_TRUE(encoder) << error.toStdString();
    EXPECT_FALSE(encoder->Takes16());
    ASSERT_TRUE(encoder->Write(samples.data(), samples.size()));
    ASSERT_TRUE(encoder->Finish());
    int rate = 0;
    EXPECT_EQ(ReadAllFloats(path, &rate), samples);
    EXPECT_EQ(rate, 96000);
}

TEST(FFmpegEncoder, FlacRefusesOtherWidths)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(CreateFlacEncoder(dir.filePath("x.flac"), FlacFormat{44100, 2, 8, 5}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.flac")));
}

TEST(FFmpegEncoder, OpusDecodesToTheFramesWritten)
{
    QTemporaryDir dir;
    struct Case
    {
        int channels;
        int64_t frames;
        int bitRate;
    };
    // Whole 20 ms frames, a frame and a bit, less than the codec's delay.
    for (const Case c : {Case{2, 48000, 160}, Case{2, 48000 + 333, 96}, Case{1, 200, 64},
                         Case{2, 960 * 7 - 1, 256}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.frames);
        const QString path = dir.filePath(QStringLiteral("t%1.opus").arg(c.frames));
        QString error;
        auto encoder = CreateOpusEncoder(path, OpusFormat{c.channels, c.bitRate}, &error);
        ASSERT_TRUE(encoder) << error.toStdString();
        EXPECT_EQ(encoder->SampleRate(), 48000);
        std::vector<float> samples;
        for (int64_t i = 0; i < c.frames * c.channels; ++i)
            samples.push_back(0.5f * float(std::sin(double(i) * 0.03)));
        ASSERT_TRUE(encoder->Write(samples.data(), size_t(c.frames)));
        ASSERT_TRUE(encoder->Finish()) << encoder->ErrorText().toStdString();
        const testsupport::Decoded decoded = testsupport::DecodeWithFFmpeg(path);
        EXPECT_TRUE(decoded.clean);
        EXPECT_EQ(decoded.codecName, "opus");
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_EQ(decoded.frames, c.frames);
        EXPECT_EQ(ReadAllFloats(path).size(), size_t(c.frames * c.channels));
    }
}

TEST(FFmpegEncoder, OpusFromCdRateKeepsTheLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cd.opus"));
    audio::TAudioFile2 writer;
    writer.SetOpusFormat(2, 128);
    writer.CreateFile(path);
    ASSERT_EQ(writer.ErrorCode(), 0) << writer.ErrorText().toStdString();
    writer.SetInputFormat(44100, 2);
    std::vector<float> samples(size_t(44100 * 2 * 2), 0.25f);
    writer.WriteSamples(audio::SampleArray(std::move(samples), 2));
    writer.CloseFile();
    ASSERT_EQ(writer.ErrorCode(), 0) << writer.ErrorText().toStdString();
    const testsupport::Decoded decoded = testsupport::DecodeWithFFmpeg(path);
    EXPECT_NEAR(double(decoded.frames), 96000.0, 2.0);
}

TEST(FFmpegEncoder, UnfinishedFilesAreRemoved)
{
    QTemporaryDir dir;
    QString error;
    const QString flac = dir.filePath("a.flac");
    const QString opus = dir.filePath("a.opus");
    {
        auto a = CreateFlacEncoder(flac, FlacFormat{}, &error);
        auto b = CreateOpusEncoder(opus, OpusFormat{}, &error);
        ASSERT_TRUE(a && b);
        const std::vector<float> silence(9600 * 2, 0.0f);
        ASSERT_TRUE(a->Write(silence.data(), 9600));
        ASSERT_TRUE(b->Write(silence.data(), 9600));
        EXPECT_TRUE(QFile::exists(flac));
        EXPECT_TRUE(QFile::exists(opus));
    }
    EXPECT_FALSE(QFile::exists(flac));
    EXPECT_FALSE(QFile::exists(opus));
}

} // namespace
