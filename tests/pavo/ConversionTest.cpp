#include "pavo/PavoInterface.h"
#include "platform/ThreadPriority.h"
#include "support/Media.h"
#include "support/Pavo.h"
#include "support/TestRegistry.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double kSourceSeconds = 1.0;

class PavoConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(registration_.Result(), 0);
        session_ = std::make_unique<ConversionSession>();
        ASSERT_TRUE(session_->Client().IsAvailable())
            << session_->Client().ErrorText().toStdString();
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

    QString Source(int rate = 44100, int channels = 2, double seconds = kSourceSeconds)
    {
        const QString path =
            Path(QStringLiteral("sine-%1-%2-%3.wav").arg(rate).arg(channels).arg(seconds));
        if (!QFileInfo::exists(path)) WriteSineWav(path, rate, channels, seconds);
        return path;
    }

    ConversionRequest Request(const QString& ext, int32_t id, const QString& input)
    {
        ConversionRequest request;
        request.formatString = ext;
        request.formatId = id;
        request.input = input;
        request.outputBase = Path(QStringLiteral("out%1").arg(++outputs_));
        return request;
    }

    static QString Output(const ConversionRequest& request)
    {
        return request.outputBase + request.formatString;
    }

    testsupport::TestRegistry registration_;
    QTemporaryDir dir_;
    std::unique_ptr<ConversionSession> session_;
    int outputs_ = 0;
};

// Copies the first `fraction` of the bytes of `source`, as a transfer cut short leaves them.
QString WritePrefix(const QString& source, const QString& target, double fraction)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return {};
    out.write(in.read(qint64(double(in.size()) * fraction)));
    return target;
}

// Bytes from a fixed seed, so that a failure repeats.
QByteArray Noise(qsizetype size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random() & 0xff);
    return bytes;
}

// Offset of the first audio frame of a FLAC file: after "fLaC" and every metadata block.
qsizetype FlacFramesStart(const QByteArray& flac)
{
    qsizetype at = 4;
    while (at + 4 <= flac.size()) {
        const auto header = reinterpret_cast<const uint8_t*>(flac.constData() + at);
        at += 4 + ((header[1] << 16) | (header[2] << 8) | header[3]);
        if (header[0] & 0x80) return at;
    }
    return -1;
}

void ExpectOrderlyProgress(const ConversionRecord& record, const QString& input)
{
    ASSERT_TRUE(record.ended);
    ASSERT_GE(record.process.size(), 2u);
    const double size = double(QFileInfo(input).size());
    double previous = 0;
    for (size_t i = 0; i + 1 < record.process.size(); ++i) {
        EXPECT_GE(record.process[i].first, previous);
        EXPECT_EQ(record.process[i].second, size);
        previous = record.process[i].first;
    }
    EXPECT_EQ(record.process.back(), std::make_pair(100.0, 100.0));
}

TEST_F(PavoConversion, EveryFormatNumberWritesItsCodecRateChannelsAndWholeDuration)
{
    struct Case
    {
        int32_t id;
        const char* ext;
        AVCodecID codec; // AV_CODEC_ID_NONE: the container's default
        int rate;
        int frame; // samples per codec frame, the allowed difference in length
    };
    // A raw AAC stream cannot mark the encoder's priming samples: they decode as one frame more.
    const Case cases[] = {
        {1, ".3g2", AV_CODEC_ID_AAC, 24000, 1024},   {2, ".3gp", AV_CODEC_ID_AAC, 24000, 1024},
        {3, ".aac", AV_CODEC_ID_AAC, 32000, 2048},   {4, ".mp3", AV_CODEC_ID_MP3, 32000, 1152},
        {5, ".mp2", AV_CODEC_ID_MP2, 32000, 1152},   {6, ".ac3", AV_CODEC_ID_AC3, 32000, 1536},
        {7, ".m4a", AV_CODEC_ID_AAC, 32000, 1024},   {8, ".wav", AV_CODEC_ID_PCM_S16LE, 32000, 1},
        {9, ".aiff", AV_CODEC_ID_NONE, 32000, 1},    {10, ".au", AV_CODEC_ID_NONE, 32000, 1},
        {11, ".flac", AV_CODEC_ID_NONE, 32000, 1},   {12, ".ogg", AV_CODEC_ID_NONE, 32000, 1},
        {13, ".wma", AV_CODEC_ID_NONE, 32000, 2048},
    };
    const QString source = Source();
    int converted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString ext = QString::fromLatin1(c.ext);
        if (!CanWrite(QStringLiteral("x") + ext, c.codec)) continue;
        ConversionRequest request = Request(ext, c.id, source);
        const ConversionRecord record = session_->Convert(request);
        ASSERT_TRUE(record.errors.empty()) << record.errors.front().toStdString();
        ExpectOrderlyProgress(record, source);
        EXPECT_EQ(record.returnValue, 1);

        const MediaFacts facts = Probe(Output(request));
        ASSERT_TRUE(facts.opened);
        const AVOutputFormat* container =
            av_guess_format(nullptr, QFile::encodeName(Output(request)).constData(), nullptr);
        const AVCodecID expected = c.codec != AV_CODEC_ID_NONE ? c.codec : container->audio_codec;
        EXPECT_EQ(facts.codec, QString::fromUtf8(avcodec_get_name(expected)));
        EXPECT_EQ(facts.sampleRate, c.rate);
        EXPECT_EQ(facts.channels, 2);
        EXPECT_TRUE(facts.decodedCleanly);
        // The FIFO tail and the encoder's delayed frames are written: no more than a frame lost.
        EXPECT_NEAR(facts.DecodedSeconds(), kSourceSeconds, double(c.frame) / c.rate);
        ++converted;
    }
    EXPECT_GE(converted, 11); // FFmpeg here writes at least everything but the optional codecs
}

TEST_F(PavoConversion, StoredValuesAboveOneThousandAreUsedOthersGiveTheDefaults)
{
    const QString source = Source();
    struct BitRateCase
    {
        int32_t requested;
        int64_t expected;
    };
    // AC-3 states its bit rate in every frame; 1001 reaches the encoder, which takes its lowest.
    for (const BitRateCase& c : {BitRateCase{0, 128000}, BitRateCase{1000, 128000},
                                 BitRateCase{1001, 32000}, BitRateCase{192000, 192000}}) {
        SCOPED_TRACE(c.requested);
        ConversionRequest request = Request(QStringLiteral(".ac3"), 6, source);
        request.bitRate = c.requested;
        ASSERT_TRUE(session_->Convert(request).ended);
        EXPECT_EQ(Probe(Output(request)).bitRate, c.expected);
    }
    struct RateCase
    {
        int32_t requested;
        int expected;
    };
    for (const RateCase& c : {RateCase{1000, 32000}, RateCase{1001, 1001}, RateCase{0, 32000},
                              RateCase{22050, 22050}}) {
        SCOPED_TRACE(c.requested);
        ConversionRequest request = Request(QStringLiteral(".wav"), 8, source);
        request.sampleRate = c.requested;
        ASSERT_TRUE(session_->Convert(request).ended);
        EXPECT_EQ(Probe(Output(request)).sampleRate, c.expected);
    }
    struct ChannelCase
    {
        int16_t requested;
        int expected;
    };
    for (const ChannelCase& c : {ChannelCase{0, 2}, ChannelCase{3, 2}, ChannelCase{-1, 2},
                                 ChannelCase{1, 1}, ChannelCase{2, 2}}) {
        SCOPED_TRACE(c.requested);
        ConversionRequest request = Request(QStringLiteral(".wav"), 8, Source(44100, 1));
        request.channels = c.requested;
        ASSERT_TRUE(session_->Convert(request).ended);
        EXPECT_EQ(Probe(Output(request)).channels, c.expected);
    }
}

TEST_F(PavoConversion, AnEncoderTakesTheNearestRateItSupports)
{
    struct Case
    {
        int32_t requested;
        int expected;
    };
    for (const Case& c : {Case{22050, 32000}, Case{46000, 44100}, Case{47100, 48000}}) {
        SCOPED_TRACE(c.requested);
        ConversionRequest request = Request(QStringLiteral(".ac3"), 6, Source());
        request.sampleRate = c.requested;
        const ConversionRecord record = session_->Convert(request);
        ASSERT_TRUE(record.ended);
        EXPECT_EQ(Probe(Output(request)).sampleRate, c.expected);
    }
}

TEST_F(PavoConversion, SameRateAndChannelsPassUnchangedOtherRatesAreResampledSmoothly)
{
    const QString source = Source();
    const MediaFacts original = Probe(source);
    for (const auto& [ext, id] : {std::pair{".wav", 8}, std::pair{".flac", 11}}) {
        SCOPED_TRACE(ext);
        ConversionRequest request = Request(QString::fromLatin1(ext), id, source);
        request.sampleRate = 44100;
        ASSERT_TRUE(session_->Convert(request).ended);
        EXPECT_EQ(Probe(Output(request)).samples, original.samples);
    }

    ConversionRequest request = Request(QStringLiteral(".wav"), 8, source);
    request.sampleRate = 32000;
    ASSERT_TRUE(session_->Convert(request).ended);
    const MediaFacts resampled = Probe(Output(request));
    EXPECT_EQ(resampled.sampleRate, 32000);
    EXPECT_NEAR(resampled.DecodedSeconds(), kSourceSeconds, 0.005);
    // A 1 kHz sine at half scale bends by at most 0.5 * (2 - 2 cos(2 pi / 32)) of full scale per
    // sample; a resampler restarted per block would leave steps far above that at block edges.
    const double bound = 0.5 * (2 - 2 * std::cos(2 * M_PI * 1000 / 32000)) * 32767 * 1.2 + 8;
    const auto& s = resampled.samples;
    const size_t margin = 2 * 320; // the filter's run-in and run-out, 10 ms each side
    double worst = 0;
    for (size_t i = margin; i + margin < s.size(); i += 2)
        worst = std::max(worst, std::abs(double(s[i + 2]) - 2 * s[i] + s[i - 2]));
    EXPECT_LT(worst, bound);
}

TEST_F(PavoConversion, AbortMidwayLeavesACompletePlayableFileAndReturnsZero)
{
    const QString source = Source(44100, 2, 30.0);
    ConversionRequest request = Request(QStringLiteral(".m4a"), 7, source);
    com::DispatchClient& client = session_->Client();
    const ConversionRecord record = session_->Convert(request, [&client](int count) {
        if (count == 20) client.Call(pavo::kDispAbortConvert);
    });
    ASSERT_TRUE(record.ended);
    EXPECT_TRUE(record.errors.empty());
    EXPECT_EQ(record.returnValue, 0);
    EXPECT_LT(record.process.size(), 40u);
    const MediaFacts facts = Probe(Output(request));
    ASSERT_TRUE(facts.opened);
    EXPECT_TRUE(facts.decodedCleanly);
    EXPECT_GT(facts.DecodedSeconds(), 0.1);
    EXPECT_LT(facts.DecodedSeconds(), 5.0);
    // The trailer (the index of an MP4 file) is there: the container knows its length.
    EXPECT_NEAR(facts.containerSeconds, facts.DecodedSeconds(), 0.05);
}

TEST_F(PavoConversion, FailuresRaiseOnlyErrorAndLeaveNoOutput)
{
    const QString videoOnly = Path(QStringLiteral("video.mkv"));
    StreamSpec video;
    video.type = AVMEDIA_TYPE_VIDEO;
    video.codec = AV_CODEC_ID_MPEG4;
    WriteMedia(videoOnly, {video}, 1.0);
    const QString text = Path(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a media file\n");
    notes.close();

    struct Case
    {
        const char* what;
        QString input;
        const char* ext;
        int32_t id;
    };
    const Case cases[] = {
        {"no audio stream", videoOnly, ".flac", 11},
        {"missing input", Path(QStringLiteral("missing.wav")), ".flac", 11},
        {"text input", text, ".flac", 11},
        {"format number 0", Source(), ".wav", 0},
        {"format number 14", Source(), ".wav", 14},
        {"no container for the name", Source(), ".nocontainer", 8},
        {"output folder missing", Source(), "/sub/x.wav", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionRequest request = Request(QString::fromLatin1(c.ext), c.id, c.input);
        const ConversionRecord record = session_->Convert(request);
        EXPECT_TRUE(record.process.empty());
        ASSERT_EQ(record.errors.size(), 1u);
        EXPECT_FALSE(record.errors.front().isEmpty());
        EXPECT_EQ(record.returnValue, -1); // no conversion of this control reached its end
        EXPECT_FALSE(QFileInfo::exists(Output(request)));
    }
}

TEST_F(PavoConversion, AVideoFileConvertsItsAudioAndCountsEveryPacket)
{
    const QString movie = Path(QStringLiteral("movie.mkv"));
    StreamSpec video;
    video.type = AVMEDIA_TYPE_VIDEO;
    video.codec = AV_CODEC_ID_MPEG4;
    StreamSpec audio;
    WriteMedia(movie, {video, audio}, 2.0);

    ConversionRequest request = Request(QStringLiteral(".flac"), 11, movie);
    const ConversionRecord record = session_->Convert(request);
    ExpectOrderlyProgress(record, movie);
    const auto lastPacket = record.process[record.process.size() - 2];
    EXPECT_EQ(lastPacket.first, double(TotalPacketBytes(movie)));
    const MediaFacts facts = Probe(Output(request));
    EXPECT_EQ(facts.codec, QStringLiteral("flac"));
    EXPECT_NEAR(facts.DecodedSeconds(), 2.0, 0.01);
}

TEST_F(PavoConversion, OnlyTheFirstOfSeveralAudioStreamsIsConverted)
{
    const QString twoStreams = Path(QStringLiteral("two.mkv"));
    StreamSpec first;
    StreamSpec second;
    second.sampleRate = 22050;
    second.channels = 1;
    second.frequency = 440;
    WriteMedia(twoStreams, {first, second}, 1.0);
    ConversionRequest request = Request(QStringLiteral(".wav"), 8, twoStreams);
    request.sampleRate = 44100;
    ASSERT_TRUE(session_->Convert(request).ended);
    EXPECT_EQ(Probe(Output(request)).samples, Probe(Source()).samples);
}

TEST_F(PavoConversion, TheOutputNameTakesTheFormatStringCurrentAtSetFileName)
{
    com::DispatchClient& client = session_->Client();
    const QString base = Path(QStringLiteral("named"));
    client.Call(pavo::kDispSetFormat, {QStringLiteral(".wav"), 8, 0, 0, int16_t(2)});
    client.Call(pavo::kDispSetFileName, {Source(), base});
    // The second SetFormat replaces all five values but not the name already formed.
    client.Call(pavo::kDispSetFormat, {QStringLiteral(".aiff"), 8, 0, 22050, int16_t(1)});
    ConversionRequest request; // only used to wait for the end
    request.formatString = QStringLiteral(".aiff");
    request.formatId = 8;
    request.sampleRate = 22050;
    request.channels = 1;
    request.input = Source();
    request.outputBase = base;
    const ConversionRecord record = session_->Convert(request);
    ASSERT_TRUE(record.ended);
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral(".wav")));
    const MediaFacts facts = Probe(base + QStringLiteral(".aiff"));
    EXPECT_EQ(facts.codec, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(facts.sampleRate, 22050);
    EXPECT_EQ(facts.channels, 1);
}

TEST_F(PavoConversion, PriorityNicesTheThreadAndNeitherItNorAnEarlyAbortChangesTheOutput)
{
    com::DispatchClient& client = session_->Client();
    EXPECT_EQ(client.Call(pavo::kDispSCodecID, {int32_t(77)}), com::Variant(true));
    const MediaFacts original = Probe(Source());
    errno = 0;
    const int ownNice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
    // Whether a raised nice value may be lowered again depends on privilege: ask a thread.
    int normalNice = 0;
    std::thread([&normalNice] {
        normalNice = platform::ApplyThreadPriority(platform::CurrentThreadId(),
                                                   platform::ThreadPriority::Normal);
    }).join();
    struct Case
    {
        int32_t priority;
        bool abortFirst;
        int nice; // of the conversion thread
    };
    for (const Case& c : {Case{0, false, ownNice}, Case{5, false, ownNice}, Case{1, false, 19},
                          Case{2, true, normalNice}}) {
        SCOPED_TRACE(c.priority);
        if (c.abortFirst) {
            EXPECT_EQ(client.Call(pavo::kDispAbortConvert), com::Variant(true));
        }
        ConversionRequest request = Request(QStringLiteral(".wav"), 8, Source());
        request.sampleRate = 44100;
        request.priority = c.priority;
        std::atomic<int> threadNice{-100};
        const ConversionRecord record = session_->Convert(request, [&threadNice](int count) {
            if (count == 1) threadNice = getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
        });
        ASSERT_TRUE(record.ended);
        EXPECT_EQ(record.returnValue, 1);
        EXPECT_EQ(threadNice.load(), c.nice);
        EXPECT_EQ(client.Get(pavo::kDispPriority), com::Variant(c.priority));
        EXPECT_EQ(Probe(Output(request)).samples, original.samples);
    }
}

TEST_F(PavoConversion, ACutShortSourceConvertsWhatSurvives)
{
    constexpr double kSeconds = 2.0;
    const QString wav = Source(44100, 2, kSeconds);
    ConversionRequest toFlac = Request(QStringLiteral(".flac"), 11, wav);
    toFlac.sampleRate = 44100;
    ASSERT_TRUE(session_->Convert(toFlac).ended);
    const QString sources[] = {WritePrefix(wav, Path(QStringLiteral("cut.wav")), 0.5),
                               WritePrefix(Output(toFlac), Path(QStringLiteral("cut.flac")), 0.5)};
    struct Case
    {
        int32_t id;
        const char* ext;
        int frame; // samples per codec frame, the allowed difference in length
    };
    // A raw AAC stream cannot mark the encoder's priming samples: they decode as one frame more.
    const Case cases[] = {
        {3, ".aac", 2048}, {7, ".m4a", 1024}, {11, ".flac", 1}, {6, ".ac3", 1536}};
    for (const QString& source : sources) {
        // What decodes before the first damaged packet is what survived the cut: a good part of
        // the sound, though not half of it for FLAC, whose header pads to several kilobytes.
        const double survived = Probe(source).DecodedSeconds();
        EXPECT_GT(survived, kSeconds / 4) << source.toStdString();
        EXPECT_LT(survived, kSeconds * 3 / 4) << source.toStdString();
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(source, c.ext).toStdString());
            ConversionRequest request = Request(QString::fromLatin1(c.ext), c.id, source);
            const ConversionRecord record = session_->Convert(request);
            ASSERT_TRUE(record.errors.empty()) << record.errors.front().toStdString();
            EXPECT_TRUE(record.ended);
            EXPECT_EQ(record.returnValue, 1);
            const MediaFacts facts = Probe(Output(request));
            EXPECT_TRUE(facts.decodedCleanly);
            ASSERT_GT(facts.sampleRate, 0);
            EXPECT_NEAR(facts.DecodedSeconds(), survived, double(c.frame) / facts.sampleRate);
        }
    }
}

TEST_F(PavoConversion, ASourceWithNothingDecodableFailsWithAReason)
{
    ConversionRequest toFlac = Request(QStringLiteral(".flac"), 11, Source());
    ASSERT_TRUE(session_->Convert(toFlac).ended);
    QFile flac(Output(toFlac));
    ASSERT_TRUE(flac.open(QIODevice::ReadOnly));
    const QByteArray whole = flac.readAll();
    const qsizetype framesStart = FlacFramesStart(whole);
    ASSERT_GT(framesStart, 0);

    QFile wav(Source());
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray wavBytes = wav.readAll();
    const qsizetype wavData = wavBytes.indexOf("data") + 8;
    ASSERT_GT(wavData, 8);

    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"noise.wav", Noise(65536, 1)},
        {"damaged.flac", whole.left(framesStart) + Noise(whole.size() - framesStart, 2)},
        {"cut-in-first-sample.wav", wavBytes.left(wavData + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString input = Path(QString::fromLatin1(c.what));
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        ConversionRequest request = Request(QStringLiteral(".m4a"), 7, input);
        const ConversionRecord record = session_->Convert(request);
        ASSERT_EQ(record.errors.size(), 1u);
        EXPECT_TRUE(record.errors.front().contains(input)) << record.errors.front().toStdString();
        EXPECT_FALSE(record.ended);
        EXPECT_FALSE(QFileInfo::exists(Output(request)));
    }
}

TEST_F(PavoConversion, DispatchCallsCheckTheirArguments)
{
    com::DispatchClient& client = session_->Client();
    EXPECT_EQ(client.Call(pavo::kDispSetFormat, {QStringLiteral(".wav")}), com::Variant());
    EXPECT_EQ(client.Call(pavo::kDispSetFileName, {1, 2}), com::Variant());
    EXPECT_EQ(client.Call(99), com::Variant());
    // Without a widget application the about box shows nothing and returns at once.
    EXPECT_EQ(client.Call(com::kDispIdAboutBox), com::Variant());
    EXPECT_EQ(client.Call(pavo::kDispSetFileName, {QStringLiteral("a"), QStringLiteral("b")}),
              com::Variant(true));
}

} // namespace
