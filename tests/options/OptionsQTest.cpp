#include "dialogs/Confirm.h"
#include "options/Options.h"
#include "options/PathSelect.h"
#include "platform/IniFile.h"
#include "ripper/CustomName.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "shell/WindowSet.h"
#include "support/WindowSession.h"
#include "widgets/FolderTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TabTexts(const QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Acts on a modal window once its exec() has shown it; the act ends the window's loop.
void WhenShown(QWidget* window, std::function<void()> act)
{
    auto* poll = new QTimer(window);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, window, [poll, window, act = std::move(act)] {
        if (!window->isVisible()) return;
        poll->deleteLater();
        poll->stop();
        act();
    });
    poll->start();
}

} // namespace

class OptionsQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kNo);
        QVERIFY(session_->StartUp());
        program_ = session_->ProgramFolder();
        QVERIFY(QFileInfo(program_).isDir());
        options_ = session_->Windows().Options;
    }

    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    void everyPageAndButtonIsThere()
    {
        QCOMPARE(options_->objectName(), QString("frmOptions"));
        QCOMPARE(options_->windowTitle(), QString("Options"));
        QVERIFY(options_->isModal());
        QCOMPARE(TabTexts(Find<QTabWidget>("pcOptions")),
                 QStringList({"Output Format", "Save&&Filename", "Converter", "Ripper", "More"}));
        QCOMPARE(TabTexts(Find<QTabWidget>("pcOutputFormat")),
                 QStringList({"WAV", "MP3", "OGG", "WMA", "AAC", "FLAC", "AIFF", "AU", "M4A", "AC3",
                              "3G2", "3GP"}));
        QCOMPARE(TabTexts(Find<QTabWidget>("pcSaveFilename")),
                 QStringList({"Converter", "Splitter", "Joinner", "Ripper"}));
        QCOMPARE(TabTexts(Find<QTabWidget>("pcRipper")), QStringList({"ID3", "Free CDDB"}));

        struct List
        {
            const char* name;
            const QStringList& entries;
        };
        using namespace settings_lists;
        const List lists[] = {
            {"cboxWavFreq", WavFrequencies()},
            {"cboxWavSampleRate", WavSampleWidths()},
            {"cboxMP3BitRate", Mp3BitRates()},
            {"cboxMP3VBRQuality", Mp3Qualities()},
            {"cboxOggBitRate", OggQualities()},
            {"cboxWmaFormat", WmaProfiles()},
            {"cboxAACFormat", EncoderFormats()},
            {"cbox3GPFormat", EncoderFormats()},
            {"cboxRipOutputDefaultIndex", RipPatterns()},
            {"cboxServer", FreeDbServers()},
            {"cboxNormalizeTarget", NormalizeTargets()},
            {"cboxPlaybackGain", PlaybackGains()},
        };
        for (const List& list : lists) {
            auto* box = Find<QComboBox>(list.name);
            QVERIFY2(box, list.name);
            QStringList entries;
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i);
            QCOMPARE(entries, list.entries);
        }

        QCOMPARE(Find<QPushButton>("btnDefault")->text(), QString("&Default"));
        QCOMPARE(Find<QPushButton>("btnDefault")->toolTip(), QString("Set all setting to default"));
        QCOMPARE(Find<QPushButton>("btnOk")->text(), QString("&Ok"));
        QCOMPARE(Find<QPushButton>("btnCancel")->text(), QString("&Cancel"));
        QCOMPARE(Find<QCheckBox>("chkMP3VBREnable")->text(), QString("VBR(Variable Bit Rate)"));
        QCOMPARE(Find<QRadioButton>("rbSplitAddNew")->text(),
                 QString("Add \"New\" after filename"));
        QCOMPARE(Find<QRadioButton>("rbConvertSaveToAppointed")->text(),
                 QString("Always save to "));
        QVERIFY(Find<QLineEdit>("edRipOutputPath")->isReadOnly());
        QVERIFY(Find<QLineEdit>("edRipOutputCustomStr")->isReadOnly());
        QCOMPARE(Find<QSpinBox>("spinConversionsAtOnce")->maximum(),
                 settings_lists::MaxConversionsAtOnce());
        QVERIFY(HasLabel("FreeDB Sever:"));
        QVERIFY(HasLabel("Sample size:"));
        QVERIFY(HasLabel("Conversions at once:"));
        QVERIFY(HasLabel("CDDB e-mail address:"));
        // The rip's file-exists choice on its page, its sheets and encoders on "More".
        QCOMPARE(Find<QRadioButton>("rbRipAddNew")->text(), QString("Add \"New\" after filename"));
        QCOMPARE(Find<QRadioButton>("rbRipOverwrite")->text(),
                 QString("Overwrite the existed file"));
        QVERIFY(Find<QRadioButton>("rbRipOverwrite")->isChecked());
        QCOMPARE(Find<QCheckBox>("chkRipWriteSheets")->text(),
                 QString("Write a cue sheet and a play list with every rip"));
        QVERIFY(Find<QCheckBox>("chkRipWriteSheets")->isChecked());
        QCOMPARE(Find<QSpinBox>("spinFlacLevel")->value(), 5);
        QCOMPARE(Find<QSpinBox>("spinFlacLevel")->maximum(), 8);
        QCOMPARE(Find<QSpinBox>("spinOpusBitRate")->value(), 160);
        QVERIFY(HasLabel("FLAC compression level:"));
        QVERIFY(HasLabel("Opus bit rate:"));
    }

    // Change the values through the controls, leave the window each way but "&Ok": the store,
    // the file and the controls at the next showing hold the old values.
    void leavingWithoutOkRestoresAndWritesNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("title bar") << 1;
        QTest::newRow("escape") << 2;
    }

    void leavingWithoutOkRestoresAndWritesNothing()
    {
        QFETCH(int, way);
        const QByteArray before = FileBytes(session_->Store().FilePath());
        const StoredSettings stored = session_->Store().Values();
        options_->show();
        Find<QComboBox>("cboxMP3BitRate")->setCurrentIndex(0);
        Find<QLineEdit>("edComments")->setText("changed");
        Find<QRadioButton>("rbPriorityHigh")->setChecked(true);
        Find<QSpinBox>("spinConversionsAtOnce")->setValue(settings_lists::MaxConversionsAtOnce());
        if (way == 0) Find<QPushButton>("btnCancel")->click();
        if (way == 1) options_->close();
        if (way == 2) QTest::keyClick(options_, Qt::Key_Escape);
        QVERIFY(!options_->isVisible());
        QVERIFY(!options_->Confirmed());
        QVERIFY(session_->Store().Values() == stored);
        QCOMPARE(FileBytes(session_->Store().FilePath()), before);
        options_->show();
        QCOMPARE(Find<QComboBox>("cboxMP3BitRate")->currentIndex(), stored.MP3BitRate);
        QCOMPARE(Find<QLineEdit>("edComments")->text(), QString());
        QVERIFY(Find<QRadioButton>("rbPriorityNormal")->isChecked());
        QCOMPARE(Find<QSpinBox>("spinConversionsAtOnce")->value(),
                 settings_lists::DefaultConversionsAtOnce());
        options_->reject();
    }

    void showingStartsFromTheStoresValues()
    {
        session_->Store().Values().MP3BitRate = 2;
        session_->Store().Values().JoinPreName = "Joined";
        session_->Store().Values().Priority = ConversionPriority::Low;
        session_->Store().Values().RipOutputCustom = true;
        session_->Store().Values().WmaFormat = 99; // outside the list: no entry chosen
        options_->show();
        QCOMPARE(Find<QComboBox>("cboxMP3BitRate")->currentText(), QString("224 kbps"));
        QCOMPARE(Find<QLineEdit>("edJoinPreName")->text(), QString("Joined"));
        QVERIFY(Find<QRadioButton>("rbPriorityLow")->isChecked());
        QVERIFY(Find<QRadioButton>("rbRipOutputCustom")->isChecked());
        QVERIFY(!Find<QComboBox>("cboxRipOutputDefaultIndex")->isEnabled());
        QCOMPARE(Find<QComboBox>("cboxWmaFormat")->currentIndex(), -1);
        options_->reject();
        QCOMPARE(session_->Store().Values().WmaFormat, 99);
    }

    void defaultThenCancelPutsEveryValueBack()
    {
        StoredSettings changed = session_->Store().Values();
        changed.WmaFormat = 3;
        changed.JoinPreName = "Mine";
        changed.MP3VBREnable = true;
        changed.Port = "8880";
        changed.NormalizeTarget = 2;
        changed.PreserveID = false;
        session_->Store().Values() = changed;
        QVERIFY(session_->Store().Save());
        const QByteArray before = FileBytes(session_->Store().FilePath());

        options_->show();
        Find<QPushButton>("btnDefault")->click();
        QCOMPARE(Find<QComboBox>("cboxWmaFormat")->currentIndex(), 14);
        QCOMPARE(Find<QLineEdit>("edJoinPreName")->text(), QString("Merged"));
        QCOMPARE(Find<QLineEdit>("edPort")->text(), QString("80"));
        QVERIFY(!Find<QCheckBox>("chkMP3VBREnable")->isChecked());
        QVERIFY(!Find<QComboBox>("cboxMP3MaxBitRate")->isEnabled());
        QVERIFY(Find<QCheckBox>("chkPreserveID")->isChecked());
        QCOMPARE(Find<QLineEdit>("edRipOutputPath")->text(), program_);
        // Nothing reaches the store or the file before "&Ok".
        QVERIFY(session_->Store().Values() == changed);
        QCOMPARE(FileBytes(session_->Store().FilePath()), before);

        Find<QPushButton>("btnCancel")->click();
        QVERIFY(session_->Store().Values() == changed);
        QCOMPARE(FileBytes(session_->Store().FilePath()), before);
        QCOMPARE(Find<QComboBox>("cboxWmaFormat")->currentIndex(), 3);
        QCOMPARE(Find<QLineEdit>("edJoinPreName")->text(), QString("Mine"));
        QCOMPARE(Find<QLineEdit>("edPort")->text(), QString("8880"));
        QCOMPARE(Find<QComboBox>("cboxNormalizeTarget")->currentIndex(), 2);
        QVERIFY(!Find<QCheckBox>("chkPreserveID")->isChecked());
        QVERIFY(Find<QCheckBox>("chkMP3VBREnable")->isChecked());
        QVERIFY(Find<QComboBox>("cboxMP3MaxBitRate")->isEnabled());
    }

    void defaultThenOkWritesTheFactoryValues()
    {
        session_->Store().Values().WmaFormat = 3;
        session_->Store().Values().AACFormat = 0;
        session_->Store().Values().Server = 4;
        session_->Store().Values().JoinPreName = "Mine";
        session_->Store().Values().ConvertOutputPath = dir_->path() + "/";
        session_->Store().Values().ConversionsAtOnce = settings_lists::MaxConversionsAtOnce();
        QVERIFY(session_->Store().Save());
        options_->show();
        Find<QPushButton>("btnDefault")->click();
        Find<QPushButton>("btnOk")->click();
        QVERIFY(!options_->isVisible());
        QVERIFY(options_->Confirmed());
        QVERIFY(session_->Answers().Messages.isEmpty());

        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadInteger("OutputFormat", "WmaFormat", -1), 14);
        QCOMPARE(ini.ReadInteger("OutputFormat", "AACFormat", -1), 3);
        QCOMPARE(ini.ReadInteger("FreeDB", "Server", -1), 0);
        QCOMPARE(ini.ReadInteger("FreeDB", "Port", -1), 80);
        QCOMPARE(ini.ReadString("OutputPath", "JoinPreName", ""), QString("Merged"));
        QCOMPARE(ini.ReadString("OutputPath", "ConvertOutputPath", ""), program_);
        QCOMPARE(ini.ReadInteger("Vireo", "ConversionsAtOnce", -1),
                 settings_lists::DefaultConversionsAtOnce());
        QVERIFY(session_->Store().Values() == SettingsStore::Factory(program_));
        QCOMPARE(session_->Windows().Settings().WmaFormat, 15);
        QCOMPARE(session_->Windows().Settings().ConvertOutputPath, program_);
    }

    void vbrUntickedDisablesButKeepsItsValues()
    {
        session_->Store().Values().MP3VBREnable = true;
        session_->Store().Values().MP3MaxBitRate = 2;
        session_->Store().Values().MP3VBRQuality = 4;
        session_->Store().Values().MP3VBRHeader = true;
        options_->show();
        const QStringList dependants = {"cboxMP3MaxBitRate", "cboxMP3VBRQuality",
                                        "chkMP3VBRHeader"};
        for (const QString& name : dependants)
            QVERIFY2(Find<QWidget>(name)->isEnabled(), qPrintable(name));
        Find<QCheckBox>("chkMP3VBREnable")->click();
        for (const QString& name : dependants)
            QVERIFY2(!Find<QWidget>(name)->isEnabled(), qPrintable(name));
        QCOMPARE(Find<QComboBox>("cboxMP3MaxBitRate")->currentIndex(), 2);
        Find<QPushButton>("btnOk")->click();

        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadInteger("OutputFormat", "MP3VBREnable", -1), 0);
        QCOMPARE(ini.ReadInteger("OutputFormat", "MP3MaxBitRate", -1), 2);
        QCOMPARE(ini.ReadInteger("OutputFormat", "MP3VBRQuality", -1), 4);
        QCOMPARE(ini.ReadInteger("OutputFormat", "MP3VBRHeader", -1), 1);
        QVERIFY(!session_->Windows().Settings().MP3VBREnable);
        QCOMPARE(session_->Windows().Settings().MP3MaxBitRate, 224);
    }

    void joinNamePartsDropForbiddenCharacters()
    {
        options_->show();
        for (const char* name : {"edJoinPreName", "edJoinPosName"}) {
            auto* field = Find<QLineEdit>(name);
            field->clear();
            field->setFocus();
            QTest::keyClicks(field, "a:b");
            QCOMPARE(field->text(), QString("ab"));
            field->insert("\\/*?\"<>|c"); // as a paste
            QCOMPARE(field->text(), QString("abc"));
        }
        Find<QPushButton>("btnOk")->click();
        QCOMPARE(session_->Windows().Settings().JoinPreName, QString("abc"));
        QCOMPARE(session_->Windows().Settings().JoinPosName, QString("abc"));
    }

    void folderThatCannotTakeFilesIsRefused()
    {
        // As root a read-only folder still takes files; a folder of the process file system
        // takes none for anybody.
        QString refusing = dir_->path() + "/read-only";
        QVERIFY(QDir().mkpath(refusing));
        QVERIFY(QFile::setPermissions(refusing, QFile::ReadOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::ExeOther));
        QFile probe(refusing + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            refusing = "/proc";
        }
        options_->show();
        auto* field = Find<QLineEdit>("edSplitOutputPath");
        const QString before = field->text();
        PickInPathSelect(refusing, Pick::Ok);
        Find<QPushButton>("btnSplitOutputPath")->click();
        QCOMPARE(session_->Answers().Messages, QStringList({"The path can't set as output path"}));
        QCOMPARE(field->text(), before);

        // A folder that takes files is put in the field, with one trailing separator, and the
        // test file is gone again.
        session_->Answers().Clear();
        const QString writable = dir_->path() + "/out";
        QVERIFY(QDir().mkpath(writable));
        PickInPathSelect(writable, Pick::Ok);
        Find<QPushButton>("btnSplitOutputPath")->click();
        QVERIFY(session_->Answers().Messages.isEmpty());
        QCOMPARE(field->text(), writable + "/");
        QVERIFY(QDir(writable).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        Find<QPushButton>("btnOk")->click();
        QCOMPARE(session_->Windows().Settings().SplitOutputPath, writable + "/");
        QFile::setPermissions(dir_->path() + "/read-only",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void closingThePathPickerGivesNoFolder()
    {
        const QString first = dir_->path() + "/first";
        const QString second = dir_->path() + "/second";
        QVERIFY(QDir().mkpath(first));
        QVERIFY(QDir().mkpath(second));
        TfrmPathSelect* picker = session_->Windows().PathSelect;
        QCOMPARE(picker->windowTitle(), QString("Path Select"));
        PickInPathSelect(first, Pick::Ok);
        QCOMPARE(picker->Choose(), first + "/");
        PickInPathSelect(second, Pick::TitleBar);
        QCOMPARE(picker->Choose(first), QString());
        QVERIFY(picker->Result().isEmpty());
        PickInPathSelect(second, Pick::Cancel);
        QCOMPARE(picker->Choose(first), QString());

        // Through the options window: the field keeps its folder.
        options_->show();
        auto* field = Find<QLineEdit>("edJoinOutputPath");
        const QString before = field->text();
        PickInPathSelect(second, Pick::TitleBar);
        Find<QPushButton>("btnJoinOutputPath")->click();
        QCOMPARE(field->text(), before);
        QVERIFY(session_->Answers().Messages.isEmpty());
        options_->reject();
    }

    void okWithAPortThatIsNoNumberStaysOpenAndWritesNothing()
    {
        const QByteArray before = FileBytes(session_->Store().FilePath());
        const int bitRate = session_->Windows().Settings().MP3BitRate;
        options_->show();
        Find<QComboBox>("cboxMP3BitRate")->setCurrentIndex(0);
        Find<QLineEdit>("edPort")->setText("abc");
        Find<QPushButton>("btnOk")->click();
        QCOMPARE(session_->Answers().Messages, QStringList({"'abc' is not a valid integer value"}));
        QVERIFY(options_->isVisible());
        QCOMPARE(FileBytes(session_->Store().FilePath()), before);
        QCOMPARE(session_->Windows().Settings().MP3BitRate, bitRate);
        // Corrected, it goes through.
        Find<QLineEdit>("edPort")->setText("8880");
        Find<QPushButton>("btnOk")->click();
        QVERIFY(!options_->isVisible());
        QCOMPARE(session_->Windows().Settings().MP3BitRate, 320);
        QCOMPARE(session_->Windows().Settings().Port, 8880);
    }

    void okThatCannotWriteStaysOpenAndCancelPublishesTheOldValuesAgain()
    {
        const QString missing = dir_->path() + "/missing";
        StartWith(missing);
        const int bitRate = session_->Windows().Settings().MP3BitRate;
        options_->show();
        Find<QComboBox>("cboxMP3BitRate")->setCurrentIndex(0);
        Find<QPushButton>("btnOk")->click();
        QCOMPARE(session_->Answers().Messages,
                 QStringList({"Unable to write to " + missing + "/ZULCfg.ini"}));
        QVERIFY(options_->isVisible());
        QCOMPARE(session_->Windows().Settings().MP3BitRate, 320);
        Find<QPushButton>("btnCancel")->click();
        QCOMPARE(session_->Windows().Settings().MP3BitRate, bitRate);
        QCOMPARE(session_->Store().Values().MP3BitRate, 6);

        session_->Answers().Clear();
        QVERIFY(!options_->SaveAtExit());
        QCOMPARE(session_->Answers().Messages,
                 QStringList({"Unable to write to " + missing + "/ZULCfg.ini"}));
    }

    void okPublishesSavesAndTellsTheRunningConversionItsPriority()
    {
        QSignalSpy priority(&session_->Store(), &SettingsStore::ConversionPriorityChanged);
        options_->show();
        Find<QRadioButton>("rbPriorityBackground")->setChecked(true);
        Find<QCheckBox>("chkShutDown")->setChecked(true);
        Find<QSpinBox>("spinConversionsAtOnce")->setValue(settings_lists::MaxConversionsAtOnce());
        Find<QLineEdit>("edCddbEmail")->setText(" me@example.org ");
        Find<QComboBox>("cboxNormalizeTarget")->setCurrentIndex(1);
        Find<QCheckBox>("chkNormalizeAlbum")->setChecked(true);
        Find<QCheckBox>("chkWriteReplayGain")->setChecked(true);
        Find<QComboBox>("cboxPlaybackGain")->setCurrentIndex(2);
        Find<QRadioButton>("rbRipAddNew")->setChecked(true);
        Find<QCheckBox>("chkRipWriteSheets")->setChecked(false);
        Find<QSpinBox>("spinFlacLevel")->setValue(8);
        Find<QSpinBox>("spinOpusBitRate")->setValue(96);
        Find<QPushButton>("btnOk")->click();

        QCOMPARE(priority.count(), 1);
        QCOMPARE(priority.at(0).at(0).value<platform::ThreadPriority>(),
                 platform::ThreadPriority::Idle);
        const PublishedSettings& p = session_->Windows().Settings();
        QVERIFY(p.ShutDown);
        QCOMPARE(p.ConversionsAtOnce, settings_lists::MaxConversionsAtOnce());
        QCOMPARE(p.CddbEmail, QString("me@example.org"));
        QVERIFY(p.Normalize);
        QCOMPARE(p.NormalizeLufs, -23.0);
        QVERIFY(p.NormalizeAlbum);
        QVERIFY(p.WriteReplayGain);
        QCOMPARE(p.PlaybackGain, PlaybackGainMode::Album);
        QVERIFY(p.RipAddNew);
        QVERIFY(!p.RipWriteSheets);
        QCOMPARE(p.FlacLevel, 8);
        QCOMPARE(p.OpusBitRate, 96);

        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadInteger("Vireo", "ConversionsAtOnce", -1),
                 settings_lists::MaxConversionsAtOnce());
        QCOMPARE(ini.ReadString("Vireo", "CddbEmail", ""), QString("me@example.org"));
        QCOMPARE(ini.ReadInteger("Vireo", "NormalizeTarget", -1), 1);
        QCOMPARE(ini.ReadInteger("Vireo", "PlaybackGain", -1), 2);
        QVERIFY(ini.ReadBool("Vireo", "NormalizeAlbum", false));
        QVERIFY(ini.ReadBool("Vireo", "WriteReplayGain", false));
        QVERIFY(ini.ReadBool("OutputPath", "RipAddNew", false));
        QVERIFY(!ini.ReadBool("Vireo", "RipWriteSheets", true));
        QCOMPARE(ini.ReadInteger("Vireo", "FlacLevel", -1), 8);
        QCOMPARE(ini.ReadInteger("Vireo", "OpusBitRate", -1), 96);
        // The conversion options are not stored.
        QVERIFY(!ini.HasKey("Vireo", "ShutDown"));

        // One gain for the album means something only while normalizing.
        options_->show();
        QVERIFY(Find<QCheckBox>("chkNormalizeAlbum")->isEnabled());
        Find<QComboBox>("cboxNormalizeTarget")->setCurrentIndex(0);
        QVERIFY(!Find<QCheckBox>("chkNormalizeAlbum")->isEnabled());
        options_->reject();
    }

    void freeDbServerTakesATypedHostAndTheLookupSettings()
    {
        options_->show();
        auto* servers = Find<QComboBox>("cboxServer");
        QVERIFY(servers->isEditable());
        servers->setEditText(" cddb.example.org:8080 ");
        Find<QCheckBox>("chkUseMusicBrainz")->setChecked(false);
        Find<QLineEdit>("edMusicBrainzUrl")->setText("http://127.0.0.1:9/ws/2/");
        Find<QLineEdit>("edAccurateRipUrl")->setText("");
        QVERIFY(Find<QCheckBox>("chkUseCoverArt")->isChecked());
        QCOMPARE(Find<QLineEdit>("edCoverImageHosts")->text(), QString("archive.org"));
        Find<QCheckBox>("chkUseCoverArt")->setChecked(false);
        Find<QLineEdit>("edCoverArtUrl")->setText("http://127.0.0.1:9/");
        Find<QLineEdit>("edCoverImageHosts")->setText("archive.org, img.example.net");
        Find<QPushButton>("btnOk")->click();
        QCOMPARE(session_->Windows().Settings().ServerHost, QString("cddb.example.org:8080"));
        const settings_lists::ServerAddress typed = settings_lists::ConfiguredFreeDbServer(
            session_->Windows().Settings().Server, session_->Windows().Settings().ServerHost,
            session_->Windows().Settings().Port);
        QCOMPARE(typed.Host, QString("cddb.example.org"));
        QCOMPARE(typed.Port, 8080);
        QVERIFY(!session_->Windows().Settings().UseMusicBrainz);
        QCOMPARE(session_->Windows().Settings().MusicBrainzUrl,
                 QString("http://127.0.0.1:9/ws/2/"));
        QVERIFY(session_->Windows().Settings().AccurateRipUrl.isEmpty());
        QVERIFY(!session_->Windows().Settings().UseCoverArt);
        QCOMPARE(session_->Windows().Settings().CoverArtUrl, QString("http://127.0.0.1:9/"));
        QCOMPARE(session_->Windows().Settings().CoverImageHosts,
                 (QStringList{"archive.org", "img.example.net"}));
        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadString("Vireo", "ServerHost", ""), QString("cddb.example.org:8080"));

        // Shown again as typed; an entry of the list chosen again clears the typed host.
        options_->show();
        QCOMPARE(servers->currentText(), QString("cddb.example.org:8080"));
        servers->setCurrentIndex(3);
        Find<QPushButton>("btnOk")->click();
        QVERIFY(session_->Windows().Settings().ServerHost.isEmpty());
        QCOMPARE(session_->Windows().Settings().Server, 3);
        QCOMPARE(settings_lists::ConfiguredFreeDbServer(3, {}, 80).Host,
                 settings_lists::FreeDbServers()[3]);
    }

    void setShowsTheCustomPatternsDisplayText()
    {
        options_->show();
        auto* field = Find<QLineEdit>("edRipOutputCustomStr");
        TfrmCustomFileName* custom = session_->Windows().CustomFileName;
        WhenShown(custom, [custom] {
            custom->findChild<QComboBox*>("cboxTrackInformation")->setCurrentText("<Artist>");
            custom->findChild<QPushButton*>("btnAdd")->click();
            custom->findChild<QRadioButton*>("rbDirectory")->click();
            custom->findChild<QPushButton*>("btnAdd")->click();
            custom->findChild<QPushButton*>("btnOK")->click();
        });
        Find<QPushButton>("btnRipOutputCustomSet")->click();
        QCOMPARE(field->text(), QString("<Artist>\\<Title>"));
        QCOMPARE(session_->Windows().CustomPattern().Cells(), QStringList({"<Artist>", "\\"}));

        // Left without "OK": the field shows the pattern in force, which is unchanged.
        field->setText("stale");
        WhenShown(custom, [custom] { custom->close(); });
        Find<QPushButton>("btnRipOutputCustomSet")->click();
        QCOMPARE(field->text(), QString("<Artist>\\<Title>"));

        Find<QRadioButton>("rbRipOutputCustom")->setChecked(true);
        Find<QPushButton>("btnOk")->click();
        QVERIFY(session_->Windows().Settings().RipOutputCustom);
        platform::IniFile ini(session_->Store().FilePath());
        QVERIFY(ini.Load());
        QCOMPARE(ini.ReadString("OutputPath", "RipOutputCustomStr", ""),
                 QString("<Artist>\\<Title>"));
        QCOMPARE(ini.ReadInteger("CustomFilename", "ItemNumber", -1), 2);
    }

private:
    enum class Pick
    {
        Ok,
        Cancel,
        TitleBar
    };

    // A settings store of the test's own in `settingsFolder`, and the windows on it.
    void StartWith(const QString& settingsFolder)
    {
        session_->Quit();
        session_->Start(settingsFolder);
        options_ = session_->Windows().Options;
    }

    // Answers the next showing of the path picker: selects the folder, then leaves as asked.
    void PickInPathSelect(const QString& folder, Pick pick)
    {
        TfrmPathSelect* picker = session_->Windows().PathSelect;
        WhenShown(picker, [picker, folder, pick] {
            QVERIFY(picker->Tree()->SelectFolder(folder));
            if (pick == Pick::Ok) picker->findChild<QPushButton*>("btnOk")->click();
            if (pick == Pick::Cancel) picker->findChild<QPushButton*>("btnCancel")->click();
            if (pick == Pick::TitleBar) picker->close();
        });
    }

    template <typename Control> Control* Find(const QString& name) const
    {
        return options_->findChild<Control*>(name);
    }

    bool HasLabel(const QString& text) const
    {
        for (const QLabel* label : options_->findChildren<QLabel*>())
            if (label->text() == text) return true;
        return false;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString program_;
    std::unique_ptr<testsupport::WindowSession> session_;
    TfrmOptions* options_ = nullptr;
};

QTEST_MAIN(OptionsQTest)
#include "OptionsQTest.moc"
