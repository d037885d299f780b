#include "support/CdImage.h"
#include "support/Decode.h"
#include "support/Loudness.h"

#include "audio/ReplayGain.h"
#include "jobs/RipJob.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <mutex>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

using namespace testsupport;

namespace {

constexpr int kTimeoutMs = 120000;
// The gain keeps the true peak at -1 dBTP, so no sample reaches beyond this.
const double kSampleLimit = std::pow(10.0, -1.0 / 20.0);

} // namespace

// Rips of a disc with a quiet and a loud track, normalised per track or as an album, with and
// without effects, and tagged with their ReplayGain.
class RipLoudnessQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        ImageSpec spec;
        spec.AlbumTitle = "Album";
        spec.Tracks.push_back({150, false, 440, 0, "Quiet", {}, 0.25});
        spec.Tracks.push_back({150, false, 550, 0, "Loud", {}, 2.6});
        image_ = WriteCdImage(dir_->filePath("img"), spec);
        settings_ = PublishedSettings{};
        settings_.RipOutputPath = dir_->filePath("rip/");
        QDir().mkpath(settings_.RipOutputPath);
        settings_.RipOutputDefaultIndex = 8; // "<number>. <title>"
        settings_.RipOutputCustom = false;
        settings_.WavFreq = 44100;
        settings_.WavChannels = 2;
        settings_.WavSampleRate = 16;
        settings_.MP3Channels = 2;
    }

    void cleanup() { dir_.reset(); }

    void eachTrackReachesTheTargetWithinTheTruePeakLimit_data()
    {
        QTest::addColumn<RipFormat>("format");
        QTest::addColumn<bool>("effects");
        QTest::addColumn<double>("lufs");
        QTest::addColumn<bool>("limited");
        QTest::newRow("WAV at -16") << RipFormat::Wav << false << -16.0 << false;
        QTest::newRow("WAV at -23, after an effect that halves the level")
            << RipFormat::Wav << true << -23.0 << false;
        QTest::newRow("MP3 at -18") << RipFormat::Mp3 << false << -18.0 << false;
        QTest::newRow("FLAC at -16") << RipFormat::Flac << false << -16.0 << false;
        QTest::newRow("OPUS at -18, after an effect") << RipFormat::Opus << true << -18.0 << false;
        // A tone's peak is near its loudness: at -1 LUFS the true-peak limit holds both gains down.
        QTest::newRow("WAV at -1, held by the peaks") << RipFormat::Wav << false << -1.0 << true;
    }

    void eachTrackReachesTheTargetWithinTheTruePeakLimit()
    {
        QFETCH(RipFormat, format);
        QFETCH(bool, effects);
        QFETCH(double, lufs);
        QFETCH(bool, limited);
        settings_.Normalize = true;
        settings_.NormalizeLufs = lufs;
        RipRequest request = Request(format);
        request.Effects = effects;
        request.EffectChain.Effects[EffectTable::Amplify] = {true, 50};
        const std::vector<RipResult> results = Rip(request);
        QCOMPARE(int(results.size()), 2);
        QCOMPARE(
            FilesUnder(settings_.RipOutputPath),
            (QStringList{Name(1, format), Name(2, format), "Album.cue", "Album.log", "Album.m3u"}));
        for (const RipResult& result : results) {
            const audio::LoudnessFigures out = MeasureWithMeter(result.Path);
            const double peak = LargestSample(result.Path);
            QVERIFY(peak <= kSampleLimit + 1e-4);
            if (limited) {
                QVERIFY(out.IntegratedLufs < lufs - 0.5);
                QVERIFY2(peak > kSampleLimit * 0.97, qPrintable(QString::number(peak)));
            } else {
                // The gain is set on the sound before it is encoded; an MP3 of a track this short
                // comes out about 0.4 LU quieter from the encoder's padding alone (FFmpeg's
                // own libmp3lame does the same).
                const bool lossy = format == RipFormat::Mp3 || format == RipFormat::Opus;
                QVERIFY2(std::abs(out.IntegratedLufs - lufs) < (lossy ? 0.5 : 0.2),
                         qPrintable(QString::number(out.IntegratedLufs)));
            }
        }
        // The quiet track is raised and the loud one lowered, each by its own gain.
        QVERIFY(results[0].GainDb > 3);
        if (!limited) QVERIFY(results[1].GainDb < 0);
    }

    void anAlbumGetsOneGainAndKeepsTheDifferenceBetweenItsTracks_data()
    {
        QTest::addColumn<double>("lufs");
        QTest::addColumn<bool>("limited");
        QTest::newRow("at -18") << -18.0 << false;
        QTest::newRow("at -1, held by the loud track's peak") << -1.0 << true;
    }

    void anAlbumGetsOneGainAndKeepsTheDifferenceBetweenItsTracks()
    {
        QFETCH(double, lufs);
        QFETCH(bool, limited);
        settings_.Normalize = true;
        settings_.NormalizeLufs = lufs;
        settings_.NormalizeAlbum = true;
        std::vector<int> started;
        const std::vector<RipResult> results = Rip(Request(RipFormat::Wav), [&](RipJob& job) {
            connect(&job, &RipJob::TrackStarted, this, [&](int j) { started.push_back(j); });
        });
        QCOMPARE(int(results.size()), 2);
        QCOMPARE(started, (std::vector<int>{0, 1}));
        QCOMPARE(results[0].GainDb, results[1].GainDb);
        QFile log(settings_.RipOutputPath + "Album.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll())
                     .count(QStringLiteral("Gain:            %1 dB")
                                .arg(QString::number(results[0].GainDb, 'f', 2))),
                 2);
        const audio::LoudnessFigures quiet = MeasureWithMeter(results[0].Path);
        const audio::LoudnessFigures loud = MeasureWithMeter(results[1].Path);
        const audio::LoudnessFigures quietIn = Grabbed(0);
        const audio::LoudnessFigures loudIn = Grabbed(1);
        QVERIFY(std::abs((loud.IntegratedLufs - quiet.IntegratedLufs) -
                         (loudIn.IntegratedLufs - quietIn.IntegratedLufs)) < 0.2);
        QVERIFY(std::abs(quiet.IntegratedLufs - quietIn.IntegratedLufs - results[0].GainDb) < 0.2);
        const double loudPeak = LargestSample(results[1].Path);
        QVERIFY(loudPeak <= kSampleLimit + 1e-4);
        if (limited) {
            QVERIFY2(loudPeak > kSampleLimit * 0.97, qPrintable(QString::number(loudPeak)));
        } else {
            // The quiet blocks fall below the relative gate: the album sounds as its loud track.
            QVERIFY(std::abs(loud.IntegratedLufs - lufs) < 0.2);
        }
        QCOMPARE(FilesUnder(settings_.RipOutputPath),
                 (QStringList{Name(1, RipFormat::Wav), Name(2, RipFormat::Wav), "Album.cue",
                              "Album.log", "Album.m3u"}));
    }

    void cancellingAnAlbumBeforeItsEncodesLeavesNoFile()
    {
        settings_.Normalize = true;
        settings_.NormalizeAlbum = true;
        JobOutcome outcome = JobOutcome::Done;
        Rip(
            Request(RipFormat::Mp3),
            [&](RipJob& job) {
                connect(&job, &RipJob::Log, this, [&job](const QString& line) {
                    if (line.startsWith("Album gain")) job.Cancel();
                });
            },
            &outcome);
        QCOMPARE(outcome, JobOutcome::Canceled);
        QCOMPARE(FilesUnder(settings_.RipOutputPath), QStringList{});
    }

    void replayGainOfTracksAndAlbumIsWrittenBesideTheOtherTags_data()
    {
        QTest::addColumn<RipFormat>("format");
        QTest::addColumn<bool>("normalize");
        QTest::newRow("WAV") << RipFormat::Wav << false;
        QTest::newRow("MP3") << RipFormat::Mp3 << false;
        QTest::newRow("OGG, normalised to -16") << RipFormat::Ogg << true;
        QTest::newRow("FLAC") << RipFormat::Flac << false;
        QTest::newRow("OPUS, normalised to -16") << RipFormat::Opus << true;
    }

    void replayGainOfTracksAndAlbumIsWrittenBesideTheOtherTags()
    {
        QFETCH(RipFormat, format);
        QFETCH(bool, normalize);
        settings_.WriteReplayGain = true;
        settings_.Normalize = normalize;
        settings_.NormalizeLufs = -16;
        // What lies in the output folder while the tracks are grabbed (on the worker's thread).
        std::mutex seenMutex;
        QStringList seen;
        const std::vector<RipResult> results = Rip(Request(format), [&](RipJob& job) {
            job.SetBlockHook([&](int, int) {
                const QStringList files = FilesUnder(settings_.RipOutputPath);
                const std::lock_guard lock(seenMutex);
                seen += files;
            });
        });
        QCOMPARE(int(results.size()), 2);
        // A normalised track is grabbed to a WAV first, as its gain needs the whole track; the
        // ReplayGain alone is measured as the grab writes the final file.
        const bool scratchWav = std::any_of(seen.begin(), seen.end(),
                                            [](const QString& f) { return f.endsWith(".wav"); });
        QVERIFY(!seen.isEmpty());
        QCOMPARE(scratchWav, normalize || format == RipFormat::Wav);
        std::vector<audio::ReplayGainInfo> read;
        double loudest = 0;
        for (const RipResult& result : results) {
            const audio::ReplayGainInfo info = audio::ReadReplayGainTags(result.Path);
            // Opus keeps its gains as R128 tags, which hold no peak.
            const bool peaks = format != RipFormat::Opus;
            QVERIFY(info.TrackGainDb && info.AlbumGainDb);
            QCOMPARE(bool(info.TrackPeak && info.AlbumPeak), peaks);
            const audio::LoudnessFigures out = MeasureWithMeter(result.Path);
            QVERIFY2(std::abs(*info.TrackGainDb - (-18 - out.IntegratedLufs)) <
                         (format == RipFormat::Mp3 || format == RipFormat::Opus ? 0.5 : 0.2),
                     qPrintable(QString::number(*info.TrackGainDb)));
            if (normalize) QVERIFY(std::abs(*info.TrackGainDb - -2.0) < 0.3);
            if (peaks) loudest = std::max(loudest, *info.TrackPeak);
            read.push_back(info);
            TagLib::FileRef file(QFile::encodeName(result.Path).constData());
            QVERIFY(!file.isNull());
            QCOMPARE(file.file()->properties()["ALBUM"].toString().to8Bit(true),
                     std::string("Album"));
        }
        // One album, gated over both tracks: between the tracks' gains, the larger peak.
        QCOMPARE(*read[0].AlbumGainDb, *read[1].AlbumGainDb);
        if (format != RipFormat::Opus) {
            QCOMPARE(*read[0].AlbumPeak, *read[1].AlbumPeak);
            QVERIFY(std::abs(*read[0].AlbumPeak - loudest) < 1e-5);
        }
        if (normalize) {
            QVERIFY(std::abs(*read[0].AlbumGainDb - -2.0) < 0.3);
        } else {
            // The quiet track's blocks fall below the album's relative gate, which a mean of the
            // two loudnesses would not show.
            QVERIFY(*read[0].TrackGainDb > *read[0].AlbumGainDb + 10);
            QVERIFY(std::abs(*read[1].TrackGainDb - *read[0].AlbumGainDb) < 0.1);
        }
    }

private:
    RipRequest Request(RipFormat format) const
    {
        RipRequest request;
        request.Device = image_.Cue;
        request.Format = format;
        request.Tracks = {{0, 0, 0, "Album", "Artist", "Quiet"},
                          {0, 1, 1, "Album", "Artist", "Loud"}};
        return request;
    }

    static QString Name(int number, RipFormat format)
    {
        static const char* extensions[] = {"", "wav", "mp3", "ogg", "wma", "flac", "opus"};
        return QStringLiteral("0%1.%2.%3")
            .arg(number)
            .arg(number == 1 ? "Quiet" : "Loud")
            .arg(extensions[int(format)]);
    }

    // The loudness of a track as the disc holds it, from a plain WAV rip.
    audio::LoudnessFigures Grabbed(int track)
    {
        PublishedSettings plain = settings_;
        plain.Normalize = false;
        plain.RipOutputPath = dir_->filePath("plain/");
        QDir().mkpath(plain.RipOutputPath);
        RipRequest request = Request(RipFormat::Wav);
        request.Tracks = {request.Tracks[size_t(track)]};
        RipJob job(request, plain);
        QSignalSpy finished(&job, &RipJob::Finished);
        if (!job.Start() || !finished.wait(kTimeoutMs) || job.Results().empty()) return {};
        return MeasureWithMeter(job.Results().front().Path);
    }

    std::vector<RipResult> Rip(const RipRequest& request,
                               const std::function<void(RipJob&)>& hook = {},
                               JobOutcome* outcome = nullptr)
    {
        RipJob job(request, settings_);
        if (hook) hook(job);
        QSignalSpy finished(&job, &RipJob::Finished);
        if (!job.Start()) {
            qWarning() << job.ErrorText();
            return {};
        }
        if (!finished.wait(kTimeoutMs)) return {};
        if (outcome)
            *outcome = job.Outcome();
        else if (job.Outcome() != JobOutcome::Done)
            qWarning() << job.ErrorText();
        return job.Results();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    CdImage image_;
    PublishedSettings settings_;
};

QTEST_GUILESS_MAIN(RipLoudnessQTest)
#include "RipLoudnessQTest.moc"
