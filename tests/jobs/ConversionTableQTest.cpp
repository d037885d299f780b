// Every output format against the same sources: 5.1 at -3 and -21 dBFS per channel, mono and
// stereo. No output clips, lossless outputs hold identical samples whatever engine writes them,
// lossy ones agree with them in level to within their codec; tags and the cover reach every
// format that holds them; "Same as source" keeps a 96 kHz 24-bit source bit for bit.
#include "support/Decode.h"
#include "support/FFmpegTags.h"
#include "support/TestRegistry.h"
#include "support/Tone.h"

#include "audio/AudioFile2.h"
#include "audio/TrackTags.h"
#include "audio/codec/FFmpegEncoder.h"
#include "jobs/ControlSession.h"
#include "jobs/ConversionJob.h"
#include "jobs/OutputFormats.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr int kTimeoutMs = 60000;
const QStringList kLossless = {"WAV", "FLAC", "AIFF", "AU"};

double FromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// A 16-bit PCM WAV of interleaved samples.
bool WritePcmWav(const QString& path, int channels, const std::vector<int32_t>& samples)
{
    QByteArray data;
    for (const int32_t sample : samples)
        testsupport::PutLittleEndian(data, uint32_t(sample), 2);
    return testsupport::WriteRawWav(path, 1, kRate, 16, channels, data);
}

// One second of a 1 kHz sine in phase on every channel, each at its own level in dBFS.
std::vector<int32_t> Sine(const std::vector<double>& levelsDb)
{
    std::vector<int32_t> samples;
    for (int i = 0; i < kRate; ++i)
        for (const double db : levelsDb)
            samples.push_back(int32_t(
                std::lrint(FromDb(db) * 32767.0 * std::sin(2.0 * M_PI * 1000.0 * i / kRate))));
    return samples;
}

PublishedSettings Settings()
{
    PublishedSettings s;
    s.WavFreq = kRate;
    s.WavChannels = 2;
    s.WavSampleRate = 16;
    s.MP3Freq = kRate;
    s.MP3Channels = 2;
    s.MP3BitRate = 192;
    s.OggFreq = kRate;
    s.OggChannels = 2;
    s.WmaFormat = 15;
    for (EncoderFormat* lossy :
         {&s.AACFormat, &s.M4AFormat, &s.AC3Format, &s.Format3G2, &s.Format3GP})
        *lossy = {192000, kRate, 2};
    for (EncoderFormat* lossless : {&s.FLACFormat, &s.AIFFFormat, &s.AUFormat})
        *lossless = {0, kRate, 2};
    s.OpusBitRate = 160;
    s.ConvertSaveToAppointed = false;
    s.ConvertAddNew = true;
    return s;
}

// Root mean square of one channel over the middle half, in dBFS of a full-scale sine.
double RmsDb(const testsupport::Decoded& decoded, int channel)
{
    const int64_t frames = decoded.frames;
    double sum = 0.0;
    int64_t count = 0;
    for (int64_t f = frames / 4; f < frames * 3 / 4; ++f, ++count) {
        const double v = decoded.samples[size_t(f * decoded.channels + channel)] / 32768.0;
        sum += v * v;
    }
    return 20.0 * std::log10(std::sqrt(sum / std::max<int64_t>(count, 1)) * std::sqrt(2.0));
}

int64_t Clipped(const testsupport::Decoded& decoded)
{
    return std::count_if(decoded.samples.begin(), decoded.samples.end(),
                         [](int16_t v) { return v == 32767 || v == -32768; });
}

} // namespace

class ConversionTableQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(registry_.Registered()); }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void everyFormatMixesByOneRuleWithoutClipping_data()
    {
        QTest::addColumn<std::vector<double>>("levels");
        QTest::addColumn<double>("expectedDb"); // of each output channel
        const double m3 = -3.0;
        QTest::newRow("5.1 at -3 dBFS") << std::vector<double>(6, m3) << m3;
        QTest::newRow("5.1 at -21 dBFS") << std::vector<double>(6, -21.0) << -21.0;
        QTest::newRow("mono") << std::vector<double>{m3} << m3;
        QTest::newRow("stereo") << std::vector<double>{m3, -9.0} << 0.0;
    }

    void everyFormatMixesByOneRuleWithoutClipping()
    {
        QFETCH(std::vector<double>, levels);
        QFETCH(double, expectedDb);
        const int channels = int(levels.size());
        const std::vector<int32_t> source = Sine(levels);
        const QString sourcePath = Path("source.wav");
        QVERIFY(WritePcmWav(sourcePath, channels, source));

        std::optional<testsupport::Decoded> reference;
        for (const OutputFormat& format : OutputFormats()) {
            const QString name = format.Name;
            const QString target = Convert(sourcePath, name, Settings());
            QVERIFY2(!target.isEmpty(), qPrintable(name));
            const testsupport::Decoded decoded =
                testsupport::DecodeWithFFmpeg(target, testsupport::Samples::Keep);
            // Opus keeps a mono source mono; the lists of the others say stereo.
            const int wanted = name == QLatin1String("OPUS") && channels == 1 ? 1 : 2;
            QVERIFY2(decoded.ok && decoded.channels == wanted, qPrintable(name));
            QVERIFY2(Clipped(decoded) == 0, qPrintable(name));
            if (kLossless.contains(name)) {
                if (!reference) reference = decoded;
                // Whichever engine writes it, a lossless target holds the same samples.
                QVERIFY2(decoded.samples == reference->samples, qPrintable(name));
                if (channels == 1)
                    for (int64_t f = 0; f < decoded.frames; ++f)
                        for (int c = 0; c < 2; ++c)
                            QCOMPARE(int32_t(decoded.samples[size_t(f * 2 + c)]),
                                     source[size_t(f)]);
            }
        }
        QVERIFY(reference);
        for (int c = 0; c < 2; ++c) {
            const double want = channels == 2 ? levels[size_t(c)] : expectedDb;
            QVERIFY2(std::abs(RmsDb(*reference, c) - want) < 0.05,
                     qPrintable(QString::number(RmsDb(*reference, c))));
        }
        // Lossy targets: the same levels to within their codec.
        for (const OutputFormat& format : OutputFormats()) {
            const QString name = format.Name;
            if (kLossless.contains(name)) continue;
            const testsupport::Decoded decoded = testsupport::DecodeWithFFmpeg(
                Path("source") + format.Extension(), testsupport::Samples::Keep);
            for (int c = 0; c < decoded.channels; ++c)
                QVERIFY2(std::abs(RmsDb(decoded, c) - RmsDb(*reference, c)) < 1.0,
                         qPrintable(QStringLiteral("%1 channel %2: %3 dB against %4 dB")
                                        .arg(name)
                                        .arg(c)
                                        .arg(RmsDb(decoded, c))
                                        .arg(RmsDb(*reference, c))));
        }
    }

    void tagsAndCoverReachEveryFormatThatHoldsThem()
    {
        const QString source = Path("tagged.wav");
        QVERIFY(WritePcmWav(source, 2, Sine({-6.0, -6.0})));
        audio::TrackTags tags;
        tags.Title = QString::fromUtf8("Ünïcødé 標題");
        tags.Artist = QStringLiteral("Artist");
        tags.Album = QStringLiteral("Album");
        tags.AlbumArtist = QStringLiteral("Album Artist");
        tags.Track = 7;
        tags.TrackTotal = 12;
        tags.Disc = 1;
        tags.DiscTotal = 2;
        tags.Cover = {testsupport::TinyPng(), QStringLiteral("image/png")};
        QString error;
        QVERIFY2(audio::WriteTrackTags(source, tags, &error), qPrintable(error));
        // ADTS AAC, AU and AC-3 hold no tags; every other format holds them all.
        const QStringList untagged = {"AAC", "AU", "AC3"};
        for (const OutputFormat& format : OutputFormats()) {
            const QString name = format.Name;
            const QString target = Convert(source, name, Settings(), true);
            QVERIFY2(!target.isEmpty(), qPrintable(name));
            if (untagged.contains(name)) continue;
            const audio::TrackTags back = audio::ReadTrackTags(target);
            QVERIFY2(back.Title == tags.Title, qPrintable(name + ": " + back.Title));
            QVERIFY2(back.AlbumArtist == tags.AlbumArtist, qPrintable(name));
            QVERIFY2(back.Track == 7 && back.TrackTotal == 12, qPrintable(name));
            QVERIFY2(back.Disc == 1 && back.DiscTotal == 2, qPrintable(name));
            QVERIFY2(back.Cover.Data == tags.Cover.Data, qPrintable(name));
            const testsupport::FFmpegTags seen = testsupport::ReadTagsWithFFmpeg(target);
            QVERIFY2(seen.Field("title") == tags.Title, qPrintable(name));
            QVERIFY2(seen.picture == tags.Cover.Data, qPrintable(name));
        }
    }

    void opusKeepsTheLengthAtItsOwnRate()
    {
        const QString source = Path("long.wav");
        QVERIFY(WritePcmWav(source, 2, Sine({-6.0, -6.0})));
        const QString target = Convert(source, "OPUS", Settings());
        QVERIFY(!target.isEmpty());
        const testsupport::Decoded decoded = testsupport::DecodeWithFFmpeg(target);
        QCOMPARE(decoded.codecName, std::string("opus"));
        QCOMPARE(decoded.rate, audio::codec::kOpusSampleRate);
        // One second of source, to within one 20 ms frame.
        QVERIFY2(std::llabs(decoded.frames - 48000) <= 960,
                 qPrintable(QString::number(decoded.frames)));
    }

    void sameAsSourceKeepsAHighResolutionSourceBitForBit()
    {
        // 96 kHz 24-bit mono, every value different from its neighbours.
        std::vector<float> samples;
        for (int i = 0; i < 96000; ++i)
            samples.push_back(float((int64_t(i) * 104729) % 8388608 - 4194304) / 8388608.0f);
        const QString source = Path("hires.flac");
        {
            QString error;
            auto encoder = audio::codec::CreateFlacEncoder(
                source, audio::codec::FlacFormat{96000, 1, 24, 5}, &error);
            QVERIFY2(encoder, qPrintable(error));
            QVERIFY(encoder->Write(samples.data(), samples.size()));
            QVERIFY(encoder->Finish());
        }
        PublishedSettings settings = Settings();
        settings.FLACFormat = {};
        settings.AIFFFormat = {};
        settings.WavFreq = 0;
        settings.WavChannels = 0;
        settings.WavSampleRate = 0;
        for (const char* format : {"FLAC", "WAV", "AIFF"}) {
            const QString target = Convert(source, format, settings);
            QVERIFY2(!target.isEmpty(), format);
            audio::TAudioFile2 reader;
            reader.OpenFile(target);
            QCOMPARE(reader.SampleRate(), 96000);
            QCOMPARE(reader.Channels(), 1);
            QCOMPARE(reader.FileBitsPerSample(), 24);
            std::vector<float> back;
            for (;;) {
                const audio::SampleArray block = reader.ReadSamples(65536);
                if (block.IsEmpty()) break;
                back.insert(back.end(), block.Data(), block.Data() + block.SampleCount());
            }
            QVERIFY2(back == samples, format);
        }
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    // The target of a finished conversion, empty when it did not end Done.
    QString Convert(const QString& source, const QString& format, const PublishedSettings& settings,
                    bool copyTags = false)
    {
        ConversionRequest request{source, format, copyTags};
        ConversionJob job(request, settings, &session_);
        QSignalSpy finished(&job, &ConversionJob::Finished);
        if (!job.Start()) {
            qWarning("%s: %s", qPrintable(format), qPrintable(job.ErrorText()));
            return {};
        }
        if (!finished.wait(kTimeoutMs) || job.Outcome() != JobOutcome::Done) {
            qWarning("%s: %s", qPrintable(format), qPrintable(job.ErrorText()));
            return {};
        }
        return job.Target();
    }

    testsupport::TestRegistry registry_;
    ControlSession session_;
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ConversionTableQTest)
#include "ConversionTableQTest.moc"
