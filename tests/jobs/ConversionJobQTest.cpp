#include "support/Decode.h"
#include "support/TestRegistry.h"
#include "support/Tone.h"

#include "jobs/BatchRun.h"
#include "jobs/ControlSession.h"
#include "jobs/ConversionJob.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRate = 22050;
constexpr int kTimeoutMs = 60000;

// Settings that write small, quick files: 8-bit mono WAV at 8000 Hz.
PublishedSettings SmallWav()
{
    PublishedSettings s;
    s.WavFreq = 8000;
    s.WavChannels = 1;
    s.WavSampleRate = 8;
    s.ConvertSaveToAppointed = false;
    s.ConvertAddNew = true;
    return s;
}

} // namespace

class ConversionJobQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(registry_.Registered()); }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void componentJobReportsRisingProgressThenOneEnd()
    {
        const QString source = Tone("song.wav", 5);
        ConversionJob job({source, "MP3"}, SmallWav());
        QSignalSpy progress(&job, &ConversionJob::Progress);
        QSignalSpy finished(&job, &ConversionJob::Finished);
        QSignalSpy status(&job, &ConversionJob::StatusText);
        QVERIFY(job.Start());
        QCOMPARE(job.Target(), Path("song.mp3"));
        QVERIFY(finished.wait(kTimeoutMs));
        Drain();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Done);
        QVERIFY(progress.size() >= 2);
        for (qsizetype i = 1; i < progress.size(); ++i)
            QVERIFY(progress.at(i).at(0).toInt() >= progress.at(i - 1).at(0).toInt());
        QCOMPARE(progress.last().at(0).toInt(), 100);
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("Done"));
        QVERIFY(std::llabs(testsupport::DecodeWithFFmpeg(job.Target()).frames - 5 * 44100) < 2000);
        QVERIFY(QFileInfo::exists(source));
    }

    // Every way a job can end, and what it leaves on disk: the target, the old file under the
    // target's name, and the source.
    void endsLeaveTheRightFiles_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("sameAsSource");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("deleteSource");
        QTest::newRow("new target, deleting the source") << false << false << false << true;
        QTest::newRow("new target, cancelled: source kept") << false << false << true << true;
        QTest::newRow("overwritten target") << true << false << false << false;
        QTest::newRow("overwrite cancelled: old target kept") << true << false << true << false;
        QTest::newRow("source replaced") << true << true << false << true;
        QTest::newRow("source replace cancelled: source kept") << true << true << true << true;
    }

    void endsLeaveTheRightFiles()
    {
        QFETCH(bool, overwrite);
        QFETCH(bool, sameAsSource);
        QFETCH(bool, cancel);
        QFETCH(bool, deleteSource);
        const QString source = Tone("in.wav", 20);
        const QString target = sameAsSource ? source : Path("in.ogg");
        const QString format = sameAsSource ? QStringLiteral("WAV") : QStringLiteral("OGG");
        if (overwrite && !sameAsSource) Write(target, "old contents");
        const QByteArray sourceBytes = Read(source);
        const QByteArray oldTarget = Read(target);
        PublishedSettings settings = SmallWav();
        settings.ConvertAddNew = !overwrite;

        ConversionJob job({source, format, false, deleteSource}, settings);
        QSignalSpy finished(&job, &ConversionJob::Finished);
        QVERIFY(job.Start());
        // Cancelled before the event loop runs: waiting for a progress report first races a
        // worker that may finish a short file before the report is delivered.
        if (cancel) job.Cancel();
        QCOMPARE(job.Target(), target);
        QVERIFY(finished.wait(kTimeoutMs));
        const auto outcome = finished.at(0).at(0).value<JobOutcome>();
        QCOMPARE(outcome, cancel ? JobOutcome::Canceled : JobOutcome::Done);
        // No scratch file stays beside the target.
        QCOMPARE(QDir(dir_->path()).entryList({"*_Tmp*"}, QDir::Files), QStringList());
        if (cancel) {
            QCOMPARE(Read(source), sourceBytes);
            QCOMPARE(QFileInfo::exists(target), overwrite);
            if (overwrite) QCOMPARE(Read(target), oldTarget);
            return;
        }
        const auto decoded = testsupport::DecodeWithFFmpeg(target);
        QCOMPARE(decoded.codec, std::string(sameAsSource ? "pcm_u8" : "vorbis"));
        QCOMPARE(QFileInfo::exists(source), sameAsSource || !deleteSource);
    }

    void jobsThatCannotStartSayWhyAndWriteNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("withSession");
        QTest::addColumn<QString>("reason");
        struct Case
        {
            const char* row;
            const char* source;
            const char* format;
            bool withSession;
            const char* reason;
        };
        const Case cases[] = {
            {"not an output format", "song.wav", "MP2", true, "MP2 is not an output format"},
            {"lower-case name", "song.wav", "mp3", true, "not an output format"},
            {"missing source", "missing.wav", "MP3", true, "no such file"},
            {"not audio", "junk.wav", "MP3", true, "is not an audio file that can be read"},
            {"not audio, control", "junk.wav", "FLAC", true, "is not an audio file"},
            {"a folder", "folder.wav", "OGG", true, "is a folder"},
            {"empty", "empty.wav", "AAC", true, "is empty"},
            {"control without a session", "song.wav", "FLAC", false, "not available"},
        };
        for (const Case& c : cases)
            QTest::newRow(c.row) << QString(c.source) << QString(c.format) << c.withSession
                                 << QString(c.reason);
    }

    void jobsThatCannotStartSayWhyAndWriteNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(bool, withSession);
        QFETCH(QString, reason);
        Tone("song.wav", 1);
        Write(Path("junk.wav"), "this is not a sound file");
        Write(Path("empty.wav"), "");
        QDir(dir_->path()).mkdir("folder.wav");
        const QStringList before = QDir(dir_->path()).entryList(QDir::Files);
        ControlSession session;
        ConversionJob job({Path(source), format}, SmallWav(), withSession ? &session : nullptr);
        QSignalSpy finished(&job, &ConversionJob::Finished);
        // What only opening the files finds, a component job finds on its worker: it starts and
        // then ends Failed, once.
        const bool opensOnItsWorker = reason.startsWith("is not an audio file that can be read");
        QCOMPARE(job.Start(), opensOnItsWorker);
        if (opensOnItsWorker) {
            QVERIFY(finished.wait(kTimeoutMs));
            QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Failed);
            QCOMPARE(job.Outcome(), JobOutcome::Failed);
        }
        QVERIFY2(job.ErrorText().contains(reason), qPrintable(job.ErrorText()));
        Drain();
        QCOMPARE(finished.size(), opensOnItsWorker ? 1 : 0);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), before);
    }

    void controlJobOnASessionWritesTheFormat()
    {
        const QString source = Tone("song.wav", 3);
        ControlSession session;
        PublishedSettings settings = SmallWav();
        settings.FLACFormat = {0, 44100, 2};
        ConversionJob job({source, "FLAC"}, settings, &session);
        QSignalSpy finished(&job, &ConversionJob::Finished);
        QVERIFY(job.Start());
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Done);
        const auto decoded = testsupport::DecodeWithFFmpeg(Path("song.flac"));
        QCOMPARE(decoded.codec, std::string("flac"));
        QVERIFY(std::llabs(decoded.frames - 3 * 44100) < 2000);
    }

    void aJobDestroyedWhileRunningRemovesItsPartialTarget()
    {
        const QString source = Tone("long.wav", 120);
        {
            ConversionJob job({source, "MP3"}, SmallWav());
            QSignalSpy progress(&job, &ConversionJob::Progress);
            QVERIFY(job.Start());
            QVERIFY(progress.wait(kTimeoutMs));
        }
        QVERIFY(!QFileInfo::exists(Path("long.mp3")));
        QVERIFY(QFileInfo::exists(source));
    }

    void aRunDestroyedWhileItsControlsConvertLeavesNothing()
    {
        const QStringList sources{Tone("a.wav", 120), Tone("b.wav", 120)};
        {
            BatchRun run;
            QSignalSpy progress(&run, &BatchRun::JobProgress);
            QVERIFY(run.Start(sources, "FLAC", SmallWav(), 2));
            QVERIFY(progress.wait(kTimeoutMs));
        }
        Drain();
        QCOMPARE(QDir(dir_->path()).entryList({"*.flac"}, QDir::Files), QStringList());
    }

    void batchGoesOnAfterAFailureAndCountsIt()
    {
        const QStringList sources{Tone("a.wav", 1), Path("missing.wav"), Tone("c.wav", 1)};
        BatchRun run;
        QList<int> started;
        QList<QPair<int, JobOutcome>> ended;
        connect(&run, &BatchRun::JobStarted, this, [&](int index) { started << index; });
        connect(&run, &BatchRun::JobFinished, this,
                [&](int index, JobOutcome outcome) { ended << qMakePair(index, outcome); });
        QSignalSpy finished(&run, &BatchRun::Finished);
        QVERIFY(run.Start(sources, "WAV", SmallWav()));
        QVERIFY(!run.Start(sources, "WAV", SmallWav()));
        QVERIFY(finished.wait(kTimeoutMs));
        Drain();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(started, QList<int>({0, 2}));
        QCOMPARE(ended,
                 (QList<QPair<int, JobOutcome>>{
                     {0, JobOutcome::Done}, {1, JobOutcome::Failed}, {2, JobOutcome::Done}}));
        QCOMPARE(run.FailedCount(), 1);
        QCOMPARE(run.EndMessage(), "Convert finished, 1 of 3 files could not be converted\n" +
                                       sources[1] + ": no such file");
        QVERIFY(!run.Running());
        QCOMPARE(run.CurrentJob(), -1);
    }

    void batchKeepsItsSettingsButTakesANewPriority()
    {
        const QStringList sources{Tone("a.wav", 8), Tone("b.wav", 8)};
        PublishedSettings settings = SmallWav();
        BatchRun run;
        QSignalSpy finished(&run, &BatchRun::Finished);
        QList<platform::ThreadPriority> priorities;
        connect(&run, &BatchRun::JobStarted, this, [&](int index) {
            priorities << run.Job(index)->Request().Priority;
            if (index == 0) run.SetPriority(platform::ThreadPriority::Idle);
            // The caller's record changes; the run converts with its copy.
            settings.WavFreq = 44100;
        });
        QVERIFY(run.Start(sources, "WAV", settings));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(priorities, (QList<platform::ThreadPriority>{platform::ThreadPriority::Normal,
                                                              platform::ThreadPriority::Idle}));
        // Both targets exist beside their sources under new names (" New" as a WAV exists).
        QCOMPARE(testsupport::DecodeWithFFmpeg(Path("a New.wav")).rate, 8000);
        QCOMPARE(testsupport::DecodeWithFFmpeg(Path("b New.wav")).rate, 8000);
    }

    // Two sources of one run whose targets would be one file, with overwriting and source
    // deletion on: nothing a job wrote or has still to read is overwritten.
    void batchNeverOverwritesWhatItWroteOrStillReads_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QList<int>>("seconds");
        QTest::newRow("two sources, one target name")
            << QStringList{"a.wav", "a.ogg"} << "WAV" << QStringList{"a New.wav", "a.wav"}
            << QList<int>{3, 1};
        QTest::newRow("target is a later source")
            << QStringList{"x.ogg", "x.wav"} << "WAV" << QStringList{"x New.wav", "x.wav"}
            << QList<int>{1, 3};
    }

    void batchNeverOverwritesWhatItWroteOrStillReads()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, format);
        QFETCH(QStringList, left);
        QFETCH(QList<int>, seconds);
        // The first source lasts 1 s, the second 3 s; OGG sources are written as such.
        QStringList paths;
        for (int i = 0; i < sources.size(); ++i) {
            const QString path = Path(sources[i]);
            const int64_t frames = int64_t(i == 0 ? 1 : 3) * kRate;
            if (path.endsWith(".ogg"))
                QVERIFY(testsupport::MakeTone(
                    path, [](audio::TAudioFile2& w) { w.SetOGGFormat(kRate, 2, 128, 0, 0, 599); },
                    frames, kRate));
            else
                QVERIFY(testsupport::WriteWavTone(path, kRate, 2, frames));
            paths << path;
        }
        PublishedSettings settings = SmallWav();
        settings.ConvertAddNew = false;
        settings.DeleteSource = true;
        BatchRun run;
        QSignalSpy finished(&run, &BatchRun::Finished);
        QVERIFY(run.Start(paths, format, settings));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(run.FailedCount(), 0);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files, QDir::Name), left);
        // Each source's audio is in one of the files left, at its own length.
        QList<int> lengths;
        for (const QString& name : left)
            lengths << int(
                std::lround(double(testsupport::DecodeWithFFmpeg(Path(name)).frames) / 8000));
        QCOMPARE(lengths, seconds);
        QVERIFY2(run.EndMessage().contains("another file of this run"),
                 qPrintable(run.EndMessage()));
    }

    // Side by side, a run gives what one job at a time gives: the same names (" New" included),
    // the same samples, the same outcomes and the same end message.
    void parallelRunEndsAsTheOneAtATimeRun()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("t%1.wav").arg(i, 2, 10, QLatin1Char('0'));
        struct Result
        {
            QStringList files;
            QList<qint64> frames;
            QList<JobOutcome> outcomes;
            QString message;
        };
        const auto runWith = [&](int atOnce) {
            init();
            QStringList sources;
            for (int i = 0; i < names.size(); ++i) {
                // Two of them are no audio; one target name exists already.
                if (i == 3 || i == 8)
                    Write(Path(names[i]), "not a sound");
                else
                    Tone(names[i], 1 + i % 3);
                sources << Path(names[i]);
            }
            Write(Path("t05.mp3"), "in the way");
            BatchRun run;
            QList<JobOutcome> outcomes(names.size(), JobOutcome::Failed);
            connect(&run, &BatchRun::JobFinished, this,
                    [&](int index, JobOutcome outcome) { outcomes[index] = outcome; });
            QSignalSpy finished(&run, &BatchRun::Finished);
            run.Start(sources, "MP3", SmallWav(), atOnce);
            finished.wait(kTimeoutMs);
            Result result;
            result.files = QDir(dir_->path()).entryList({"*.mp3"}, QDir::Files, QDir::Name);
            for (const QString& file : result.files)
                result.frames << testsupport::DecodeWithFFmpeg(Path(file)).frames;
            result.outcomes = outcomes;
            result.message = run.EndMessage().replace(dir_->path(), "DIR");
            return result;
        };
        const Result one = runWith(1);
        const Result four = runWith(4);
        QCOMPARE(four.files, one.files);
        QVERIFY(one.files.contains("t05 New.mp3"));
        QCOMPARE(four.frames, one.frames);
        QCOMPARE(four.outcomes, one.outcomes);
        QCOMPARE(one.outcomes.count(JobOutcome::Failed), 2);
        QVERIFY2(one.message.startsWith("Convert finished, 2 of 12 files could not be converted"),
                 qPrintable(one.message));
        QCOMPARE(four.message.section('\n', 0, 0), one.message.section('\n', 0, 0));
    }

    void cancellingAParallelRunLeavesNoPartialTarget()
    {
        const QStringList sources{Tone("a.wav", 60), Tone("b.wav", 60), Tone("c.wav", 60),
                                  Tone("d.wav", 60)};
        BatchRun run;
        QSet<int> started;
        connect(&run, &BatchRun::JobProgress, this, [&](int index, int) {
            started << index;
            if (started.size() == 3) run.Cancel();
        });
        QList<JobOutcome> outcomes;
        connect(&run, &BatchRun::JobFinished, this,
                [&](int, JobOutcome outcome) { outcomes << outcome; });
        QSignalSpy finished(&run, &BatchRun::Finished);
        QVERIFY(run.Start(sources, "MP3", SmallWav(), 3));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(outcomes, QList<JobOutcome>(3, JobOutcome::Canceled));
        QCOMPARE(QDir(dir_->path()).entryList({"*.mp3"}, QDir::Files), QStringList());
    }

    void batchCancelStopsAfterTheCurrentJob()
    {
        const QStringList sources{Tone("a.wav", 1), Tone("b.wav", 60), Tone("c.wav", 1)};
        BatchRun run;
        QList<QPair<int, JobOutcome>> ended;
        connect(&run, &BatchRun::JobFinished, this,
                [&](int index, JobOutcome outcome) { ended << qMakePair(index, outcome); });
        connect(&run, &BatchRun::JobProgress, this, [&](int index, int) {
            if (index == 1) run.Cancel();
        });
        QSignalSpy finished(&run, &BatchRun::Finished);
        QVERIFY(run.Start(sources, "MP3", SmallWav()));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(ended,
                 (QList<QPair<int, JobOutcome>>{{0, JobOutcome::Done}, {1, JobOutcome::Canceled}}));
        QVERIFY(QFileInfo::exists(Path("a.mp3")));
        QVERIFY(!QFileInfo::exists(Path("b.mp3")));
        QVERIFY(!QFileInfo::exists(Path("c.mp3")));
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QString Tone(const QString& name, int seconds) const
    {
        const QString path = Path(name);
        if (!QFileInfo::exists(path))
            testsupport::WriteWavTone(path, kRate, 2, int64_t(seconds) * kRate);
        return path;
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Delivers whatever is still queued, so that a signal that should not come would be seen.
    static void Drain()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    testsupport::TestRegistry registry_;
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(ConversionJobQTest)
#include "ConversionJobQTest.moc"
