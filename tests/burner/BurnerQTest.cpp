#include "burner/Burner.h"
#include "burner/Burning.h"
#include "burner/CapacityBar.h"
#include "burner/Device.h"
#include "burner/EraseProgress.h"
#include "dialogs/Confirm.h"
#include "shell/WindowSet.h"
#include "support/BurnerDriver.h"
#include "support/DiscImage.h"
#include "support/Timeouts.h"
#include "support/WindowSession.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

constexpr int kRunTimeoutMs = 60000;

} // namespace

class BurnerQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        windows_ = &session_->Windows();
        answers_ = &session_->Answers();
        burner_ = windows_->Burner;
        panel_ = burner_->Panel();
        BurnerState& state = burner_->State();
        state.MFox.SetLibraryFolder(QStringLiteral(VIREO_BINARY_DIR));
        state.MFox.SetScanDrives(false);
        state.ImageFolder = Path("disc");
        savedAs_.clear();
        windows_->SetFileChoiceHook([this](bool save) { return save ? savedAs_ : loadFrom_; });
        sources_ = testsupport::MakeAudioCdSources(Path("music"));
        QCOMPARE(sources_.size(), 3);
    }

    void cleanup()
    {
        session_.reset();
    }

    void showingFindsTheImageRecorderAndTheBarStartsEmpty()
    {
        QCOMPARE(burner_->windowTitle(), QStringLiteral("Vireo Audio Converter: CD Burner"));
        QVERIFY(panel_->findChild<QWidget*>("lvAudioCDList"));
        QCOMPARE(burner_->CapBar()->Text(),
                 QStringLiteral("Project Information -- Audio Duration: 00 hour 00 min 00 sec  "
                                "/  Size: 0MB"));
        QCOMPARE(burner_->CapBar()->CapacityPixel(), 470);
        Show();
        QVERIFY(burner_->State().MFox.Active());
        QCOMPARE(burner_->State().BurnDevices.size(), 1);
        QVERIFY(burner_->State().BurnDevices.first().startsWith("Z"));
        QVERIFY(answers_->Messages.isEmpty());
        QCOMPARE(burner_->State().DiscCode, 3); // a blank CD-RW in a new image folder
        // The engine goes off with the window.
        burner_->close();
        QVERIFY(!burner_->State().MFox.Active());
    }

    void aMissingEngineIsSaidAndNothingIsFound()
    {
        QTemporaryDir empty;
        burner_->State().MFox.SetLibraryFolder(empty.path());
        Show();
        QVERIFY(!burner_->State().MFox.Active());
        QVERIFY(burner_->State().BurnDevices.isEmpty());
        QVERIFY2(answers_->Messages.contains("SDK DLL file not found"),
                 qPrintable(answers_->Messages.join('|')));
        // The device window shows its placeholder once, however often it opens.
        TfrmDevice* device = windows_->Device;
        device->Attach(&burner_->State());
        for (int i = 0; i < 2; ++i) {
            device->show();
            auto* drives = device->findChild<QComboBox*>("cboxDevices");
            QCOMPARE(drives->count(), 1);
            QCOMPARE(drives->itemText(0), TfrmDevice::kNoDrives);
            device->hide();
        }
    }

    void projectChangesAreMarkedAndOfferedForSaving()
    {
        Show();
        AddFolder(Path("music"));
        QCOMPARE(panel_->JobCount(), 3);
        QVERIFY(burner_->ProjectModified());
        // The same folder again adds nothing.
        AddFolder(Path("music"));
        QCOMPARE(panel_->JobCount(), 3);
        // 12.8 s of CD audio: 1.97 MB.
        QVERIFY(burner_->CapBar()->NeedMB() >= 1 && burner_->CapBar()->NeedMB() <= 2);
        QVERIFY(burner_->CapBar()->DurationMs() >= 12700);

        // To MP3 CD: asked, saved under the old type (Audio CD, 0), and the list is emptied.
        savedAs_ = Path("mine");
        const QStringList listed = burner_->ProjectCaptions();
        auto* types = burner_->findChild<QComboBox*>("cboxBurnType");
        types->setCurrentIndex(1);
        burner_->cboxBurnTypeChange(1);
        QCOMPARE(answers_->Questions,
                 QStringList({"Current project has not been saved. Would you like to save it?"}));
        QCOMPARE(panel_->JobCount(), 0);
        QVERIFY(!burner_->ProjectModified());
        QSettings saved(Path("mine.vpl"), QSettings::IniFormat);
        QCOMPARE(saved.value("BurnProject/Project").toInt(), 0);
        QCOMPARE(saved.value("BurnProject/ItemCount").toInt(), 3);
        QCOMPARE(saved.value("BurnProject/Item2").toString(), listed[1]);
        // The MP3 CD's folder list shows the MP3 file only.
        QTRY_VERIFY_WITH_TIMEOUT(!panel_->Listing(), testsupport::kListingTimeoutMs);

        // Answering No still empties the list.
        session_->AnswerFromNow(TfrmConfirm::kNo);
        AddFolder(Path("music"));
        QCOMPARE(panel_->JobCount(), 1);
        QVERIFY(burner_->ProjectModified());
        types->setCurrentIndex(0);
        burner_->cboxBurnTypeChange(0);
        QCOMPARE(answers_->Questions.size(), 1);
        QCOMPARE(panel_->JobCount(), 0);
    }

    void loadingSkipsAFileThatIsGone()
    {
        Show();
        AddFolder(Path("music"));
        savedAs_ = Path("list.VPL");
        burner_->findChild<QPushButton*>("btnSaveBurnList")->click();
        QVERIFY(QFile::exists(Path("list.VPL")));
        QVERIFY(!burner_->ProjectModified());
        QVERIFY(QFile::remove(sources_[1]));
        burner_->Panel()->btnRemoveAllClick();
        loadFrom_ = Path("list.VPL");
        burner_->findChild<QPushButton*>("btnLoadBurnList")->click();
        QCOMPARE(burner_->ProjectCaptions(), QStringList({sources_[0], sources_[2]}));
        QVERIFY(!burner_->ProjectModified());
        QVERIFY(answers_->Questions.isEmpty());
        QVERIFY(panel_->SummaryText().startsWith("2 files in list, 2 files selected"));
    }

    void aBurnListThatIsNoFileIsRefusedWithAMessage()
    {
        Show();
        AddFolder(Path("music"));
        const QStringList listed = burner_->ProjectCaptions();
        const QString fifo = Path("waiting.vpl");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        loadFrom_ = fifo;
        burner_->findChild<QPushButton*>("btnLoadBurnList")->click();
        QCOMPARE(answers_->Messages, QStringList{fifo + " is not a regular file"});
        QCOMPARE(burner_->ProjectCaptions(), listed);
    }

    void anAudioCdBurnedThroughTheWindowHoldsTheSourcesSamples()
    {
        Show();
        AddFolder(Path("music"));
        // In the folder list's order, by name.
        const QStringList project = burner_->ProjectCaptions();
        QCOMPARE(project, QStringList({sources_[0], sources_[2], sources_[1]}));
        const auto [outcome, text] = Burn();
        QCOMPARE(outcome, JobOutcome::Done);
        // The end names the image written and offers its folder.
        QVERIFY2(text.endsWith("\r\nBurn Success!\nWritten: " + Path("disc/disc.cue")),
                 qPrintable(text));
        QVERIFY(text.startsWith("Burn Time: "));
        QCOMPARE(answers_->Messages.last(), text);
        QCOMPARE(answers_->Folders, QStringList({Path("disc")}));
        QCOMPARE(testsupport::CompareAudioImage(Path("disc/disc.bin"), project), QString());
        TfrmBurningProgress* progress = windows_->BurningProgress;
        QCOMPARE(progress->CurrentLayout(), TfrmBurningProgress::Layout::Audio);
        QCOMPARE(progress->height(), TfrmBurningProgress::kAudioHeight);
        QCOMPARE(progress->windowTitle(), QStringLiteral("  Burn Audio CD: "));
        QVERIFY(!progress->Burning());

        // The disc is closed now: Start burn says what to do, as no disc goes into a folder, and
        // opens nothing.
        answers_->Clear();
        burner_->btnStartBurnClick();
        QCOMPARE(answers_->Messages,
                 QStringList({"The image folder already holds a closed disc: erase it (Select "
                              "Burning Device) or choose an empty folder."}));
    }

    void anMp3CdIsADataDiscThatAMoreSessionKeeps()
    {
        Show();
        auto* types = burner_->findChild<QComboBox*>("cboxBurnType");
        types->setCurrentIndex(1);
        burner_->cboxBurnTypeChange(1);
        AddFolder(Path("music"));
        QCOMPARE(burner_->ProjectCaptions(), QStringList({sources_[1]}));
        auto [outcome, text] = Burn([](TfrmBurningProgress* progress) {
            QCOMPARE(progress->CurrentLayout(), TfrmBurningProgress::Layout::Full);
            QCOMPARE(progress->height(), TfrmBurningProgress::kFullHeight);
            QVERIFY(progress->findChild<QLineEdit*>("edVolumeLabel")->isEnabled());
        });
        QCOMPARE(outcome, JobOutcome::Done);
        QVERIFY(testsupport::IsoListing(Path("disc/disc.iso")).contains("'two.mp3'"));

        // A second MP3 CD session goes after the first and keeps it.
        QFile::copy(sources_[1], Path("music/later.mp3"));
        panel_->btnRemoveAllClick();
        panel_->AppendJob(Path("music/later.mp3"), "MP3", "00 : 00 : 01", "16 KB");
        std::tie(outcome, text) = Burn();
        QCOMPARE(outcome, JobOutcome::Done);
        const QString listing = testsupport::IsoListing(Path("disc/disc.iso"));
        QVERIFY2(listing.contains("'two.mp3'") && listing.contains("'later.mp3'"),
                 qPrintable(listing));
    }

    void abortingAsksAndEndsWithBurnAbort()
    {
        Show();
        AddFolder(Path("music"));
        // Declined: the burn goes on to its end.
        session_->AnswerFromNow(TfrmConfirm::kNo);
        auto [outcome, text] = Burn({}, [](TfrmBurningProgress* progress) {
            QVERIFY(progress->Burning());
            progress->btnAbortClick();
        });
        QCOMPARE(answers_->Questions, QStringList({"Do you want to abort?"}));
        QCOMPARE(outcome, JobOutcome::Done);
        QVERIFY(text.contains("Burn Success!\n"));

        // Confirmed, on a fresh disc, with the engine pausing after each block it writes, so
        // that the abort lands while the image is being written rather than after its end.
        QVERIFY(burner_->State().MFox.SetBurnPause(50));
        QVERIFY(burner_->State().MFox.SetImageMedium(3, 80));
        // The erase runs on the engine's thread: the drive is busy until its end is reported.
        QSignalSpy erased(&burner_->State().MFox, &TFoxBurnerSDK::EraseDone);
        QVERIFY(burner_->State().MFox.EraseDisc(true));
        QVERIFY(erased.wait(kRunTimeoutMs));
        QVERIFY(!QFile::exists(Path("disc/disc.bin")));
        session_->AnswerFromNow(TfrmConfirm::kYes);
        std::tie(outcome, text) = Burn({}, [](TfrmBurningProgress* progress) {
            progress->btnAbortClick();
            // Closing is refused while the burn runs.
            progress->btnCloseClick();
            QVERIFY(progress->isVisible());
        });
        QVERIFY2(outcome == JobOutcome::Canceled, qPrintable(text));
        QCOMPARE(text, QStringLiteral("Burn Abort!"));
        QCOMPARE(answers_->Messages, QStringList({"Please abort burning!", "Burn Abort!"}));
        QVERIFY(!QFile::exists(Path("disc/disc.bin")));
    }

    void aFailedBurnShowsTheEnginesWords()
    {
        QDir().mkpath(Path("disc/disc.bin.part"));
        Show();
        AddFolder(Path("music"));
        const auto [outcome, text] = Burn();
        QCOMPARE(outcome, JobOutcome::Failed);
        QVERIFY2(text.contains("disc.bin.part"), qPrintable(text));
        QVERIFY(!answers_->Messages.join('|').contains("Burn Success!"));
        QVERIFY(answers_->Messages.contains(text));
        QVERIFY(answers_->Folders.isEmpty());
        QVERIFY(!QFile::exists(Path("disc/disc.bin")));
    }

    void aDataCdTakesFilesOfAnyKindAndAnAudioCdTakesThemOffAgain()
    {
        QFile notes(Path("music/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        QVERIFY(notes.write("liner notes\n") > 0);
        notes.close();
        Show();
        SelectType(3);
        AddFolder(Path("music"));
        QCOMPARE(panel_->JobCount(), 4);
        QVERIFY(burner_->ProjectCaptions().contains(Path("music/notes.txt")));
        // A data disc needs the files' bytes, the text file's too.
        qint64 bytes = 0;
        for (const QString& path : burner_->ProjectCaptions())
            bytes += QFileInfo(path).size();
        QCOMPARE(burner_->CurrentProjectSize().Bytes, bytes);
        const auto [outcome, text] = Burn();
        QCOMPARE(outcome, JobOutcome::Done);
        const QString listing = testsupport::IsoListing(Path("disc/disc.iso"));
        QVERIFY2(listing.contains("'notes.txt'") && listing.contains("'two.mp3'"),
                 qPrintable(listing));
        QVERIFY2(text.endsWith("\nWritten: " + Path("disc/disc.iso")), qPrintable(text));
        QCOMPARE(answers_->Folders, QStringList({Path("disc")}));

        // Back to an Audio CD: the audio files stay, the text file goes, and the user is told.
        answers_->Clear();
        SelectType(0);
        QCOMPARE(burner_->ProjectCaptions().size(), 3);
        QVERIFY(!burner_->ProjectCaptions().contains(Path("music/notes.txt")));
        QCOMPARE(answers_->Messages,
                 QStringList({"Audio CD takes audio files only: 1 file was taken off the project "
                              "(notes.txt)."}));
        QVERIFY(panel_->SummaryText().startsWith("3 files in list"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel_->Listing(), testsupport::kListingTimeoutMs);
        QStringList listed;
        for (int row = 0; row < panel_->FolderList()->topLevelItemCount(); ++row)
            listed << panel_->FolderList()->topLevelItem(row)->text(0);
        QCOMPARE(listed.size(), 3);
        QVERIFY(!listed.contains("notes.txt"));
        // Nothing to take off: no message.
        answers_->Clear();
        SelectType(3);
        QCOMPARE(burner_->ProjectCaptions().size(), 3);
        QVERIFY(answers_->Messages.isEmpty());
    }

    void theImageRecorderWithoutAFolderSaysWhereToChooseOne()
    {
        burner_->State().ImageFolder.clear();
        Show();
        AddFolder(Path("music"));
        answers_->Clear();
        burner_->btnStartBurnClick();
        QCOMPARE(answers_->Messages,
                 QStringList({"There is no disc to burn to: choose a folder for the disc image "
                              "(Select Burning Device), or a drive with a writable disc in it."}));
        QVERIFY(!windows_->BurningProgress->isVisible());
    }

    void aDataCdProjectLoadsFilesOfAnyKind()
    {
        QFile notes(Path("music/notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        Show();
        SelectType(3);
        AddFolder(Path("music"));
        QCOMPARE(panel_->JobCount(), 4);
        savedAs_ = Path("data.vpl");
        burner_->findChild<QPushButton*>("btnSaveBurnList")->click();
        panel_->btnRemoveAllClick();
        loadFrom_ = Path("data.vpl");
        burner_->findChild<QPushButton*>("btnLoadBurnList")->click();
        QCOMPARE(panel_->JobCount(), 4);
        QVERIFY(burner_->ProjectCaptions().contains(Path("music/notes.txt")));
        QCOMPARE(burner_->ListedBurnType(), int(kBurnDataDisc));
    }

    void theDeviceWindowErasesTheImageDrive()
    {
        Show();
        AddFolder(Path("music"));
        QCOMPARE(Burn().first, JobOutcome::Done);
        TfrmDevice* device = windows_->Device;
        TfrmEraseProgress* erase = windows_->EraseProgress;
        QSignalSpy closed(erase, &QDialog::finished);
        int target = 0;
        QString activity;
        QTimer::singleShot(0, device, [&] {
            QTimer::singleShot(0, erase, [&] {
                target = erase->Target();
                activity = erase->ActivityText();
            });
            device->findChild<QPushButton*>("btnEraseQuick")->click();
            device->reject();
        });
        burner_->btnSelectDeviceClick();
        QCOMPARE(closed.size(), 1);
        QVERIFY2(target >= 70 && target <= 89, qPrintable(QString::number(target)));
        QCOMPARE(activity, QStringLiteral("Quick-erase rewritable disc"));
        QCOMPARE(erase->Progress(), 100);
        QVERIFY(answers_->Messages.isEmpty() || !answers_->Messages.last().startsWith("Erase"));
        QVERIFY(!QFile::exists(Path("disc/disc.bin")));
        QFile state(Path("disc/disc.state"));
        QVERIFY(state.open(QIODevice::ReadOnly));
        QVERIFY(state.readAll().contains("status=blank"));
    }

    void aCdRIsRefusedForErasing()
    {
        Show();
        QVERIFY(burner_->State().MFox.SetImageMedium(2, 80));
        TfrmDevice* device = windows_->Device;
        QTimer::singleShot(0, device, [&] {
            device->findChild<QPushButton*>("btnEraseFull")->click();
            device->reject();
        });
        burner_->btnSelectDeviceClick();
        QCOMPARE(answers_->Messages, QStringList({"Medium Unrewriteable"}));
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    void Show()
    {
        burner_->show();
        QVERIFY(QTest::qWaitForWindowExposed(burner_));
    }

    void AddFolder(const QString& folder) { burnertest::AddFolder(panel_, folder); }

    void SelectType(int position)
    {
        burner_->findChild<QComboBox*>("cboxBurnType")->setCurrentIndex(position);
        burner_->cboxBurnTypeChange(position);
    }

    std::pair<JobOutcome, QString> Burn(const burnertest::ProgressLook& look = {},
                                        const burnertest::ProgressLook& started = {})
    {
        return burnertest::Burn(burner_, windows_->BurningProgress, look, started, kRunTimeoutMs);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    WindowSet* windows_ = nullptr;
    testsupport::DialogAnswers* answers_ = nullptr;
    TfrmBurner* burner_ = nullptr;
    TSourcePanel* panel_ = nullptr;
    QStringList sources_;
    QString savedAs_;
    QString loadFrom_;
};

QTEST_MAIN(BurnerQTest)
#include "BurnerQTest.moc"
