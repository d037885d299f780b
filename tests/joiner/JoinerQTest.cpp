#include "dialogs/Confirm.h"
#include "joiner/Joiner.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowSet.h"
#include "support/Decode.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/SourcePanel.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRunTimeoutMs = 60000;
constexpr int kRate = 22050;

} // namespace

class JoinerQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        PublishedSettings& s = session_->Windows().Settings();
        s.JoinOutputPath = dir_->filePath("out/");
        QDir().mkpath(s.JoinOutputPath);
        s.JoinAddNew = true;
        joiner_ = session_->Windows().Joiner;
        panel_ = joiner_->Panel();
    }

    void cleanup()
    {
        session_.reset();
    }

    void windowShowsItsControls()
    {
        QCOMPARE(joiner_->windowTitle(), QStringLiteral("Vireo Audio Converter: Joiner"));
        auto* formats = joiner_->findChild<QComboBox*>("comboxJoinOutputFormat");
        QCOMPARE(formats->currentText(), QStringLiteral("MP3"));
        QCOMPARE(formats->count(), 5);
        QCOMPARE(formats->itemText(4), QStringLiteral("OPUS"));
        QVERIFY(panel_->findChild<QWidget*>("lvJoinList"));
        QCOMPARE(Button("btnStartMerge")->toolTip(), QStringLiteral("Start merge"));
        QVERIFY(Button("btnCancelMerge")->isHidden());
    }

    void missingSourceIsLeftOutAndTheOthersMerge()
    {
        AddRows({"a.wav", "b.wav", "c.wav"}, {2, 1, 3});
        QFile::remove(Path("b.wav"));
        QVector<int> merged;
        connect(joiner_, &TfrmJoiner::MergeStarted, this,
                [&](const QVector<int>& rows) { merged = rows; });
        const auto [outcome, target] = Merge("WAV");
        QCOMPARE(outcome, JobOutcome::Done);
        QCOMPARE(merged, QVector<int>({0, 2}));
        QCOMPARE(Statuses(), QStringList({"Done", " ", "Done"}));
        // The message names the merged file and offers its folder.
        QCOMPARE(session_->Answers().Messages, QStringList({"Merge finished\nWritten: " + target}));
        QCOMPARE(session_->Answers().Folders, QStringList({Path("out")}));
        QVERIFY(target.startsWith(Path("out/Merged ")));
        QVERIFY(std::llabs(testsupport::DecodeWithFFmpeg(target).frames - 5 * 44100) < 64);
        QVERIFY(!Button("btnStartMerge")->isHidden());
    }

    void fewerThanTwoMarkedRowsStartNothing()
    {
        AddRows({"a.wav", "b.wav"}, {1, 1});
        QFile::remove(Path("b.wav"));
        QSignalSpy started(joiner_, &TfrmJoiner::MergeStarted);
        Button("btnStartMerge")->click();
        QCOMPARE(started.size(), 0);
        QVERIFY(!joiner_->Running());
        QVERIFY(session_->Answers().Messages.isEmpty());
    }

    void aMergedFileThatCannotBeMadeIsSaidAndNothingRuns()
    {
        AddRows({"a.wav", "b.wav"}, {1, 1});
        session_->Windows().Settings().JoinOutputPath = Path("gone/");
        QSignalSpy started(joiner_, &TfrmJoiner::MergeStarted);
        Button("btnStartMerge")->click();
        QCOMPARE(started.size(), 0);
        QVERIFY(!joiner_->Running());
        QCOMPARE(session_->Answers().Messages.size(), 1);
        QVERIFY2(session_->Answers().Messages[0].startsWith("The files cannot be merged:"),
                 qPrintable(session_->Answers().Messages[0]));
        QVERIFY(!session_->Answers().Messages.contains("Merge finished"));
    }

    void closingDuringAMergeCancelsItAndKeepsWhatWasMerged()
    {
        AddRows({"a.wav", "b.wav"}, {2, 120});
        joiner_->show();
        QSignalSpy ended(joiner_, &TfrmJoiner::MergeEnded);
        Button("btnStartMerge")->click();
        QTRY_VERIFY_WITH_TIMEOUT(Statuses()[1].startsWith("Merging: "), kRunTimeoutMs);
        joiner_->close();
        QVERIFY(ended.wait(kRunTimeoutMs));
        QCOMPARE(ended.at(0).at(0).value<JobOutcome>(), JobOutcome::Canceled);
        QCOMPARE(session_->Answers().Questions, QStringList({"Merging in progress, do you want to cancel ?"}));
        QVERIFY(session_->Answers().Messages.isEmpty());
        QVERIFY(!joiner_->isVisible());
        QCOMPARE(Statuses(), QStringList({"Done", "Canceled"}));
        QVERIFY(QFileInfo(ended.at(0).at(1).toString()).size() > 0);
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QPushButton* Button(const char* name) const
    {
        return joiner_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void AddRows(const QStringList& names, const QList<int>& seconds)
    {
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(testsupport::WriteWavTone(Path(names[i]), kRate, 2, seconds[i] * kRate));
            panel_->AppendJob(Path(names[i]), "WAV", "00 : 00 : 01", "1 KB");
        }
    }
    std::pair<JobOutcome, QString> Merge(const QString& format)
    {
        joiner_->findChild<QComboBox*>("comboxJoinOutputFormat")->setCurrentText(format);
        QSignalSpy ended(joiner_, &TfrmJoiner::MergeEnded);
        Button("btnStartMerge")->click();
        if (!joiner_->Running() || !ended.wait(kRunTimeoutMs)) return {JobOutcome::Failed, {}};
        return {ended.at(0).at(0).value<JobOutcome>(), ended.at(0).at(1).toString()};
    }
    QStringList Statuses() const
    {
        QStringList statuses;
        for (int row = 0; row < panel_->JobCount(); ++row)
            statuses << panel_->JobStatus(row);
        return statuses;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    TfrmJoiner* joiner_ = nullptr;
    TSourcePanel* panel_ = nullptr;
};

QTEST_MAIN(JoinerQTest)
#include "JoinerQTest.moc"
