#include "dialogs/Confirm.h"
#include "mainwin/MainWindow.h"
#include "settings/PublishedSettings.h"
#include "support/Junk.h"
#include "support/MainFixtures.h"
#include "support/Tone.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace mainwintest;

namespace {

// Every Status text the row shows while the test runs; calls `onProgress` at each one.
class StatusRecord : public QObject
{
public:
    StatusRecord(QTreeWidget* list, QTreeWidgetItem* row) : row_(row)
    {
        connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
            if (item != row_ || column != kColumnStatus) return;
            const QString text = item->text(kColumnStatus);
            Texts << text;
            if (text.startsWith("Converting ") && OnProgress) OnProgress(Percent(text));
        });
    }

    static int Percent(const QString& text) { return text.mid(11).section('%', 0, 0).toInt(); }
    QList<int> Percents() const
    {
        QList<int> percents;
        for (const QString& text : Texts)
            if (text.startsWith("Converting ")) percents << Percent(text);
        return percents;
    }

    QStringList Texts;
    std::function<void(int)> OnProgress;

private:
    QTreeWidgetItem* row_;
};

void Convert(const Session& session, const QString& caption, const char* item)
{
    QVERIFY(session.Select(caption));
    session.Main()->popPlayListPopup();
    QAction* action = session.Main()->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY(action && action->isEnabled());
    action->trigger();
}

// Cancels the conversion from the context menu at its first progress short of 100.
void CancelAtFirstProgress(const Session& session, StatusRecord& record)
{
    record.OnProgress = [&session](int percent) {
        if (percent < 100 && session.Main()->ConversionRuns()) {
            session.Main()->popPlayListPopup();
            session.Main()->findChild<QAction*>("muCancel")->trigger();
        }
    };
}

} // namespace

class ConversionQTest : public QObject
{
    Q_OBJECT
private slots:
    void convertingCountsUpAndAddsTheTargetSortedIn()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("song.wav"), 8000, 1, 8000 * 4 + 100));
        QVERIFY(testsupport::WriteWavTone(session.Path("zz.wav"), 8000, 1, 800));
        session.Show();
        StatusRecord record(session.List(), session.Row("song.wav"));
        Convert(session, "song.wav", "muConvertMP3");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);

        const QList<int> percents = record.Percents();
        QVERIFY2(percents.size() >= 5, qPrintable(record.Texts.join('|')));
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QVERIFY(percents.first() < 100);
        QCOMPARE(percents.last(), 100);
        QCOMPARE(record.Texts.last(), QString());
        QCOMPARE(RowStateOf(session.Row("song.wav")->text(kColumnDuration)), RowState::Idle);
        QCOMPARE(session.Main()->ConvertingRow(), -1);

        QVERIFY(QFile::exists(session.Path("song.mp3")));
        QCOMPARE(session.Captions(), QStringList({"song.mp3", "song.wav", "zz.wav"}));
        QCOMPARE(session.Row("song.mp3")->text(kColumnFormat), QString("MP3"));
        audio::TAudioFile2 check;
        check.OpenFile(session.Path("song.mp3"));
        QCOMPARE(check.ErrorCode(), 0);
        QVERIFY(check.SampleCount() > 0);

        // Converting again adds " New" rather than overwriting.
        Convert(session, "song.wav", "muConvertMP3");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QVERIFY(session.Row("song New.mp3"));
    }

    void savingToAnotherFolderAddsNoRow()
    {
        Session session;
        QTemporaryDir other;
        QVERIFY(testsupport::WriteWavTone(session.Path("song.wav"), 8000, 1, 8000 * 2));
        session.Show();
        session.Settings().ConvertSaveToAppointed = true;
        session.Settings().ConvertOutputPath = other.path() + "/";
        // A row is never converted to its own format.
        QVERIFY(session.Select("song.wav"));
        session.Main()->muConvertClick("WAV");
        QVERIFY(!session.Main()->ConversionRuns());
        Convert(session, "song.wav", "muConvertOGG");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QVERIFY(QFile::exists(other.filePath("song.ogg")));
        QVERIFY(!QFile::exists(session.Path("song.ogg")));
        QCOMPARE(session.Captions(), QStringList({"song.wav"}));
    }

    void cancellingHalfWayLeavesNoTarget()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("long.wav"), 44100, 2, 44100 * 60));
        session.Show();
        StatusRecord record(session.List(), session.Row("long.wav"));
        CancelAtFirstProgress(session, record);
        Convert(session, "long.wav", "muConvertMP3");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QVERIFY(!record.Percents().isEmpty());
        QVERIFY(record.Percents().last() < 100);
        QVERIFY(!QFile::exists(session.Path("long.mp3")));
        QCOMPARE(session.Captions(), QStringList({"long.wav"}));
        QCOMPARE(QDir(session.Folder()).entryList(QDir::Files), QStringList({"long.wav"}));
    }

    void closingDuringAConversion()
    {
        for (const int answer : {TfrmConfirm::kNo, TfrmConfirm::kYes}) {
            Session session;
            QVERIFY(testsupport::WriteWavTone(session.Path("long.wav"), 44100, 2, 44100 * 60));
            session.Show();
            QSignalSpy closed(session.Main(), &TfrmMain::Closed);
            DialogAnswers& answers = session.AnswerFromNow(answer);
            StatusRecord record(session.List(), session.Row("long.wav"));
            bool asked = false;
            record.OnProgress = [&](int percent) {
                if (asked || percent >= 100) return;
                asked = true;
                session.Main()->close();
            };
            Convert(session, "long.wav", "muConvertMP3");
            QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
            QCOMPARE(answers.Texts,
                     QStringList({"Converting in progress, do you want to cancel ?"}));
            if (answer == TfrmConfirm::kNo) {
                QCOMPARE(closed.count(), 0);
                QVERIFY(session.Main()->isVisible());
                QCOMPARE(record.Percents().last(), 100);
                QVERIFY(QFile::exists(session.Path("long.mp3")));
                QVERIFY(session.Row("long.mp3"));
            } else {
                QCOMPARE(closed.count(), 1);
                QVERIFY(!session.Main()->isVisible());
                QVERIFY(!QFile::exists(session.Path("long.mp3")));
            }
        }
    }

    void closingWhileIdleAsksNothing()
    {
        Session session;
        session.Show();
        DialogAnswers& answers = session.AnswerFromNow(TfrmConfirm::kNo);
        QSignalSpy closed(session.Main(), &TfrmMain::Closed);
        session.Main()->close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(answers.Texts.isEmpty());
    }

    void aSourceThatCannotBeReadLeavesTheListIdle()
    {
        Session session;
        QVERIFY(testsupport::WriteJunk(session.Path("bad.wav"), 5000));
        QVERIFY(testsupport::WriteWavTone(session.Path("good.wav"), 8000, 1, 8000));
        session.Show();
        Convert(session, "bad.wav", "muConvertMP3");
        // The job finds the source unreadable when its worker opens it.
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 10000);
        QCOMPARE(session.Main()->ConvertingRow(), -1);
        QCOMPARE(RowStateOf(session.Row("bad.wav")->text(kColumnDuration)), RowState::Idle);
        QVERIFY(!QFile::exists(session.Path("bad.mp3")));
        QVERIFY(!session.Main()->findChild<QLabel*>("lbInfo")->text().isEmpty());

        Convert(session, "good.wav", "muConvertMP3");
        QVERIFY(session.Main()->ConversionRuns());
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QVERIFY(session.Row("good.mp3"));
    }

    void overwritingReplacesTheOldTargetOnlyWhenComplete()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("song.wav"), 44100, 2, 44100 * 60));
        QVERIFY(testsupport::WriteJunk(session.Path("song.mp3"), 1234));
        session.Show();
        session.Settings().ConvertAddNew = false;
        StatusRecord record(session.List(), session.Row("song.wav"));
        CancelAtFirstProgress(session, record);
        Convert(session, "song.wav", "muConvertMP3");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QCOMPARE(QFileInfo(session.Path("song.mp3")).size(), 1234);

        record.OnProgress = nullptr;
        Convert(session, "song.wav", "muConvertMP3");
        QTRY_VERIFY_WITH_TIMEOUT(!session.Main()->ConversionRuns(), 60000);
        QVERIFY(QFileInfo(session.Path("song.mp3")).size() > 1234);
        QCOMPARE(session.Captions(), QStringList({"song.mp3", "song.wav"}));
        QCOMPARE(QDir(session.Folder()).entryList(QDir::Files),
                 QStringList({"song.mp3", "song.wav"}));
    }
};

QTEST_MAIN(ConversionQTest)
#include "ConversionQTest.moc"
