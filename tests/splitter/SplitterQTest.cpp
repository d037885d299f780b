#include "dialogs/Confirm.h"
#include "jobs/SplitJob.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowSet.h"
#include "splitter/Splitter.h"
#include "splitter/TrackBar.h"
#include "support/Decode.h"
#include "support/Drops.h"
#include "support/Tone.h"
#include "support/WindowSession.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
constexpr int kRate = 44100;
constexpr int kTimeoutMs = 60000;
} // namespace

class SplitterQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() {}

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        session_->Windows().Settings().SplitSaveToAppointed = false;
        session_->Windows().Settings().SplitAddNew = true;
        splitter_ = session_->Windows().Splitter;
        source_ = dir_->filePath("Track.wav");
        QVERIFY(testsupport::WriteWavTone(source_, kRate, 2, 30 * kRate));
        splitter_->SetFileName(source_);
        splitter_->show();
    }

    void cleanup()
    {
        splitter_->hide();
        session_.reset();
        dir_.reset();
    }

    void aDroppedAudioFileBecomesTheFileToSplit()
    {
        const QString other = dir_->filePath("Other.wav");
        QVERIFY(testsupport::WriteWavTone(other, kRate, 2, 12 * kRate));
        QFile notes(dir_->filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // The first audio file of the drop counts; the text file is passed over.
        const auto data = testsupport::UriList({notes.fileName(), other, source_});
        QVERIFY(testsupport::Drop(splitter_, data.get()));
        QCOMPARE(splitter_->FileName(), other);
        QCOMPARE(List()->topLevelItemCount(), 1);
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("000 : 12 : 000"));
        QCOMPARE(splitter_->findChild<QLabel*>("lbLength")->text(),
                 QStringLiteral("Length: 000 : 12 : 000"));
        // A drop with no audio file changes nothing.
        const auto text = testsupport::UriList({notes.fileName()});
        testsupport::Drop(splitter_, text.get());
        QCOMPARE(splitter_->FileName(), other);
    }

    void opensWithOneSectionAndGoesToTypedTimes()
    {
        QCOMPARE(splitter_->objectName(), QStringLiteral("frmSplitter"));
        QCOMPARE(splitter_->windowTitle(),
                 QStringLiteral("Vireo Audio Converter: Splitter - Track.wav"));
        QCOMPARE(List()->topLevelItemCount(), 1);
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("000 : 30 : 000"));
        QCOMPARE(splitter_->findChild<QLabel*>("lbDuration")->text(),
                 QStringLiteral("000 : 00 : 000"));
        auto* seconds = splitter_->findChild<QLineEdit*>("edGotoSec");
        seconds->setFocus();
        seconds->selectAll();
        QTest::keyClicks(seconds, "75");
        QTest::keyClick(seconds, Qt::Key_Return);
        QCOMPARE(seconds->text(), QStringLiteral("59"));
        splitter_->findChild<QLineEdit*>("edGotoMin")->setText("000");
        splitter_->findChild<QLineEdit*>("edGotoSec")->setText("12");
        splitter_->findChild<QLineEdit*>("edGotoMs")->setText("345");
        Click("btnGoto");
        QCOMPARE(splitter_->Bar()->Position(), 12345);
        QCOMPARE(splitter_->findChild<QLabel*>("lbDuration")->text(),
                 QStringLiteral("000 : 12 : 345"));
        splitter_->findChild<QLineEdit*>("edGotoMin")->setText("999");
        Click("btnGoto");
        QCOMPARE(splitter_->Bar()->Position(), 30000);
    }

    void pointsAndCheckBoxesMakeTheRun()
    {
        AddPointsAt({10000, 20000});
        QCOMPARE(List()->topLevelItemCount(), 3);
        // Section 1 unused through its check box: two pieces, progress in rows 0 and 2.
        List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!splitter_->Bar()->Points()[1].Use);
        QSignalSpy ended(splitter_, &TfrmSplitter::SplitEnded);
        Click("btnSplit");
        QVERIFY(splitter_->Splitting());
        QVERIFY(Button("btnSplit")->isHidden());
        QVERIFY(!Button("btnPlay")->isEnabled());
        QVERIFY(Button("btnForward")->isEnabled());
        QVERIFY(ended.wait(kTimeoutMs));
        QCOMPARE(session_->Answers().Messages,
                 QStringList({"Split finished\n2 files written in " + dir_->path()}));
        QCOMPARE(session_->Answers().Folders, QStringList({dir_->path()}));
        QCOMPARE(splitter_->RowStatus(0), SplitJob::kDone);
        QCOMPARE(splitter_->RowStatus(1), QString());
        QCOMPARE(splitter_->RowStatus(2), SplitJob::kDone);
        QCOMPARE(testsupport::DecodeWithFFmpeg(dir_->filePath("Track-Splitted0.wav")).frames,
                 20 * kRate);
        QCOMPARE(testsupport::DecodeWithFFmpeg(dir_->filePath("Track-Splitted1.wav")).frames,
                 10 * kRate);
        QVERIFY(!Button("btnSplit")->isHidden());
        QVERIFY(Button("btnPlay")->isEnabled());

        // Remove merges row 1 into row 0 under row 0's flag.
        List()->setCurrentItem(List()->topLevelItem(1));
        Click("btnRemove");
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(List()->topLevelItem(0)->checkState(0), Qt::Checked);
    }

    void aRunThatCannotStartSaysWhy()
    {
        AddPointsAt({10000});
        // The file went away after it was opened in the window.
        QVERIFY(QFile::remove(source_));
        Click("btnSplit");
        QVERIFY(!splitter_->Splitting());
        QCOMPARE(session_->Answers().Messages,
                 QStringList({"Track.wav cannot be split: is not an audio file that can be read"}));
        QVERIFY(QDir(dir_->path()).entryList({"*-Splitted*"}, QDir::Files).isEmpty());
    }

    void previewShowsItsRowAndLocksEditing()
    {
        AddPointsAt({1000});
        List()->setCurrentItem(List()->topLevelItem(0));
        splitter_->findChild<QRadioButton*>("rb05x")->click();
        Click("btnPreview");
        QVERIFY(Button("btnPreview")->isHidden());
        QVERIFY(!Button("btnAddTime")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(splitter_->RowStatus(0).startsWith("Previewing: "), kTimeoutMs);
        // The one-second section ends the preview by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!Button("btnPreview")->isHidden(), kTimeoutMs);
        QCOMPARE(splitter_->RowStatus(0), QString());
        QVERIFY(Button("btnAddTime")->isEnabled());
    }

    void aSpeedChosenWhileStoppedOrPreviewingPlaysTheNextPlayAtThatSpeed()
    {
        // Chosen while stopped: nothing starts, and the next play goes at half speed, so the
        // source advances by less than the time the player has sounded (the second or so queued
        // ahead of the output included).
        splitter_->findChild<QRadioButton*>("rb05x")->click();
        QVERIFY(!splitter_->Player().Playing());
        Click("btnPlay");
        QVERIFY(WaitUntilSounded(3000));
        QVERIFY2(splitter_->Bar()->Position() < SoundedMs(),
                 qPrintable(QStringLiteral("%1 ms of the source in %2 ms")
                                .arg(splitter_->Bar()->Position())
                                .arg(SoundedMs())));
        Click("btnStop");

        // Chosen during a preview: the preview goes on, and the play after it takes the speed.
        AddPointsAt({10000});
        List()->setCurrentItem(List()->topLevelItem(0));
        Click("btnPreview");
        splitter_->findChild<QRadioButton*>("rb1x")->click();
        QVERIFY(Button("btnPreview")->isHidden());
        Click("btnPreviewStop");
        splitter_->Bar()->SetPosition(0);
        Click("btnPlay");
        QVERIFY(WaitUntilSounded(3000));
        // At normal speed the source is ahead of what has sounded; the bar moves on the player's
        // timer only, so it may be a tick behind the count, which half speed never comes near.
        QVERIFY2(splitter_->Bar()->Position() >= SoundedMs() * 4 / 5,
                 qPrintable(QStringLiteral("%1 ms of the source in %2 ms")
                                .arg(splitter_->Bar()->Position())
                                .arg(SoundedMs())));
        Click("btnStop");
    }

    void playBackwardReturnsToWhereItWasPressed()
    {
        splitter_->Bar()->SetPosition(800);
        splitter_->findChild<QLineEdit*>("edPlayTime")->setText("0500");
        Click("btnPlayBackward");
        QTRY_VERIFY_WITH_TIMEOUT(!splitter_->Player().Playing(), kTimeoutMs);
        QCOMPARE(splitter_->Bar()->Position(), 800);
        // From 300 ms the start would be negative: it is clamped to 0 and still ends at 300.
        splitter_->Bar()->SetPosition(300);
        Click("btnPlayBackward");
        QVERIFY(splitter_->Player().Playing());
        QTRY_VERIFY_WITH_TIMEOUT(!splitter_->Player().Playing(), kTimeoutMs);
        QCOMPARE(splitter_->Bar()->Position(), 300);
    }

    void closingDuringARunCancelsIt()
    {
        AddPointsAt({10000, 20000});
        QSignalSpy ended(splitter_, &TfrmSplitter::SplitEnded);
        Click("btnSplit");
        splitter_->close();
        QCOMPARE(session_->Answers().Questions,
                 QStringList({"Splitting in progress, do you want to cancel ?"}));
        QVERIFY(!splitter_->isVisible());
        QVERIFY(ended.wait(kTimeoutMs));
        QCOMPARE(ended.first().first().value<JobOutcome>(), JobOutcome::Canceled);
        QVERIFY(session_->Answers().Messages.isEmpty());
    }

private:
    QTreeWidget* List() const { return splitter_->findChild<QTreeWidget*>("lvSplitList"); }
    QToolButton* Button(const char* name) const { return splitter_->findChild<QToolButton*>(name); }
    void Click(const char* name) { Button(name)->click(); }
    qint64 SoundedMs()
    {
        return splitter_->Player().SamplesToMilliseconds(splitter_->Player().PlayedSamples());
    }
    // Waits until the player has sounded `ms` of the play since its start.
    bool WaitUntilSounded(qint64 ms)
    {
        return QTest::qWaitFor([&] { return SoundedMs() >= ms; }, kTimeoutMs);
    }
    void AddPointsAt(std::initializer_list<qint64> times)
    {
        for (qint64 t : times) {
            splitter_->Bar()->SetPosition(t);
            Click("btnAddTime");
        }
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    TfrmSplitter* splitter_ = nullptr;
    QString source_;
};

QTEST_MAIN(SplitterQTest)
#include "SplitterQTest.moc"
