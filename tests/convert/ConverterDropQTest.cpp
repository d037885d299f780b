// Files dropped from a file manager onto the converter's job list, and the desktop's notice at
// the end of a run the user is not watching.

#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowSet.h"
#include "support/Drops.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

constexpr int kRate = 8000;
using testsupport::Drop;
using testsupport::UriList;

} // namespace

class ConverterDropQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        QVERIFY(session_->StartUp());
        windows_ = &session_->Windows();
        windows_->Settings().ConvertSaveToAppointed = false;
        windows_->Settings().ShutDown = false;
        panel_ = windows_->Converter->Panel();
    }

    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    void threeDroppedFilesBecomeThreeJobs()
    {
        const QStringList files = Tones({"one.wav", "two.wav", "three.wav"});
        const auto data = UriList(files);
        QVERIFY(Drop(panel_->JobList()->viewport(), data.get()));
        QCOMPARE(panel_->JobCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(panel_->JobCaption(row), files[row]);
            QVERIFY(panel_->JobChecked(row));
        }
        // The same files again add nothing.
        QVERIFY(Drop(panel_->JobList()->viewport(), data.get()));
        QCOMPARE(panel_->JobCount(), 3);
    }

    void aDroppedFolderAddsItsAudioFilesOnly()
    {
        QDir(dir_->path()).mkpath("album/inner");
        Tones({"album/b.wav", "album/A.wav", "album/inner/deep.wav"});
        QFile text(Path("album/notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not audio");
        text.close();
        const auto data = UriList({Path("album")});
        QSignalSpy changed(panel_, &TSourcePanel::ListChanged);
        QVERIFY(Drop(panel_->JobList()->viewport(), data.get()));
        // In name order without case; the text file and the sub-folder's file stay out.
        QCOMPARE(panel_->JobCount(), 2);
        QCOMPARE(panel_->JobCaption(0), Path("album/A.wav"));
        QCOMPARE(panel_->JobCaption(1), Path("album/b.wav"));
        QCOMPARE(changed.count(), 1);
    }

    void dropsThatCarryNoLocalFilesAreRefused()
    {
        QMimeData text;
        text.setText(QStringLiteral("just words"));
        QVERIFY(!Drop(panel_->JobList()->viewport(), &text));
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/song.wav"))});
        QVERIFY(!Drop(panel_->JobList()->viewport(), &remote));
        QCOMPARE(panel_->JobCount(), 0);
    }

    void aRunningConversionTakesNoDrop()
    {
        Tones({"first.wav"});
        panel_->AddFiles({Path("first.wav")});
        panel_->SetListsEnabled(false); // as a run does
        const auto data = UriList(Tones({"late.wav"}));
        QVERIFY(!Drop(panel_->JobList()->viewport(), data.get()));
        QCOMPARE(panel_->JobCount(), 1);
        panel_->SetListsEnabled(true);
        QVERIFY(Drop(panel_->JobList()->viewport(), data.get()));
        QCOMPARE(panel_->JobCount(), 2);
    }

    void aRunThatEndsUnwatchedIsToldToTheDesktop()
    {
        QStringList notices;
        windows_->SetNotifier(
            [&](const QString& summary, const QString& body) { notices << summary + ": " + body; });
        testsupport::DialogAnswers& answers = session_->AnswerFromNow(TfrmConfirm::kYes);
        panel_->AddFiles(Tones({"tone.wav"}));
        TfrmConverter* converter = windows_->Converter;
        // The window is not shown, so it is not the active one: the user looks elsewhere.
        converter->findChild<QComboBox*>("comboxConvertOutputFormat")->setCurrentText("MP3");
        QSignalSpy ended(converter, &TfrmConverter::RunEnded);
        converter->findChild<QPushButton*>("btnStartConvert")->click();
        QVERIFY(converter->Running());
        QVERIFY(ended.wait(120000));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].startsWith("Conversion finished: "), qPrintable(notices[0]));
        QCOMPARE(answers.Messages.size(), 1);
        QVERIFY2(answers.Messages[0].startsWith("Convert finished\nWritten: ") &&
                     answers.Messages[0].endsWith("/tone.mp3"),
                 qPrintable(answers.Messages[0]));
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    QStringList Tones(const QStringList& names) const
    {
        QStringList paths;
        for (const QString& name : names) {
            paths << Path(name);
            if (!testsupport::WriteWavTone(paths.last(), kRate, 1, kRate / 2)) return {};
        }
        return paths;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    WindowSet* windows_ = nullptr;
    TSourcePanel* panel_ = nullptr;
};

QTEST_MAIN(ConverterDropQTest)
#include "ConverterDropQTest.moc"
