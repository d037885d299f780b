#include "convert/Converter.h"
#include "dialogs/Confirm.h"
#include "jobs/ConversionJob.h"
#include "jobs/ConvertorThread.h"
#include "options/Options.h"
#include "platform/MessageEvent.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "settings/SettingsStore.h"
#include "shell/WindowSet.h"
#include "support/Decode.h"
#include "support/Junk.h"
#include "support/Media.h"
#include "support/TestRegistry.h"
#include "support/Timeouts.h"
#include "support/Tone.h"
#include "support/WindowSession.h"
#include "widgets/ReportList.h"
#include "widgets/SourcePanel.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Outcome = TfrmConverter::JobOutcome;
constexpr int kRunTimeoutMs = 120000;
constexpr int kToneRate = 22050;

} // namespace

class ConverterRunQTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(registry_.Registered()); }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // A settings file of the test's own: what a test confirms never reaches the next one.
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kYes);
        QVERIFY(session_->StartUp());
        store_ = &session_->Store();
        windows_ = &session_->Windows();
        answers_ = &session_->Answers();
        // These runs follow their jobs one at a time; side by side is a test of its own.
        store_->Values().ConversionsAtOnce = 1;
        QVERIFY(store_->Confirm());
        PublishedSettings& s = windows_->Settings();
        s.ConvertSaveToAppointed = false;
        s.ConvertAddNew = true;
        s.PreserveID = true;
        s.DeleteSource = false;
        s.ShutDown = false;
        converter_ = windows_->Converter;
        panel_ = converter_->Panel();
    }

    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    void windowStartsIdleWithAACChosen()
    {
        QCOMPARE(converter_->objectName(), QStringLiteral("frmConverter"));
        QCOMPARE(converter_->windowTitle(), QStringLiteral("Vireo Audio Converter: Converter"));
        auto* formats = converter_->findChild<QComboBox*>("comboxConvertOutputFormat");
        QCOMPARE(formats->currentText(), QStringLiteral("AAC"));
        QCOMPARE(formats->count(), 13);
        QCOMPARE(formats->itemText(0), QStringLiteral("WAV"));
        QCOMPARE(formats->itemText(11), QStringLiteral("3GP"));
        QCOMPARE(formats->itemText(12), QStringLiteral("OPUS"));
        // An empty list starts nothing.
        Button("btnStartConvert")->click();
        QVERIFY(!converter_->Running());
    }

    void mp3RunShowsTheSecondJobsHalfInItsRowAndOverall()
    {
        AddTones({"one.wav", "two.wav", "three.wav"}, 2.0);
        QString rowAtHalf, overallAtHalf;
        bool startHidden = false;
        bool listReadableButLocked = false;
        connect(converter_, &TfrmConverter::JobStarted, this, [&](int row) {
            if (row != 1) return;
            startHidden =
                Button("btnStartConvert")->isHidden() && !Button("btnCancelConvert")->isHidden();
            // A click on a row during the run changes nothing, and the list is not greyed.
            TReportList* list = panel_->JobList();
            list->clearSelection();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(2)).center());
            listReadableButLocked =
                list->isEnabled() && list->Locked() && list->selectedItems().isEmpty();
            // As the job's worker reports half of the second file.
            platform::SendMessage(converter_->Run().Job(1), TConvertor::kProgressMessage, 1, 50);
            rowAtHalf = panel_->JobStatus(1);
            overallAtHalf = Label2();
        });
        QVERIFY(Run("MP3"));
        QCOMPARE(rowAtHalf, QStringLiteral("Converting: 50 % done"));
        QCOMPARE(overallAtHalf, QStringLiteral("Converting: 50 % done"));
        QVERIFY(startHidden);
        QVERIFY(listReadableButLocked);
        QCOMPARE(Statuses(), QStringList({"Done", "Done", "Done"}));
        for (const char* name : {"one.mp3", "two.mp3", "three.mp3"})
            QVERIFY2(testsupport::DecodeWithFFmpeg(Path(name)).frames > 40000, name);
        QCOMPARE(answers_->Messages,
                 QStringList({"Convert finished\n3 files written in " + dir_->path()}));
        QCOMPARE(answers_->Folders, QStringList({dir_->path()}));
        QVERIFY(!Button("btnStartConvert")->isHidden());
        QVERIFY(Button("btnCancelConvert")->isHidden());
        QVERIFY(!panel_->JobList()->Locked());
        QCOMPARE(Label2(), panel_->SummaryText());
    }

    void conversionsAtOnceComeFromThePublishedSettings_data()
    {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<int>("finishedWhenSecondStarts");
        QTest::newRow("one after the other") << 1 << 1;
        QTest::newRow("side by side") << 2 << 0;
    }

    void conversionsAtOnceComeFromThePublishedSettings()
    {
        QFETCH(int, atOnce);
        QFETCH(int, finishedWhenSecondStarts);
        // The options window holds the number; the converter has no control of its own for it.
        QVERIFY(!converter_->findChild<QSpinBox*>("spinConversionsAtOnce"));
        // As many as the machine has cores.
        if (atOnce > settings_lists::MaxConversionsAtOnce())
            QSKIP("one core: nothing runs side by side");
        store_->Values().ConversionsAtOnce = atOnce;
        QVERIFY(store_->Confirm());
        AddTones({"one.wav", "two.wav", "three.wav"}, 20.0);
        int finishedWhenSecondStarted = -1;
        int finished = 0;
        connect(converter_, &TfrmConverter::JobFinished, this, [&] { ++finished; });
        connect(converter_, &TfrmConverter::JobStarted, this, [&](int row) {
            if (row == 1) finishedWhenSecondStarted = finished;
        });
        QVERIFY(Run("MP3"));
        QCOMPARE(finishedWhenSecondStarted, finishedWhenSecondStarts);
        QCOMPARE(Statuses(), QStringList({"Done", "Done", "Done"}));
        QCOMPARE(answers_->Messages,
                 QStringList({"Convert finished\n3 files written in " + dir_->path()}));
    }

    void controlFormatsWriteFilesFFmpegDecodes_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* format : {"AC3", "3G2", "3GP", "AAC"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }

    void controlFormatsWriteFilesFFmpegDecodes()
    {
        QFETCH(QString, format);
        AddTones({"tone.wav"}, 2.0);
        QVERIFY(Run(format));
        QCOMPARE(Statuses(), QStringList({"Done"}));
        const QString target = Path("tone.") + format.toLower();
        QVERIFY2(testsupport::DecodeWithFFmpeg(target).frames > 20000, qPrintable(target));
        QVERIFY(!QFileInfo::exists(Path("tone_Tmp.") + format.toLower()));
    }

    void cancellingTheSecondOfThreeStopsTheRunQuietly_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("worker") << QStringLiteral("MP3");
        QTest::newRow("control") << QStringLiteral("FLAC");
    }

    void cancellingTheSecondOfThreeStopsTheRunQuietly()
    {
        QFETCH(QString, format);
        AddTones({"one.wav", "two.wav", "three.wav"}, 3.0);
        CancelAt(1);
        QVERIFY(Run(format));
        QCOMPARE(Statuses(), QStringList({"Done", "Canceled", " "}));
        const QString ext = format.toLower();
        QVERIFY(QFileInfo(Path("one.") + ext).size() > 0);
        QVERIFY(!QFileInfo::exists(Path("two.") + ext));
        QVERIFY(!QFileInfo::exists(Path("three.") + ext));
        QVERIFY(answers_->Messages.isEmpty());
        QCOMPARE(converter_->CurrentJob(), -1);

        // The next run starts with every row's status cleared.
        QStringList statusesAtStart;
        connect(converter_, &TfrmConverter::JobStarted, this, [&](int row) {
            if (row == 0) statusesAtStart = Statuses();
        });
        QVERIFY(Run(format));
        QCOMPARE(statusesAtStart, QStringList({" ", " ", " "}));
    }

    void deleteSourceKeepsCancelledAndFailedSources_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("worker") << QStringLiteral("WAV");
        QTest::newRow("control") << QStringLiteral("AC3");
    }

    void deleteSourceKeepsCancelledAndFailedSources()
    {
        QFETCH(QString, format);
        windows_->Settings().DeleteSource = true;
        QVERIFY(testsupport::WriteJunk(Path("b-broken.wav")));
        AddTones({"a.wav", "c.wav", "d.wav"}, 2.0);
        QCOMPARE(panel_->JobCaption(1), Path("b-broken.wav"));
        CancelAt(3);
        // WAV to WAV next to the source: the target gets " New", the source must still go.
        QVERIFY(Run(format));
        QCOMPARE(Statuses(), QStringList({"Done", "Failed", "Done", "Canceled"}));
        QVERIFY(!QFileInfo::exists(Path("a.wav")));
        QVERIFY(QFileInfo::exists(Path("b-broken.wav")));
        QVERIFY(!QFileInfo::exists(Path("c.wav")));
        QVERIFY(QFileInfo::exists(Path("d.wav")));
        const QString ext = format.toLower();
        const QString suffix = format == QLatin1String("WAV") ? QStringLiteral(" New.") : ".";
        QVERIFY(testsupport::DecodeWithFFmpeg(Path("a") + suffix + ext).frames > 20000);
        QVERIFY(testsupport::DecodeWithFFmpeg(Path("c") + suffix + ext).frames > 20000);
        QVERIFY(!QFileInfo::exists(Path("d") + suffix + ext));
    }

    void unreadableSourceFailsAndTheRunGoesOn_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("worker") << QStringLiteral("OGG");
        QTest::newRow("control") << QStringLiteral("M4A");
    }

    void unreadableSourceFailsAndTheRunGoesOn()
    {
        QFETCH(QString, format);
        QVERIFY(testsupport::WriteJunk(Path("a-broken.wav")));
        AddTones({"b.wav"}, 1.0);
        QVERIFY(Run(format));
        QCOMPARE(Statuses(), QStringList({"Failed", "Done"}));
        QVERIFY(!QFileInfo::exists(Path("a-broken.") + format.toLower()));
        QVERIFY(testsupport::DecodeWithFFmpeg(Path("b.") + format.toLower()).frames > 10000);
        QCOMPARE(answers_->Messages.size(), 1);
        QVERIFY2(answers_->Messages[0].startsWith("Convert finished, 1 of 2"),
                 qPrintable(answers_->Messages[0]));
    }

    void closingDuringARunCancelsAndHides()
    {
        AddTones({"one.wav", "two.wav"}, 3.0);
        converter_->show();
        QVERIFY(QTest::qWaitForWindowExposed(converter_));
        bool hiddenAtOnce = false;
        connect(converter_, &TfrmConverter::JobStarted, this, [&](int row) {
            if (row != 0 || !answers_->Questions.isEmpty()) return;
            converter_->close();
            hiddenAtOnce = !converter_->isVisible();
        });
        QVERIFY(Run("MP3"));
        QCOMPARE(answers_->Questions,
                 QStringList({"Converting in progress, do you want to cancel ?"}));
        QVERIFY(hiddenAtOnce);
        QVERIFY(!converter_->isVisible());
        QCOMPARE(Statuses(), QStringList({"Canceled", " "}));
        QVERIFY(answers_->Messages.isEmpty());

        // The next run that finishes leaves the window open.
        converter_->show();
        QVERIFY(QTest::qWaitForWindowExposed(converter_));
        QVERIFY(Run("MP3"));
        QCOMPARE(Statuses(), QStringList({"Done", "Done"}));
        QVERIFY(converter_->isVisible());
        QCOMPARE(answers_->Messages,
                 QStringList({"Convert finished\n2 files written in " + dir_->path()}));
        converter_->close();
        QVERIFY(!converter_->isVisible());
    }

    void endReportedTwiceCompletesEachJobOnce()
    {
        // Raw AAC sources: their packets cover the whole file, so the control reports the
        // end of the input before its final report.
        AddTones({"a.wav", "b.wav"}, 2.0);
        QVERIFY(Run("AAC"));
        panel_->btnRemoveAllClick();
        // The folder list shows only the four readable formats; the rows are added as such.
        for (const char* name : {"a.aac", "b.aac"})
            panel_->AppendJob(Path(name), "AAC", "00 : 00 : 02", "1 KB");
        QMap<int, int> completions;
        connect(converter_, &TfrmConverter::JobFinished, this,
                [&](int row, Outcome) { ++completions[row]; });
        QVERIFY(Run("AC3"));
        // A job ends only after the control's thread has, so every report it made is queued by
        // now: deliver them all, then count.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(completions.value(0), 1);
        QCOMPARE(completions.value(1), 1);
        QCOMPARE(Statuses(), QStringList({"Done", "Done"}));
        QVERIFY(testsupport::DecodeWithFFmpeg(Path("a.ac3")).frames > 20000);
        QVERIFY(testsupport::DecodeWithFFmpeg(Path("b.ac3")).frames > 20000);
    }

    void optionsConfirmedDuringARunChangeOnlyItsPriority()
    {
        // Short enough to finish at the idle priority on a busy machine.
        QVERIFY(testsupport::WriteWavTone(Path("next.wav"), kToneRate, 2, 10 * kToneRate));
        AddTones({"long.wav"}, 30.0);
        QCOMPARE(IdleThreads(), 0);
        SettingsStore& store = windows_->Options->Store();
        const int storedBitRate = store.Values().MP3BitRate;
        int idleSeen = 0;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            idleSeen = std::max(idleSeen, IdleThreads());
            if (idleSeen == 0) return;
            // Seen: back to normal, so that a busy machine does not starve the rest of the run.
            probe.stop();
            store.Values().Priority = ConversionPriority::Normal;
            QVERIFY(store.Confirm());
        });
        connect(converter_, &TfrmConverter::JobStarted, this, [&](int row) {
            if (row != 0) return;
            store.Values().Priority = ConversionPriority::Background;
            store.Values().MP3BitRate = 0; // 320 kbit/s
            QVERIFY(store.Confirm());
            probe.start(5);
        });
        QVERIFY(Run("MP3"));
        probe.stop();
        store.Values().Priority = ConversionPriority::Normal;
        store.Values().MP3BitRate = storedBitRate;
        QVERIFY(store.Confirm());
        QCOMPARE(Statuses(), QStringList({"Done", "Done"}));
        QCOMPARE(idleSeen, 1);
        // The second file has the first one's bit rate, not the newly confirmed one.
        const double first = QFileInfo(Path("long.mp3")).size() / 30.0;
        const double second = QFileInfo(Path("next.mp3")).size() / 10.0;
        QVERIFY2(std::abs(first - second) < first / 20,
                 qPrintable(QString::number(second / first)));
        QVERIFY(second * 8 < 200000);
    }

    void shutDownAtTheEndRunsTheReplacedAction()
    {
        const QString record = Path("powered-off");
        const QString script = Path("recorder.sh");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho called > '%1'\n").arg(record).toLocal8Bit());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray previous = qgetenv("VIREO_SHUTDOWN_COMMAND");
        qputenv("VIREO_SHUTDOWN_COMMAND", script.toLocal8Bit());
        windows_->Settings().ShutDown = true;
        AddTones({"one.wav"}, 1.0);
        const bool ran = Run("WAV");
        qputenv("VIREO_SHUTDOWN_COMMAND", previous);
        QVERIFY(ran);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        QVERIFY(answers_->Messages.isEmpty());
    }

    void flacSourceIsListedAndConvertsToMp3()
    {
        WriteMedia(Path("song.flac"), {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, kToneRate, 2}}, 2.0);
        QVERIFY(QFile::copy(Path("song.flac"), Path("song.xyz")));
        AddTones({}, 0);
        QCOMPARE(panel_->JobCount(), 1);
        QCOMPARE(panel_->JobCaption(0), Path("song.flac"));
        QCOMPARE(panel_->FolderList()->topLevelItem(0)->text(1), QStringLiteral("FLAC"));
        QVERIFY(Run("MP3"));
        QCOMPARE(Statuses(), QStringList({"Done"}));
        const auto mp3 = testsupport::DecodeWithFFmpeg(Path("song.mp3"));
        QVERIFY(mp3.clean);
        QCOMPARE(mp3.codecName, std::string("mp3"));
        QVERIFY(std::abs(double(mp3.frames) / mp3.rate - 2.0) < 0.1);
    }

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    QPushButton* Button(const char* name) const
    {
        return converter_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Threads of this process running at the idle nice value.
    static int IdleThreads()
    {
        int count = 0;
        for (const QString& task :
             QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat("/proc/self/task/" + task + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray line = stat.readAll();
            // Fields after the parenthesised name: state is field 3, nice field 19.
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 16 && fields[16].toInt() == 19) ++count;
        }
        return count;
    }
    QString Label2() const { return panel_->findChild<QLabel*>("Label2")->text(); }

    // Writes the tones into the test folder, lists it and adds every audio file in it.
    void AddTones(const std::vector<const char*>& names, double seconds)
    {
        for (const char* name : names)
            QVERIFY(testsupport::WriteWavTone(Path(QString::fromLatin1(name)), kToneRate, 2,
                                              int64_t(seconds * kToneRate)));
        panel_->SetTreeFolder(dir_->path());
        QSignalSpy listed(panel_, &TSourcePanel::ListingFinished);
        panel_->ListFolder();
        if (panel_->Listing()) QVERIFY(listed.wait(testsupport::kListingTimeoutMs));
        panel_->btnAddAllClick();
    }

    void CancelAt(int cancelRow)
    {
        connect(converter_, &TfrmConverter::JobStarted, this, [this, cancelRow](int row) {
            if (row == cancelRow) Button("btnCancelConvert")->click();
        });
    }

    bool Run(const QString& format)
    {
        converter_->findChild<QComboBox*>("comboxConvertOutputFormat")->setCurrentText(format);
        QSignalSpy ended(converter_, &TfrmConverter::RunEnded);
        Button("btnStartConvert")->click();
        if (!converter_->Running()) return false;
        return ended.wait(kRunTimeoutMs) && !converter_->Running();
    }

    QStringList Statuses() const
    {
        QStringList statuses;
        for (int row = 0; row < panel_->JobCount(); ++row)
            statuses << panel_->JobStatus(row);
        return statuses;
    }

    testsupport::TestRegistry registry_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    SettingsStore* store_ = nullptr;
    WindowSet* windows_ = nullptr;
    TfrmConverter* converter_ = nullptr;
    TSourcePanel* panel_ = nullptr;
    testsupport::DialogAnswers* answers_ = nullptr;
};

QTEST_MAIN(ConverterRunQTest)
#include "ConverterRunQTest.moc"
