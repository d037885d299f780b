#include "support/Decode.h"
#include "support/Tone.h"

#include "jobs/JoinJob.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kTimeoutMs = 60000;
const QDateTime kAt(QDate(2007, 3, 5), QTime(14, 3, 9));

} // namespace

class JoinJobQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        settings_ = PublishedSettings();
        settings_.JoinOutputPath = dir_->path() + "/";
        settings_.WavFreq = 44100;
        settings_.WavChannels = 2;
        settings_.WavSampleRate = 16;
    }

    void sourcesOfOtherFormatsJoinToTheirSummedLength()
    {
        const QStringList sources{Tone("a.wav", 44100, 2, 44100), Tone("b.wav", 22050, 1, 11025),
                                  Tone("c.wav", 44100, 2, 22050)};
        JoinJob job(sources, "WAV", settings_, kAt);
        QList<QPair<int, int>> progress;
        connect(&job, &JoinJob::SourceProgress, this,
                [&](int position, int percent) { progress << qMakePair(position, percent); });
        QSignalSpy finished(&job, &JoinJob::Finished);
        QVERIFY(job.Start());
        QCOMPARE(job.Target(), dir_->filePath("Merged 2007-03-05 14-03-09.wav"));
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Done);
        // 1 s + 0.5 s (at half the rate, mono) + 0.5 s, at 44100 Hz stereo; no pitch change.
        const auto decoded = testsupport::DecodeWithFFmpeg(job.Target());
        QCOMPARE(decoded.rate, 44100);
        QCOMPARE(decoded.channels, 2);
        QVERIFY2(std::llabs(decoded.frames - 88200) < 64,
                 qPrintable(QString::number(decoded.frames)));
        // Each source ends with 100 (also once its length is reached), in order.
        QList<int> ends;
        for (const auto& [position, percent] : progress)
            if (percent == 100 && (ends.isEmpty() || ends.last() != position)) ends << position;
        QCOMPARE(ends, QList<int>({0, 1, 2}));
        QCOMPARE(QDir(dir_->path()).entryList({"*_Tmp*"}), QStringList());
    }

    void aCancelledMergeKeepsWhatItWrote()
    {
        const QStringList sources{Tone("a.wav", 44100, 2, 44100 * 2),
                                  Tone("b.wav", 44100, 2, 44100 * 60)};
        JoinJob job(sources, "MP3", settings_, kAt);
        QStringList statuses;
        connect(&job, &JoinJob::SourceStatusChanged, this, [&](int position, const QString& text) {
            statuses << QStringLiteral("%1 %2").arg(position).arg(text);
            if (position == 1) job.Cancel();
        });
        QSignalSpy finished(&job, &JoinJob::Finished);
        QVERIFY(job.Start());
        QVERIFY(finished.wait(kTimeoutMs));
        QCOMPARE(finished.at(0).at(0).value<JobOutcome>(), JobOutcome::Canceled);
        QVERIFY(statuses.contains("0 Done"));
        QCOMPARE(statuses.last(), QStringLiteral("1 Canceled"));
        const auto decoded = testsupport::DecodeWithFFmpeg(job.Target());
        QVERIFY(decoded.frames >= 44100 * 2);
        QVERIFY(decoded.frames < 44100 * 30);
        QCOMPARE(QDir(dir_->path()).entryList({"*_Tmp*"}), QStringList());
    }

    void aMergedFileThatCannotBeMadeStopsBeforeStarting()
    {
        const QStringList sources{Tone("a.wav", 44100, 2, 4410), Tone("b.wav", 44100, 2, 4410)};
        settings_.JoinOutputPath = dir_->filePath("gone/");
        JoinJob job(sources, "OGG", settings_, kAt);
        QVERIFY(!job.Start());
        QVERIFY2(job.ErrorText().contains("cannot be created"), qPrintable(job.ErrorText()));
        QVERIFY2(job.ErrorText().contains("does not exist"), qPrintable(job.ErrorText()));
        JoinJob single({sources[0]}, "WAV", settings_, kAt);
        QVERIFY(!single.Start());
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList({"a.wav", "b.wav"}));
    }

private:
    QString Tone(const char* name, int rate, int channels, int64_t frames)
    {
        const QString path = dir_->filePath(name);
        if (!testsupport::WriteWavTone(path, rate, channels, frames)) return {};
        return path;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    PublishedSettings settings_;
};

QTEST_MAIN(JoinJobQTest)
#include "JoinJobQTest.moc"
