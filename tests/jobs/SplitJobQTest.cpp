#include "support/Decode.h"
#include "support/Media.h"
#include "support/Tone.h"

#include "jobs/SplitJob.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRate = 44100;
constexpr int kTimeoutMs = 60000;

std::vector<SplitPoint> Points(std::initializer_list<SplitPoint> points)
{
    return std::vector<SplitPoint>(points);
}

// The 30-second points every run below starts from, with the use flags given.
std::vector<SplitPoint> ThirtySeconds(bool use0, bool use1, bool use2)
{
    return Points({{0, use0}, {10000, use1}, {20000, use2}, {30000, true}});
}

struct ProgressEvent
{
    int piece, row, percent;
    bool operator==(const ProgressEvent&) const = default;
};

} // namespace

class SplitJobQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup() { dir_.reset(); }

    void usedSectionsGiveTheirPiecesWithProgressInTheirRows_data()
    {
        QTest::addColumn<bool>("use1");
        QTest::addColumn<QList<qint64>>("seconds");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("all used") << true << QList<qint64>{10, 10, 10} << QList<int>{0, 1, 2};
        QTest::newRow("section 1 unused") << false << QList<qint64>{20, 10} << QList<int>{0, 2};
    }

    void usedSectionsGiveTheirPiecesWithProgressInTheirRows()
    {
        QFETCH(bool, use1);
        QFETCH(QList<qint64>, seconds);
        QFETCH(QList<int>, rows);
        const QString source = Tone("Track.wav", 30);
        SplitJob job({source, ThirtySeconds(true, use1, true)}, PublishedSettings{});
        QList<int> doneRows;
        connect(&job, &SplitJob::StatusChanged, this, [&](int row, const QString& text) {
            if (text == SplitJob::kDone) doneRows << row;
        });
        QCOMPARE(Run(job), JobOutcome::Done);
        QCOMPARE(doneRows, rows);
        QCOMPARE(job.Written().size(), seconds.size());
        for (int k = 0; k < seconds.size(); ++k) {
            const QString piece = Path(QStringLiteral("Track-Splitted%1.wav").arg(k));
            QCOMPARE(job.Written().at(k), piece);
            QCOMPARE(testsupport::DecodeWithFFmpeg(piece).frames, seconds.at(k) * kRate);
        }
        QVERIFY(!QFileInfo::exists(Path("Track-Splitted3.wav")));
        QCOMPARE(QDir(dir_->path()).entryList({"*_Tmp*"}, QDir::Files), QStringList());
    }

    void messagesFollowTheBlocksOfEachPiece()
    {
        // 5000 ms: two full blocks of 88200 frames and a remainder; 10000 ms: five full blocks.
        const QString source = Tone("Track.wav", 15);
        SplitJob job({source, Points({{0, true}, {5000, true}, {15000, true}})},
                     PublishedSettings{});
        QList<ProgressEvent> events;
        connect(&job, &SplitJob::PieceProgress, this, [&](int piece, int row, int percent) {
            events << ProgressEvent{piece, row, percent};
        });
        QCOMPARE(Run(job), JobOutcome::Done);
        const QList<ProgressEvent> expected{{0, 0, 0},  {0, 0, 40}, {0, 0, 100},
                                            {1, 1, 0},  {1, 1, 20}, {1, 1, 40},
                                            {1, 1, 60}, {1, 1, 80}, {1, 1, 100}};
        QCOMPARE(events, expected);
    }

    void unusedStartAndNoUsedSection()
    {
        const QString source = Tone("Track.wav", 30);
        SplitJob skipFirst({source, ThirtySeconds(false, true, true)}, PublishedSettings{});
        QCOMPARE(Run(skipFirst), JobOutcome::Done);
        QCOMPARE(skipFirst.Written(),
                 QStringList({Path("Track-Splitted0.wav"), Path("Track-Splitted1.wav")}));
        QCOMPARE(testsupport::DecodeWithFFmpeg(Path("Track-Splitted0.wav")).frames, 10 * kRate);

        QDir(dir_->path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_->path()));
        const QString again = Tone("Track.wav", 30);
        SplitJob none({again, ThirtySeconds(false, false, false)}, PublishedSettings{});
        QCOMPARE(Run(none), JobOutcome::Done);
        QVERIFY(none.Written().isEmpty());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({"Track.wav"}));
    }

    void noSplitPointStartsNothing()
    {
        SplitJob job({Tone("Track.wav", 1), Points({{0, true}, {1000, true}})},
                     PublishedSettings{});
        QVERIFY(!job.Start());
        QVERIFY(!job.Running());
    }

    void takenNamesGetNewAndOverwriteReplaces()
    {
        const QString source = Tone("Track.wav", 30);
        for (const char* name : {"Track-Splitted0.wav", "Track-Splitted0 New.wav"}) {
            QFile file(Path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("taken");
        }
        PublishedSettings settings;
        settings.SplitAddNew = true;
        SplitJob addNew({source, ThirtySeconds(true, true, true)}, settings);
        QCOMPARE(Run(addNew), JobOutcome::Done);
        QCOMPARE(addNew.Written().first(), Path("Track-Splitted0 New New.wav"));
        QCOMPARE(addNew.Written().at(1), Path("Track-Splitted1.wav"));

        settings.SplitAddNew = false;
        SplitJob overwrite({source, ThirtySeconds(true, true, true)}, settings);
        QCOMPARE(Run(overwrite), JobOutcome::Done);
        QCOMPARE(overwrite.Written().first(), Path("Track-Splitted0.wav"));
        QCOMPARE(testsupport::DecodeWithFFmpeg(Path("Track-Splitted0.wav")).frames, 10 * kRate);
    }

    void appointedFolderAndOtherFormatsGiveWav()
    {
        QVERIFY(QDir(dir_->path()).mkdir("out"));
        const QString source = Path("Song.flac");
        QVERIFY(QFile::rename(Tone("Song.wav", 4), source));
        PublishedSettings settings;
        settings.SplitSaveToAppointed = true;
        settings.SplitOutputPath = Path("out");
        SplitJob job({source, Points({{0, true}, {1500, true}, {4000, true}})}, settings);
        QCOMPARE(Run(job), JobOutcome::Done);
        QCOMPARE(job.Written(),
                 QStringList({Path("out/Song-Splitted0.wav"), Path("out/Song-Splitted1.wav")}));
        QCOMPARE(testsupport::DecodeWithFFmpeg(job.Written().at(1)).frames, qint64(2.5 * kRate));
    }

    void mp3PiecesAreCutOnSamplePositions()
    {
        const QString source = Path("Track.mp3");
        QVERIFY(testsupport::MakeTone(
            source, [](audio::TAudioFile2& w) { w.SetMP3Format(kRate, 128, 2); }, 6 * kRate));
        SplitJob job({source, Points({{0, true}, {2000, true}, {6000, true}})},
                     PublishedSettings{});
        QCOMPARE(Run(job), JobOutcome::Done);
        QCOMPARE(job.Written().size(), 2);
        for (int k = 0; k < 2; ++k) {
            const testsupport::Decoded piece = testsupport::DecodeWithFFmpeg(job.Written().at(k));
            QVERIFY(piece.ok);
            QCOMPARE(piece.codecName, std::string("mp3"));
            // Within one MP3 frame of padding of the cut length.
            QVERIFY2(std::abs(piece.frames - (k == 0 ? 2 : 4) * kRate) <= 1152,
                     qPrintable(QString::number(piece.frames)));
        }
    }

    void cancelDuringPieceTwoOfFour_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("removed") << false;
        QTest::newRow("kept as far as it got") << true;
    }

    void cancelDuringPieceTwoOfFour()
    {
        QFETCH(bool, keep);
        const QString source = Tone("Track.wav", 40);
        SplitJob job(
            {source,
             Points({{0, true}, {10000, true}, {20000, true}, {30000, true}, {40000, true}}), keep},
            PublishedSettings{});
        // Piece 2 waits before its second block until its first report has been seen here.
        QSemaphore reported;
        job.SetBlockHook([&](int piece, qint64 block) {
            if (piece == 2 && block == 2) reported.acquire();
        });
        QStringList statuses;
        connect(&job, &SplitJob::StatusChanged, this, [&](int row, const QString& text) {
            if (row == 2) statuses << text;
        });
        connect(&job, &SplitJob::PieceProgress, this, [&](int piece, int, int) {
            if (piece != 2) return;
            job.Cancel();
            reported.release();
        });
        QCOMPARE(Run(job), JobOutcome::Canceled);
        QCOMPARE(statuses, QStringList({"Splitting: 0 % done", "Canceled"}));
        for (int k = 0; k < 2; ++k)
            QCOMPARE(
                testsupport::DecodeWithFFmpeg(Path(QStringLiteral("Track-Splitted%1.wav").arg(k)))
                    .frames,
                10 * kRate);
        // One block of two seconds was written before the cancel was seen.
        const QString partial = Path("Track-Splitted2.wav");
        QCOMPARE(QFileInfo::exists(partial), keep);
        if (keep) QCOMPARE(testsupport::DecodeWithFFmpeg(partial).frames, 2 * kRate);
        QVERIFY(!QFileInfo::exists(Path("Track-Splitted3.wav")));
        QCOMPARE(QDir(dir_->path()).entryList({"*_Tmp*"}, QDir::Files), QStringList());
    }

    void wavPiecesJoinToTheSourceExactly()
    {
        // Cuts off the 44.1-frame grid of the milliseconds, so rounding would show as a gap.
        const QString source = Path("Track.wav");
        QVERIFY(testsupport::WriteWavTone(source, kRate, 2, 7 * kRate));
        SplitJob job(
            {source, Points({{0, true}, {1001, true}, {2003, true}, {4999, true}, {7000, true}})},
            PublishedSettings{});
        QCOMPARE(Run(job), JobOutcome::Done);
        std::vector<int16_t> joined;
        for (const QString& piece : job.Written()) {
            const testsupport::Decoded d =
                testsupport::DecodeWithFFmpeg(piece, testsupport::Samples::Keep);
            joined.insert(joined.end(), d.samples.begin(), d.samples.end());
        }
        const testsupport::Decoded whole =
            testsupport::DecodeWithFFmpeg(source, testsupport::Samples::Keep);
        QCOMPARE(joined.size(), whole.samples.size());
        QVERIFY(joined == whole.samples);
    }

    void sourceOfAnotherFormatGivesWavPieces()
    {
        const QString source = Path("Track.flac");
        WriteMedia(source, {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, kRate, 2}}, 30.0);
        SplitJob job({source, ThirtySeconds(true, true, false)}, PublishedSettings{});
        QCOMPARE(Run(job), JobOutcome::Done);
        QCOMPARE(job.Written(),
                 QStringList({Path("Track-Splitted0.wav"), Path("Track-Splitted1.wav")}));
        const int64_t seconds[] = {10, 20};
        for (int k = 0; k < 2; ++k) {
            const testsupport::Decoded d = testsupport::DecodeWithFFmpeg(job.Written().at(k));
            QVERIFY(d.clean);
            QCOMPARE(d.codecName, std::string("pcm_s16le"));
            QCOMPARE(d.frames, seconds[k] * kRate);
        }
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    QString Tone(const QString& name, int seconds)
    {
        const QString path = Path(name);
        if (!testsupport::WriteWavTone(path, kRate, 2, qint64(seconds) * kRate)) return {};
        return path;
    }

    JobOutcome Run(SplitJob& job)
    {
        QSignalSpy finished(&job, &SplitJob::Finished);
        if (!job.Start()) return JobOutcome::Failed;
        if (!finished.wait(kTimeoutMs)) return JobOutcome::Failed;
        return job.Outcome();
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_GUILESS_MAIN(SplitJobQTest)
#include "SplitJobQTest.moc"
