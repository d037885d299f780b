#include "support/Loudness.h"

#include "audio/AudioFile2.h"
#include "audio/ReplayGain.h"
#include "jobs/LoudnessScan.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

constexpr int kTimeoutMs = 60000;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LoudnessScanQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(testsupport::MakeWithLavfi(Path("a.flac"),
                                           "sine=frequency=500:sample_rate=44100:duration=8",
                                           {"-af", "volume=-10dB"}));
        QVERIFY(testsupport::MakeWithLavfi(
            Path("b.flac"),
            "anoisesrc=color=pink:sample_rate=44100:duration=4:amplitude=0.5:seed=7"));
        QFile junk(Path("junk.flac"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }

    // A file that cannot be read fails alone; the album and the tags come from the others.
    void albumTagsOverTheFilesThatWereMeasured()
    {
        const QString a = Path("a.flac"), b = Path("b.flac"), junk = Path("junk.flac");
        LoudnessScan scan;
        QSignalSpy finished(&scan, &LoudnessScan::Finished);
        QSignalSpy files(&scan, &LoudnessScan::FileFinished);
        QVERIFY(scan.Start({a, junk, b}, {true, true, 2}));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(files.size(), 3);
        const std::vector<LoudnessResult>& results = scan.Results();
        QCOMPARE(results[0].Outcome, JobOutcome::Done);
        QCOMPARE(results[1].Outcome, JobOutcome::Failed);
        QVERIFY(!results[1].Error.isEmpty());
        QCOMPARE(results[2].Outcome, JobOutcome::Done);
        QVERIFY(scan.Album());

        audio::LoudnessMeter together(44100, 1);
        for (const QString& path : {a, b}) {
            audio::TAudioFile2 file;
            file.OpenFile(path);
            for (audio::SampleArray s = file.ReadSamples(44100); !s.IsEmpty();
                 s = file.ReadSamples(44100))
                together.Add(s);
        }
        QVERIFY2(std::abs(scan.Album()->Lufs - together.Figures().IntegratedLufs) < 0.05,
                 qPrintable(QString("album %1, together %2, a %3, b %4")
                                .arg(scan.Album()->Lufs)
                                .arg(together.Figures().IntegratedLufs)
                                .arg(results[0].Figures.IntegratedLufs)
                                .arg(results[2].Figures.IntegratedLufs)));
        QCOMPARE(scan.Album()->Peak,
                 std::max(results[0].Figures.TruePeak, results[2].Figures.TruePeak));
        for (int index : {0, 2}) {
            const audio::ReplayGainInfo tags = audio::ReadReplayGainTags(results[index].Path);
            QVERIFY(tags.TrackGainDb && tags.AlbumGainDb && tags.AlbumPeak);
            QVERIFY(std::abs(*tags.TrackGainDb - results[index].TrackGainDb) < 0.006);
            QVERIFY(std::abs(*tags.AlbumGainDb - scan.Album()->GainDb) < 0.006);
        }
    }

    // A cancelled scan writes no tag and ends every file it had not finished Canceled.
    void cancelWritesNothing()
    {
        QVERIFY(testsupport::MakeWithLavfi(Path("c.flac"), "sine=duration=30"));
        QVERIFY(testsupport::MakeWithLavfi(Path("d.flac"), "sine=duration=30"));
        const QByteArray before = Bytes(Path("c.flac"));
        LoudnessScan scan;
        QSignalSpy finished(&scan, &LoudnessScan::Finished);
        connect(&scan, &LoudnessScan::FileProgress, &scan, &LoudnessScan::Cancel);
        QVERIFY(scan.Start({Path("c.flac"), Path("d.flac")}, {false, true, 1}));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        for (const LoudnessResult& result : scan.Results())
            QCOMPARE(result.Outcome, JobOutcome::Canceled);
        QCOMPARE(Bytes(Path("c.flac")), before);
        QCOMPARE(QDir(dir_.path()).entryList({"*_Tmp*"}, QDir::Files), QStringList());
    }

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(LoudnessScanQTest)
#include "LoudnessScanQTest.moc"
