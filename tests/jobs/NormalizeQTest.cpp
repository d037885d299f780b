#include "support/Decode.h"
#include "support/Loudness.h"
#include "support/TestRegistry.h"

#include "audio/ReplayGain.h"
#include "jobs/BatchRun.h"
#include "jobs/ConversionJob.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

constexpr int kTimeoutMs = 120000;
// The gain keeps the true peak at -1 dBTP, so no sample reaches beyond this.
const double kSampleLimit = std::pow(10.0, -1.0 / 20.0);

PublishedSettings Normalizing(double lufs, bool album = false)
{
    PublishedSettings settings;
    settings.ConvertSaveToAppointed = false;
    settings.ConvertAddNew = true;
    settings.Normalize = true;
    settings.NormalizeLufs = lufs;
    settings.NormalizeAlbum = album;
    settings.FLACFormat = {0, 44100, 2};
    return settings;
}

} // namespace

class NormalizeQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(registry_.Registered());
        QVERIFY(dir_.isValid());
        // Pink noise 25 dB apart: the quiet one needs a large gain, the loud one a cut.
        QVERIFY(testsupport::MakeWithLavfi(
            Source("quiet.wav"),
            "anoisesrc=color=pink:sample_rate=44100:duration=8:amplitude=0.05:seed=1",
            {"-ac", "2"}));
        QVERIFY(testsupport::MakeWithLavfi(
            Source("loud.wav"),
            "anoisesrc=color=pink:sample_rate=44100:duration=8:amplitude=0.9:seed=2",
            {"-ac", "2"}));
    }

    // Each file gets its own gain: both end at the target, through the components and the
    // control alike, and no sample rises above the limit.
    void tracksReachTheTarget_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("channels");
        QTest::newRow("WAV, components") << "WAV" << 2;
        // A mono target sounds 3 LU quieter than its stereo source: the gain is the target's.
        QTest::newRow("WAV, mono from stereo") << "WAV" << 1;
        QTest::newRow("FLAC, control") << "FLAC" << 2;
        QTest::newRow("FLAC, mono from stereo") << "FLAC" << 1;
    }

    void tracksReachTheTarget()
    {
        QFETCH(QString, format);
        QFETCH(int, channels);
        PublishedSettings settings = Normalizing(-16.0);
        settings.WavChannels = channels;
        settings.FLACFormat.Channels = channels;
        const std::vector<QString> targets = Convert(format, settings);
        QCOMPARE(targets.size(), size_t(2));
        for (const QString& target : targets) {
            const testsupport::FFmpegLoudness measured = testsupport::MeasureWithFFmpeg(target);
            QVERIFY(measured.ok);
            QVERIFY2(
                std::abs(measured.integratedLufs + 16.0) <= 0.2,
                qPrintable(QStringLiteral("%1: %2 LUFS").arg(target).arg(measured.integratedLufs)));
            QVERIFY(testsupport::LargestSample(target) <= kSampleLimit);
        }
        QCOMPARE(QDir(dir_.path()).entryList({"*_Tmp*"}, QDir::Files), QStringList());
    }

    // A target the true peak does not allow: the gain stops where the peak meets -1 dBTP.
    void theTruePeakLimitLowersTheGain()
    {
        const std::vector<QString> targets = Convert("WAV", Normalizing(-6.0));
        QCOMPARE(targets.size(), size_t(2));
        for (const QString& target : targets) {
            const audio::LoudnessFigures figures = testsupport::MeasureWithMeter(target);
            QVERIFY(figures.IntegratedLufs < -7.0);
            QVERIFY(std::abs(figures.TruePeakDbtp() + 1.0) < 0.15);
            QVERIFY(testsupport::LargestSample(target) <= kSampleLimit);
        }
    }

    // One gain for the run: the two keep their distance, and both carry the album's tags.
    void anAlbumGetsOneGainAndItsTags_data()
    {
        QTest::addColumn<int>("channels");
        QTest::newRow("stereo") << 2;
        QTest::newRow("mono targets of stereo sources") << 1;
    }

    void anAlbumGetsOneGainAndItsTags()
    {
        QFETCH(int, channels);
        const audio::LoudnessFigures quiet = testsupport::MeasureWithMeter(Source("quiet.wav"));
        const audio::LoudnessFigures loud = testsupport::MeasureWithMeter(Source("loud.wav"));
        PublishedSettings settings = Normalizing(-16.0, true);
        settings.WriteReplayGain = true;
        settings.WavChannels = channels;
        const std::vector<QString> targets = Convert("WAV", settings);
        QCOMPARE(targets.size(), size_t(2));
        const audio::LoudnessFigures quietOut = testsupport::MeasureWithMeter(targets[0]);
        const audio::LoudnessFigures loudOut = testsupport::MeasureWithMeter(targets[1]);
        QVERIFY(std::abs((loudOut.IntegratedLufs - quietOut.IntegratedLufs) -
                         (loud.IntegratedLufs - quiet.IntegratedLufs)) < 0.1);
        QVERIFY(std::abs(loudOut.IntegratedLufs + 16.0) < 0.3);
        const audio::ReplayGainInfo quietTags = audio::ReadReplayGainTags(targets[0]);
        const audio::ReplayGainInfo loudTags = audio::ReadReplayGainTags(targets[1]);
        QVERIFY(quietTags.TrackGainDb && loudTags.TrackGainDb && quietTags.AlbumGainDb);
        QVERIFY(std::abs(*quietTags.TrackGainDb - (-18.0 - quietOut.IntegratedLufs)) < 0.06);
        QVERIFY(std::abs(*loudTags.TrackGainDb - (-18.0 - loudOut.IntegratedLufs)) < 0.06);
        QCOMPARE(quietTags.AlbumGainDb, loudTags.AlbumGainDb);
        QVERIFY(std::abs(*loudTags.AlbumGainDb - (-2.0)) < 0.3);
        QCOMPARE(quietTags.AlbumPeak, loudTags.AlbumPeak);
    }

    // Without normalising, WriteReplayGain tags the target from the conversion's own measure.
    void conversionsTagTheirTargets_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("OGG, components") << "OGG";
        QTest::newRow("M4A, control") << "M4A";
    }

    void conversionsTagTheirTargets()
    {
        QFETCH(QString, format);
        PublishedSettings settings;
        settings.ConvertAddNew = true;
        settings.WriteReplayGain = true;
        const std::vector<QString> targets = Convert(format, settings);
        QCOMPARE(targets.size(), size_t(2));
        for (const QString& target : targets) {
            const audio::ReplayGainInfo tags = audio::ReadReplayGainTags(target);
            QVERIFY2(tags.TrackGainDb && tags.TrackPeak, qPrintable(target));
            QVERIFY(!tags.AlbumGainDb);
            const audio::LoudnessFigures figures = testsupport::MeasureWithMeter(target);
            QVERIFY(std::abs(*tags.TrackGainDb - (-18.0 - figures.IntegratedLufs)) < 0.3);
        }
    }

    // A cancel while the source is measured ends the job with nothing written.
    void cancelWhileMeasuringWritesNothing()
    {
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        ConversionJob job({Source("loud.wav"), "WAV"}, Normalizing(-16.0));
        QSignalSpy finished(&job, &ConversionJob::Finished);
        connect(&job, &ConversionJob::Progress, &job, &ConversionJob::Cancel);
        QVERIFY(job.Start());
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Canceled);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    }

private:
    QString Source(const QString& name) const { return dir_.filePath(name); }

    // Converts quiet.wav and loud.wav with a batch run; the targets of the jobs that were done.
    std::vector<QString> Convert(const QString& format, const PublishedSettings& settings)
    {
        BatchRun run;
        std::vector<QString> targets(2);
        QSignalSpy finished(&run, &BatchRun::Finished);
        connect(&run, &BatchRun::JobFinished,
                [&](int index, JobOutcome outcome, const QString& target, const QString& error) {
                    if (outcome == JobOutcome::Done)
                        targets[size_t(index)] = target;
                    else
                        qWarning() << error;
                });
        if (!run.Start({Source("quiet.wav"), Source("loud.wav")}, format, settings, 2)) return {};
        if (!finished.wait(kTimeoutMs)) return {};
        if (run.FailedCount() != 0) qWarning() << run.EndMessage();
        std::erase(targets, QString());
        return targets;
    }

    testsupport::TestRegistry registry_;
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(NormalizeQTest)
#include "NormalizeQTest.moc"
