#include "audio/AudioFile2LameEnc.h"
#include "core/Helpers.h"
#include "dialogs/Confirm.h"
#include "mainwin/MainWindow.h"
#include "support/Junk.h"
#include "support/MainFixtures.h"
#include "support/Tone.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace mainwintest;

namespace {

QStringList EnabledItems(TfrmMain* main)
{
    main->popPlayListPopup();
    QStringList enabled;
    for (const char* name : {"muConvertWAV", "muConvertMP3", "muConvertOGG", "muConvertWMA",
                             "muConvertOPUS", "muCancel", "muEmail", "muRename", "muDelete"}) {
        auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
        if (action && action->isEnabled()) enabled << QString::fromLatin1(name);
    }
    return enabled;
}

void Play(const Session& session, const QString& caption)
{
    QVERIFY(session.Select(caption));
    session.Main()->findChild<QToolButton*>("btnPlay")->click();
}

} // namespace

class PlayListQTest : public QObject
{
    Q_OBJECT
private slots:
    void listsTheAudioFilesOfTheFolderOnly()
    {
        Session session;
        QVERIFY(testsupport::MakeTone(
            session.Path("a.MP3"),
            [](audio::TAudioFile2& w) {
                audio::TAudioFile2LameEnc lame;
                lame.SetConstantBitrate(true);
                w.SetMP3Format(44100, 128, 2, lame);
            },
            44100));
        QVERIFY(testsupport::WriteWavTone(session.Path("b.wav"), 8000, 1, 16000));
        QVERIFY(testsupport::WriteJunk(session.Path("c.txt"), 100));
        QVERIFY(QDir(session.Folder()).mkdir("sub"));
        QVERIFY(testsupport::WriteWavTone(session.Path("sub/d.wav"), 8000, 1, 800));
        session.Show();
        QCOMPARE(session.Main()->CurrentFolder(), session.Folder());
        QCOMPARE(session.Captions(), QStringList({"a.MP3", "b.wav"}));
        const QTreeWidgetItem* wav = session.Row("b.wav");
        QCOMPARE(wav->text(kColumnFormat), QString("WAV"));
        QCOMPARE(wav->text(kColumnDuration), FormatDuration(2000));
        QCOMPARE(wav->text(kColumnSize), FormatFileSize(QFileInfo(session.Path("b.wav")).size()));
        QCOMPARE(wav->text(kColumnStatus), QString(" "));
        QCOMPARE(session.Row("a.MP3")->text(kColumnFormat), QString("MP3"));
        QCOMPARE(session.List()->headerItem()->text(kColumnFileName), QString("File name"));
        QVERIFY(session.List()->columnWidth(kColumnStatus) >= 140);

        // The listed folder is not listed again by a click, only by a refresh.
        QVERIFY(testsupport::WriteWavTone(session.Path("e.wav"), 8000, 1, 800));
        session.Main()->tvFoldersClick();
        QCOMPARE(session.List()->topLevelItemCount(), 2);
        session.Main()->RefreshPlayList();
        QVERIFY(session.WaitForListing());
        QCOMPARE(session.Captions(), QStringList({"a.MP3", "b.wav", "e.wav"}));
    }

    void sortingBySizePutsBytesBeforeKilobytesBeforeMegabytes()
    {
        Session session;
        QVERIFY(testsupport::WriteJunk(session.Path("a.wav"), 3 * 1048576 + 5000));
        QVERIFY(testsupport::WriteJunk(session.Path("b.wav"), 900));
        QVERIFY(testsupport::WriteJunk(session.Path("c.wav"), 2048));
        session.Show();
        QCOMPARE(session.Captions(), QStringList({"a.wav", "b.wav", "c.wav"}));
        QHeaderView* header = session.List()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(kColumnSize) + 10, 5));
        QCOMPARE(session.Main()->SortColumn(), int(kColumnSize));
        QCOMPARE(session.Captions(), QStringList({"b.wav", "c.wav", "a.wav"}));
        session.Main()->lvPlayListColumnClick(kColumnFileName);
        QCOMPARE(session.Captions(), QStringList({"a.wav", "b.wav", "c.wav"}));
    }

    void contextMenuFollowsTheRowState()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("idle.wav"), 8000, 1, 8000));
        QVERIFY(testsupport::WriteWavTone(session.Path("long.wav"), 44100, 2, 44100 * 40));
        QVERIFY(testsupport::WriteWavTone(session.Path("tone.wav"), 8000, 1, 8000 * 30));
        session.Show();
        TfrmMain* main = session.Main();

        session.List()->clearSelection();
        QCOMPARE(EnabledItems(main), QStringList());

        QVERIFY(session.Select("idle.wav"));
        QCOMPARE(EnabledItems(main),
                 QStringList({"muConvertMP3", "muConvertOGG", "muConvertWMA", "muConvertOPUS",
                              "muEmail", "muRename", "muDelete"}));

        Play(session, "tone.wav");
        QCOMPARE(main->PlayingRow(), session.List()->indexOfTopLevelItem(session.Row("tone.wav")));
        QCOMPARE(EnabledItems(main), QStringList({"muConvertMP3", "muConvertOGG", "muConvertWMA",
                                                  "muConvertOPUS", "muEmail"}));

        QVERIFY(session.Select("long.wav"));
        main->findChild<QAction*>("muConvertOGG")->trigger();
        QVERIFY(main->ConversionRuns());
        QCOMPARE(EnabledItems(main), QStringList({"muCancel", "muEmail"}));
        // While a conversion runs, an idle row can be renamed but not converted.
        QVERIFY(session.Select("idle.wav"));
        QCOMPARE(EnabledItems(main), QStringList({"muEmail", "muRename", "muDelete"}));

        QVERIFY(session.Select("long.wav"));
        main->popPlayListPopup();
        main->findChild<QAction*>("muCancel")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!main->ConversionRuns(), 60000);
        QVERIFY(!QFile::exists(session.Path("long.ogg")));
        main->findChild<QToolButton*>("btnStop")->click();
        QCOMPARE(main->PlayingRow(), -1);
    }

    void renameKeepsTheExtensionAndMovesTheFile()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("b.wav"), 8000, 1, 8000));
        QVERIFY(testsupport::WriteWavTone(session.Path("playing.wav"), 8000, 1, 8000 * 30));
        session.Show();
        TfrmMain* main = session.Main();
        QVERIFY(session.Select("b.wav"));
        main->findChild<QAction*>("muRename")->trigger();
        auto* editor = session.List()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("renamed.txt");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(session.Path("renamed.wav")));
        QVERIFY(!QFile::exists(session.Path("b.wav")));
        QVERIFY(session.Row("renamed.wav"));
        QVERIFY(!session.Row("b.wav"));

        // A playing row cannot be renamed.
        Play(session, "playing.wav");
        main->muRenameClick();
        QVERIFY(!session.List()->viewport()->findChild<QLineEdit*>() ||
                !session.List()->viewport()->findChild<QLineEdit*>()->isVisible());
        main->btnStopClick();
    }

    void renameOntoAnExistingFileKeepsBoth()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("one.wav"), 8000, 1, 8000));
        QVERIFY(testsupport::WriteWavTone(session.Path("two.wav"), 8000, 1, 4000));
        const qint64 twoSize = QFileInfo(session.Path("two.wav")).size();
        session.Show();
        QVERIFY(session.Select("one.wav"));
        session.Main()->muRenameClick();
        auto* editor = session.List()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("two");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(session.Row("one.wav"));
        QVERIFY(QFile::exists(session.Path("one.wav")));
        QCOMPARE(QFileInfo(session.Path("two.wav")).size(), twoSize);
    }

    void deleteMovesTheFileToTheTrashAndRemovesTheRow()
    {
        // A home of its own on the same disk as the files, so the trash is its XDG one.
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME"), savedData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("keep.wav"), 8000, 1, 800));
        QVERIFY(testsupport::WriteWavTone(session.Path("gone.wav"), 8000, 1, 800));
        session.Show();
        QVERIFY(session.Select("gone.wav"));
        session.Main()->findChild<QAction*>("muDelete")->trigger();
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);
        QVERIFY(!QFile::exists(session.Path("gone.wav")));
        QVERIFY(QFile::exists(home.path() + "/data/Trash/files/gone.wav"));
        QCOMPARE(session.Captions(), QStringList({"keep.wav"}));
        QVERIFY(QFile::exists(session.Path("keep.wav")));
        auto* info = session.Main()->findChild<QLabel*>("lbInfo");
        QCOMPARE(info->text(), QStringLiteral("Moved to the trash"));
        // The line of a finished action goes when the next one starts.
        QVERIFY(session.Select("keep.wav"));
        session.Main()->btnPlayClick();
        QVERIFY(info->text() != QStringLiteral("Moved to the trash"));
        session.Main()->StopPlayback();
    }

    void nameColumnTakesTheWidthAndStatusFitsItsText()
    {
        Session session;
        session.Show();
        QTreeWidget* list = session.List();
        const QFontMetrics metrics(list->font());
        for (const char* text : {"Playing 00 : 00 : 12", "Converting 100% done"})
            QVERIFY2(list->columnWidth(4) >= metrics.horizontalAdvance(text) + 8, text);
        // The window starts on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(session.Main()->width() <= screen.width());
        // At the default size a usual name is shown whole, beside the status at its width.
        session.Main()->resize(TfrmMain::kClientWidth, TfrmMain::kClientHeight);
        QCoreApplication::processEvents();
        const char* usual = "01 - The Harbour Band - Morning Walk (Live).flac";
        QVERIFY2(list->columnWidth(0) >= metrics.horizontalAdvance(usual) + 8,
                 qPrintable(QStringLiteral("%1 for %2")
                                .arg(list->columnWidth(0))
                                .arg(metrics.horizontalAdvance(usual))));
        for (const char* text : {"Playing 00 : 00 : 12", "Converting 100% done"})
            QVERIFY2(list->columnWidth(4) >= metrics.horizontalAdvance(text) + 8, text);
        QList<int> before;
        for (int column = 0; column < 5; ++column)
            before << list->columnWidth(column);
        session.Main()->resize(1000, 700);
        QCoreApplication::processEvents();
        QVERIFY(list->columnWidth(0) > before[0]);
        for (int column = 1; column < 5; ++column)
            QCOMPARE(list->columnWidth(column), before[column]);
    }

    void folderCannotChangeWhilePlaying()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("tone.wav"), 8000, 1, 8000 * 30));
        QVERIFY(QDir(session.Folder()).mkdir("other"));
        QVERIFY(testsupport::WriteWavTone(session.Path("other/x.wav"), 8000, 1, 800));
        session.Show();
        Play(session, "tone.wav");
        DialogAnswers& answers = session.AnswerFromNow(TfrmConfirm::kYes);
        session.Main()->ShowFolder(session.Path("other"));
        QCOMPARE(
            answers.Texts,
            QStringList({"You will not be able to change folder while playing or converting."}));
        QCOMPARE(session.Main()->CurrentFolder(), session.Folder());
        QCOMPARE(session.Captions(), QStringList({"tone.wav"}));

        session.Main()->btnStopClick();
        session.Main()->ShowFolder(session.Path("other"));
        QVERIFY(session.WaitForListing());
        QCOMPARE(session.Captions(), QStringList({"x.wav"}));
        QCOMPARE(answers.Texts.size(), 1);
    }

    void refreshWhilePlayingFindsThePlayingRowAgain()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("m.wav"), 8000, 1, 8000 * 30));
        QVERIFY(testsupport::WriteWavTone(session.Path("z.wav"), 8000, 1, 800));
        session.Show();
        Play(session, "m.wav");
        QVERIFY(testsupport::WriteWavTone(session.Path("a.wav"), 8000, 1, 800));
        session.Main()->RefreshPlayList();
        QVERIFY(session.WaitForListing());
        QCOMPARE(session.Captions(), QStringList({"a.wav", "m.wav", "z.wav"}));
        QCOMPARE(session.Main()->PlayingRow(), 1);
        QCOMPARE(RowStateOf(session.Row("m.wav")->text(kColumnDuration)), RowState::Playing);
        session.Main()->btnStopClick();
        QCOMPARE(RowStateOf(session.Row("m.wav")->text(kColumnDuration)), RowState::Idle);
    }

    void emailHandsTheSelectedFileToTheMailComposer()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("share.wav"), 8000, 1, 800));
        const QString record = session.Path("mail.txt");
        const QString script = session.Path("mail.sh");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nout=\"$1\"; shift\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && "
                   "mv \"$out.tmp\" \"$out\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray saved = qgetenv("VIREO_MAIL_COMMAND");
        qputenv("VIREO_MAIL_COMMAND", (script + " " + record).toUtf8());
        session.Show();
        QVERIFY(session.Select("share.wav"));
        session.Main()->findChild<QAction*>("muEmail")->trigger();
        qputenv("VIREO_MAIL_COMMAND", saved);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile sent(record);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        const QStringList arguments = QString::fromUtf8(sent.readAll()).split('\n');
        QVERIFY(arguments.contains("Share with you"));
        QVERIFY(arguments.contains("Hi"));
        QVERIFY(arguments.contains(session.Path("share.wav")));
    }

    void rowClickShowsTheDescription()
    {
        Session session;
        QVERIFY(testsupport::WriteWavTone(session.Path("x.wav"), 8000, 1, 800));
        session.Show();
        QVERIFY(session.Select("x.wav"));
        audio::TAudioInformation2 info;
        info.OpenFile(session.Path("x.wav"));
        QVERIFY(!info.Description().isEmpty());
        QCOMPARE(session.Main()->findChild<QLabel*>("lbInfo")->text(), info.Description());
    }
};

QTEST_MAIN(PlayListQTest)
#include "PlayListQTest.moc"
