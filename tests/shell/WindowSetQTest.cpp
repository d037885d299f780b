#include "burner/Burner.h"
#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "joiner/Joiner.h"
#include "mainwin/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStore.h"
#include "shell/HelpKey.h"
#include "shell/WindowSet.h"
#include "splitter/Splitter.h"
#include "support/WindowSession.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class WindowSetQTest : public QObject
{
    Q_OBJECT
private slots:
    void fifteenWindowsCreatedInOrder()
    {
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        QCOMPARE(windows.CreationOrder(),
                 QStringList({"frmMain", "frmOptions", "frmPathSelect", "frmConfirm", "frmSplitter",
                              "frmBurner", "frmJoiner", "frmConverter", "frmBurningProgress",
                              "frmDevice", "frmEraseProgress", "frmCustomFileName", "frmRipper",
                              "frmRProgress", "frmTrans"}));
        QCOMPARE(&windows.Settings(), &windows.Store().Record());
        QCOMPARE(windows.Converter->windowTitle(), QString("Vireo Audio Converter: Converter"));
        QCOMPARE(windows.Joiner->windowTitle(), QString("Vireo Audio Converter: Joiner"));
        QCOMPARE(windows.Burner->windowTitle(), QString("Vireo Audio Converter: CD Burner"));
    }

    void mainWindowIsBorderlessWithItsSizeAndLimits()
    {
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        TfrmMain* main = windows.Main;
        QVERIFY(main->windowFlags() & Qt::FramelessWindowHint);
        // 960 x 550, or less on a screen smaller than that.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QCOMPARE(main->size(), QSize(960, 550).boundedTo(screen));
        QCOMPARE(main->minimumSize(), QSize(200, 50));
        QCOMPARE(main->maximumSize(), QSize(1024, 738));
        QCOMPARE(main->findChild<QLabel*>("lbCaption")->text(), QString("Vireo Audio Converter"));
        QCOMPARE(main->windowTitle(), QString("Vireo Audio Converter 3.1"));
    }

    void toolbarButtonsStandInOrderWithTheirHintsAndShortcuts()
    {
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        // A button without a hint of its own names itself beside its shortcut.
        const QList<QPair<QString, QString>> expected = {
            {"btnBurner", "CD Burner (Ctrl+Shift+B)"},
            {"btnConverter", "Edit selected audio file (Ctrl+Shift+C)"},
            {"btnSplitter", "Split selected audio file (Ctrl+Shift+S)"},
            {"btnJoiner", "Merge selected audio files (Ctrl+Shift+J)"},
            {"btnRipper", "CD Ripper (Ctrl+Shift+R)"},
            {"btnOptions", "Options (Ctrl+,)"},
            {"btnHelp", "Help (F1)"},
            {"btnPlayerClose", "Exit (Ctrl+Q)"},
        };
        int lastX = -1;
        windows.Main->show();
        for (const auto& [name, hint] : expected) {
            auto* button = windows.Main->findChild<QToolButton*>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->toolTip(), hint);
            QVERIFY2(button->x() > lastX, qPrintable(name));
            lastX = button->x();
        }
    }

    void splitterWithoutSelectionShowsTheMessageAndStaysClosed()
    {
        testsupport::WindowSession session(TfrmConfirm::kNo);
        WindowSet& windows = session.Windows();
        windows.Main->findChild<QToolButton*>("btnSplitter")->click();
        QCOMPARE(session.Answers().Messages, QStringList{"Please select an audio file"});
        QVERIFY(session.Answers().Questions.isEmpty());
        QVERIFY(!windows.Splitter->isVisible());
        QVERIFY(windows.Splitter->FileName().isEmpty());
    }

    // The Help button and F1 open the guide: the button its index, F1 the active window's page,
    // or the index when the guide has no such page (the test programs' folder holds no guide).
    void helpButtonAndF1OpenTheGuide()
    {
        QCOMPARE(HelpPageFor("frmConverter"), QString("converter.html"));
        QCOMPARE(HelpPageFor("frmDevice"), QString("burner.html"));
        QCOMPARE(HelpPageFor("frmConfirm"), QString());

        QTemporaryDir dir;
        const QString record = dir.filePath("opened");
        const QString script = dir.filePath("open.sh");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$2\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VIREO_OPEN_COMMAND", (script + " " + record).toUtf8());
        auto opened = [&] {
            QFile result(record);
            const QString path = result.open(QIODevice::ReadOnly)
                                     ? QString::fromUtf8(result.readAll()).trimmed()
                                     : "";
            QFile::remove(record);
            return path;
        };
        const QString index = platform::ProgramFolder() + "help/index.html";

        HelpKey helpKey;
        qApp->installEventFilter(&helpKey);
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        windows.Main->show();
        windows.Main->findChild<QToolButton*>("btnHelp")->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(opened(), index);

        QApplication::setActiveWindow(windows.Main);
        QTest::keyClick(windows.Main, Qt::Key_F1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(opened(), index);
        qApp->removeEventFilter(&helpKey);
    }

    void closeButtonTakesTheTitleBarClosePath()
    {
        testsupport::WindowSession session;
        WindowSet& windows = session.Windows();
        windows.Main->show();
        QSignalSpy closed(windows.Main, &TfrmMain::Closed);
        windows.Main->findChild<QToolButton*>("btnPlayerClose")->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!windows.Main->isVisible());
        windows.Main->show();
        windows.Main->findChild<QToolButton*>("btnCaptionClose")->click();
        QCOMPARE(closed.count(), 2);
    }
};

QTEST_MAIN(WindowSetQTest)
#include "WindowSetQTest.moc"
