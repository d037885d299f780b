#include "pavo/PavoInterface.h"
#include "support/Media.h"
#include "support/Pavo.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using com::Variant;

class PavoInformation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(registration_.Result(), 0);
        info_ = std::make_unique<com::DispatchClient>(QString::fromLatin1(pavo::kProgIdPAVOI),
                                                      pavo::kIidDPAVOIEvents,
                                                      QStringLiteral("not registered"));
        ASSERT_TRUE(info_->IsAvailable()) << info_->ErrorText().toStdString();
    }

    bool GetInformation(const QString& path)
    {
        return info_->Call(pavo::kDispGetInformation, {path}) == Variant(true);
    }

    struct Properties
    {
        Variant formatString, bitrate, sample, channels, codecName, duration;
        bool operator==(const Properties&) const = default;
    };
    Properties Read()
    {
        return {info_->Get(pavo::kDispFormatString), info_->Get(pavo::kDispBitrate),
                info_->Get(pavo::kDispSample),       info_->Get(pavo::kDispChannels),
                info_->Get(pavo::kDispCodecName),    info_->Get(pavo::kDispDuration)};
    }

    testsupport::TestRegistry registration_;
    QTemporaryDir dir_;
    std::unique_ptr<com::DispatchClient> info_;
};

TEST_F(PavoInformation, ReportsTheLastAudioStreamOfAFile)
{
    const QString path = dir_.filePath(QStringLiteral("two.mkv"));
    StreamSpec video;
    video.type = AVMEDIA_TYPE_VIDEO;
    video.codec = AV_CODEC_ID_MPEG4;
    StreamSpec first;
    StreamSpec second;
    second.codec = AV_CODEC_ID_FLAC;
    second.sampleRate = 22050;
    second.channels = 1;
    WriteMedia(path, {first, video, second}, 2.0);

    info_->Put(pavo::kDispFormatID, int32_t(11));
    ASSERT_TRUE(GetInformation(path));
    const Properties p = Read();
    EXPECT_EQ(p.formatString, Variant(QStringLiteral("flac")));
    EXPECT_EQ(p.sample, Variant(int32_t(22050)));
    EXPECT_EQ(p.channels, Variant(int32_t(1)));
    EXPECT_EQ(p.codecName, Variant(QStringLiteral("FLAC")));
    EXPECT_NEAR(p.duration.ToInt32().value_or(0), 2000, 50);
    EXPECT_EQ(info_->Get(pavo::kDispFormatID), Variant(int32_t(11)));

    const QString wav = dir_.filePath(QStringLiteral("one.wav"));
    WriteSineWav(wav, 48000, 2, 1.5);
    info_->Put(pavo::kDispFormatID, int32_t(0));
    ASSERT_TRUE(GetInformation(wav));
    const Properties q = Read();
    EXPECT_EQ(q.formatString, Variant(QStringLiteral("pcm_s16le")));
    EXPECT_EQ(q.bitrate, Variant(int32_t(48000 * 2 * 16)));
    EXPECT_EQ(q.sample, Variant(int32_t(48000)));
    EXPECT_EQ(q.codecName, Variant(QString()));
    EXPECT_EQ(q.duration, Variant(int32_t(1500)));
}

TEST_F(PavoInformation, CodecNameFollowsTheFormatNumberWhateverTheFileHolds)
{
    const QString wav = dir_.filePath(QStringLiteral("one.wav"));
    WriteSineWav(wav, 44100, 1, 0.2);
    struct Case
    {
        int32_t formatId;
        const char* name;
    };
    for (const Case& c : {Case{1, "AAC"}, Case{2, "AMR_NB"}, Case{3, "MP3"}, Case{4, "MP2"},
                          Case{5, "AC3"}, Case{11, "FLAC"}, Case{6, ""}, Case{-1, ""}}) {
        info_->Put(pavo::kDispFormatID, c.formatId);
        ASSERT_TRUE(GetInformation(wav));
        EXPECT_EQ(info_->Get(pavo::kDispCodecName), Variant(QString::fromLatin1(c.name)))
            << c.formatId;
    }
}

TEST_F(PavoInformation, AFailedCallWritesNothing)
{
    const QString wav = dir_.filePath(QStringLiteral("one.wav"));
    WriteSineWav(wav, 44100, 2, 0.5);
    info_->Put(pavo::kDispFormatID, int32_t(3));
    ASSERT_TRUE(GetInformation(wav));
    const Properties before = Read();

    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("plain words, not media\n");
    notes.close();
    const QString videoOnly = dir_.filePath(QStringLiteral("video.mkv"));
    StreamSpec video;
    video.type = AVMEDIA_TYPE_VIDEO;
    video.codec = AV_CODEC_ID_MPEG4;
    WriteMedia(videoOnly, {video}, 0.5);

    info_->Put(pavo::kDispFormatID, int32_t(11));
    for (const QString& path : {text, videoOnly, dir_.filePath(QStringLiteral("missing.mp3"))}) {
        EXPECT_FALSE(GetInformation(path)) << path.toStdString();
        EXPECT_EQ(Read(), before);
    }
}

TEST_F(PavoInformation, PropertiesAreWritableAndCheckTheirTypes)
{
    info_->Put(pavo::kDispFormatString, QStringLiteral("abc"));
    info_->Put(pavo::kDispSample, QStringLiteral("not a number"));
    info_->Put(pavo::kDispSample, int32_t(8000));
    EXPECT_EQ(info_->Get(pavo::kDispFormatString), Variant(QStringLiteral("abc")));
    EXPECT_EQ(info_->Get(pavo::kDispSample), Variant(int32_t(8000)));
    EXPECT_EQ(info_->Call(pavo::kDispGetInformation, {}), Variant());
}

} // namespace
