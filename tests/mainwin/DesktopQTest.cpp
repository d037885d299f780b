// The main window as a desktop program: the play list's keys, files dropped on it or handed to
// it from outside, and what it remembers from one run to the next.

#include "burner/Burner.h"
#include "convert/Converter.h"
#include "mainwin/MainWindow.h"
#include "mainwin/PlayerRules.h"
#include "platform/IniFile.h"
#include "ripper/Ripper.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "support/DialogAnswers.h"
#include "support/Drops.h"
#include "support/MainFixtures.h"
#include "support/Timeouts.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/SourcePanel.h"
#include "widgets/WindowHabits.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using mainwintest::Session;
using testsupport::DialogAnswers;
using testsupport::WindowSession;

namespace {

constexpr int kRate = 8000;

bool WriteTone(const QString& path, int seconds)
{
    return testsupport::WriteWavTone(path, kRate, 1, kRate * seconds);
}

QString SelectedCaption(const Session& session)
{
    const QList<QTreeWidgetItem*> selected = session.List()->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// The play list has the keyboard, as after a click on it.
bool FocusList(const Session& session)
{
    session.Main()->activateWindow();
    if (!QTest::qWaitForWindowActive(session.Main())) return false;
    session.List()->setFocus();
    return session.List()->hasFocus();
}

bool WaitForListing(TfrmMain* main)
{
    if (!main->Listing()) return true;
    QSignalSpy listed(main, &TfrmMain::FolderListed);
    return listed.wait(testsupport::kListingTimeoutMs);
}

} // namespace

class DesktopQTest : public QObject
{
    Q_OBJECT
private slots:
    void keysOfThePlayListDoTheirActions()
    {
        Session session;
        QVERIFY(WriteTone(session.Path("a.wav"), 1));
        QVERIFY(WriteTone(session.Path("long.wav"), 30));
        session.Show();
        TfrmMain* main = session.Main();
        QVERIFY(FocusList(session));

        QVERIFY(session.Select("long.wav"));
        QTest::keyClick(session.List(), Qt::Key_Return);
        QCOMPARE(main->PlayingRow(), session.List()->indexOfTopLevelItem(session.Row("long.wav")));
        QTest::keyClick(session.List(), Qt::Key_Space);
        QVERIFY(main->Paused());
        QTest::keyClick(session.List(), Qt::Key_Space);
        QVERIFY(!main->Paused());
        // A playing row is neither deleted nor renamed.
        QTest::keyClick(session.List(), Qt::Key_Delete);
        QTest::keyClick(session.List(), Qt::Key_F2);
        QVERIFY(QFile::exists(session.Path("long.wav")));
        QVERIFY(!session.List()->viewport()->findChild<QLineEdit*>());
        main->btnStopClick();
        QCOMPARE(main->PlayingRow(), -1);

        // F2 opens the rename editor, whose own Return renames and does not play.
        QVERIFY(session.Select("a.wav"));
        QTest::keyClick(session.List(), Qt::Key_F2);
        auto* editor = session.List()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("b.wav");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(session.Path("b.wav")));
        QCOMPARE(main->PlayingRow(), -1);

        QVERIFY(FocusList(session));
        QVERIFY(session.Select("b.wav"));
        QTest::keyClick(session.List(), Qt::Key_Delete);
        QVERIFY(!QFile::exists(session.Path("b.wav")));
        QVERIFY(!session.Row("b.wav"));

        // A double click plays the row.
        QTreeWidgetItem* row = session.Row("long.wav");
        const QPoint centre = session.List()->visualItemRect(row).center();
        // As the window system delivers a double click: a click, then the second press.
        QTest::mouseClick(session.List()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(session.List()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(main->PlayingRow(), session.List()->indexOfTopLevelItem(row));
        main->btnStopClick();
    }

    void droppedFilesShowTheirFolderAndSelectTheFirst()
    {
        Session session;
        DialogAnswers& answers = session.AnswerFromNow(TfrmConfirm::kYes);
        QVERIFY(WriteTone(session.Path("here.wav"), 1));
        QDir(session.Folder()).mkpath("dropped");
        QVERIFY(WriteTone(session.Path("dropped/x.wav"), 1));
        QVERIFY(WriteTone(session.Path("dropped/y.wav"), 1));
        session.Show();
        TfrmMain* main = session.Main();

        const auto files = testsupport::UriList({session.Path("dropped/y.wav")});
        QVERIFY(testsupport::Drop(session.List()->viewport(), files.get()));
        QVERIFY(session.WaitForListing());
        QCOMPARE(main->CurrentFolder(), session.Path("dropped/"));
        QCOMPARE(session.Captions(), QStringList({"x.wav", "y.wav"}));
        QCOMPARE(SelectedCaption(session), QStringLiteral("y.wav"));

        // A folder is shown as it is.
        const auto folder = testsupport::UriList({session.Folder()});
        QVERIFY(testsupport::Drop(session.List()->viewport(), folder.get()));
        QVERIFY(session.WaitForListing());
        QCOMPARE(main->CurrentFolder(), session.Folder());

        // While a file plays the folder stays, as for a click in the tree.
        QVERIFY(session.Select("here.wav"));
        main->btnPlayClick();
        QVERIFY(testsupport::Drop(session.List()->viewport(), files.get()));
        QCOMPARE(main->CurrentFolder(), session.Folder());
        QCOMPARE(
            answers.Messages,
            QStringList({"You will not be able to change folder while playing or converting."}));
        main->btnStopClick();
    }

    void filesHandedBeforeTheFirstShowingAreItsStart()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("album");
        QVERIFY(WriteTone(dir.filePath("album/one.wav"), 1));
        QVERIFY(WriteTone(dir.filePath("album/two.wav"), 1));
        WindowSession session;
        WindowSet& windows = session.Windows();
        windows.Settings().ConvertOutputPath = dir.path() + "/";
        TfrmMain* main = windows.Main;
        main->OpenFiles({dir.filePath("missing.wav"), dir.filePath("album/two.wav")});
        main->show();
        QVERIFY(WaitForListing(main));
        QCOMPARE(main->CurrentFolder(), dir.filePath("album/"));
        QCOMPARE(main->SelectedFilePath(), dir.filePath("album/two.wav"));

        // Nothing that exists: nothing changes.
        main->OpenFiles({dir.filePath("nowhere/gone.wav")});
        QCOMPARE(main->CurrentFolder(), dir.filePath("album/"));
    }

    void rememberedStateSurvivesARestart()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("music");
        QDir(dir.path()).mkpath("other");
        QVERIFY(WriteTone(dir.filePath("music/song.wav"), 1));
        const QString stateFile = dir.filePath("state/state.ini");
        const QString music = dir.filePath("music/");
        const QString other = dir.filePath("other/");

        WindowSession session;
        QString settingsFile;
        {
            habits::Open(stateFile);
            WindowSet& windows = session.Windows();
            settingsFile = windows.Store().FilePath();
            TfrmMain* main = windows.Main;
            main->show();
            main->ShowFolder(music);
            QVERIFY(WaitForListing(main));
            main->resize(820, 610);
            main->findChild<QSplitter*>("spFileArea")->setSizes({260, 500});
            main->findChild<QComboBox*>("cboxPreset")->setCurrentIndex(kPresetPop);
            main->findChild<QSlider*>("tbVolume")->setValue(12345);
            main->findChild<QToolButton*>("btnMute")->click();
            TfrmConverter* converter = windows.Converter;
            converter->resize(910, 700);
            converter->Panel()->SetTreeFolder(other);
            converter->Panel()->ListFolder();
            QTRY_COMPARE(converter->Panel()->CurrentFolder(), other);
            // Closing the main window writes the state file.
            main->close();
            QVERIFY(QFile::exists(stateFile));
            habits::Close();
            session.Quit();
        }
        // The state is kept apart from the settings file.
        platform::IniFile settings(settingsFile);
        settings.Load();
        QVERIFY(!settings.Sections().contains("MainWindow", Qt::CaseInsensitive));
        platform::IniFile state(stateFile);
        QVERIFY(state.Load());
        QCOMPARE(state.ReadString("MainWindow", "Folder", ""), music);

        habits::Open(stateFile);
        session.Start();
        WindowSet& windows = session.Windows();
        TfrmMain* main = windows.Main;
        main->show();
        QVERIFY(WaitForListing(main));
        QCOMPARE(main->CurrentFolder(), music);
        QCOMPARE(main->size(), QSize(820, 610));
        QCOMPARE(main->findChild<QSplitter*>("spFileArea")->sizes().value(0), 260);
        QCOMPARE(main->findChild<QComboBox*>("cboxPreset")->currentText(), QStringLiteral("Pop"));
        const EqualizerPositions pop = PresetPositions(kPresetPop, {});
        for (int band = 0; band < audio::kBands; ++band)
            QCOMPARE(main->findChild<QSlider*>(QStringLiteral("tbEQ%1").arg(band + 1))->value(),
                     pop[size_t(band)]);
        QCOMPARE(main->findChild<QSlider*>("tbVolume")->value(), 12345);
        QCOMPARE(main->Player().Volume(), VolumeForSlider(12345));
        QVERIFY(main->Player().Mute());
        TfrmConverter* converter = windows.Converter;
        QCOMPARE(converter->size(), QSize(910, 700));
        // The main window hands no folder: the converter opens where it was left.
        converter->SetBrowserFolder(QString());
        converter->show();
        QTRY_COMPARE(converter->Panel()->CurrentFolder(), other);
        converter->hide();
        habits::Close();
    }

    void ripperAndBurnerKeepTheirSizesAndTheBurnersFolderAcrossARestart()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("project");
        const QString stateFile = dir.filePath("state/state.ini");
        const QString project = dir.filePath("project/");
        WindowSession session;
        {
            habits::Open(stateFile);
            WindowSet& windows = session.Windows();
            windows.Ripper->resize(930, 640);
            windows.Burner->resize(880, 620);
            windows.Burner->Panel()->SetTreeFolder(project);
            windows.Burner->Panel()->ListFolder();
            QTRY_COMPARE(windows.Burner->Panel()->CurrentFolder(), project);
            habits::Close();
            session.Quit();
        }
        platform::IniFile state(stateFile);
        QVERIFY(state.Load());
        QVERIFY(state.Sections().contains("Ripper"));
        QVERIFY(state.Sections().contains("Burner"));
        QCOMPARE(state.ReadString("Burner", "Folder", ""), project);

        habits::Open(stateFile);
        session.Start();
        WindowSet& windows = session.Windows();
        QCOMPARE(windows.Ripper->size(), QSize(930, 640));
        QCOMPARE(windows.Burner->size(), QSize(880, 620));
        habits::Close();
    }

    void positionsTextRoundTripsAndRefusesWhatIsNotTwelveBands()
    {
        const EqualizerPositions pop = PresetPositions(kPresetPop, {});
        QCOMPARE(ParsePositions(PositionsText(pop)), std::optional(pop));
        const struct
        {
            const char* text;
        } bad[] = {{""},
                   {"1,2,3"},
                   {"0,0,0,0,0,0,0,0,0,0,0,0,0"},
                   {"0,0,0,0,0,0,0,0,0,0,0,x"},
                   {"0,0,0,0,0,0,0,0,0,0,0,15001"}};
        for (const auto& c : bad)
            QVERIFY2(!ParsePositions(QString::fromLatin1(c.text)), c.text);
    }
};

QTEST_MAIN(DesktopQTest)
#include "DesktopQTest.moc"
