// An Audio CD burned through the burner window onto the image recorder, then opened in the
// ripper window as a disc image and ripped to WAV: every sample of the sources comes back at its
// place, and the ripper names the tracks and the disc from the CD-TEXT the burn wrote.

#include "burner/Burner.h"
#include "dialogs/Confirm.h"
#include "ripper/Ripper.h"
#include "settings/PublishedSettings.h"
#include "shell/WindowSet.h"
#include "support/BurnerDriver.h"
#include "support/Decode.h"
#include "support/DiscImage.h"
#include "support/WindowSession.h"

#include "audio/AudioInformation2.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr int kTimeoutMs = 60000;

} // namespace

class BurnRipBackQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", dir_->filePath("cache").toUtf8());
        session_ = std::make_unique<WindowSession>(TfrmConfirm::kYes);
        BurnerState& state = session_->Windows().Burner->State();
        state.MFox.SetLibraryFolder(QStringLiteral(VIREO_BINARY_DIR));
        state.MFox.SetScanDrives(false);
        state.ImageFolder = dir_->filePath("disc");
        PublishedSettings& s = session_->Windows().Settings();
        s.RipOutputPath = dir_->filePath("rip/");
        QDir().mkpath(s.RipOutputPath);
        s.RipOutputDefaultIndex = 8; // "<number>. <title>"
        s.RipOutputCustom = false;
        s.WavFreq = 44100;
        s.WavChannels = 2;
        s.WavSampleRate = 16;
        // No lookup beyond this machine: a test that wants one points it at its own server.
        s.UseMusicBrainz = false;
        s.AccurateRipUrl.clear();
    }

    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    void anAudioCdBurnedInTheBurnerRipsBackInTheRipper()
    {
        const TaggedSources sources = MakeTaggedAudioCdSources(dir_->filePath("music"));
        QCOMPARE(sources.Tracks.size(), size_t(3));

        // Burn: the project takes the folder's files in the listing's order, by name.
        TfrmBurner* burner = session_->Windows().Burner;
        burner->show();
        QVERIFY(QTest::qWaitForWindowExposed(burner));
        burnertest::AddFolder(burner->Panel(), dir_->filePath("music"));
        const QStringList project = burner->ProjectCaptions();
        QCOMPARE(project.size(), 3);
        const auto [outcome, text] = burnertest::Burn(burner, session_->Windows().BurningProgress);
        QCOMPARE(outcome, JobOutcome::Done);
        QVERIFY2(text.contains("Burn Success!\n"), qPrintable(text));
        // Closing offers to keep the project, which is saved beside the music.
        session_->Windows().SetFileChoiceHook([this](bool) { return dir_->filePath("project"); });
        burner->close();
        QVERIFY(QFile::exists(dir_->filePath("project.vpl")));

        // The titles as the disc carries them, in the project's order. A cue sheet cannot quote
        // a quote, so the recorder writes an apostrophe for it.
        QStringList titles;
        for (const QString& path : project)
            for (const TaggedSource& track : sources.Tracks)
                if (track.Path == path) titles << QString(track.Title).replace('"', '\'');
        QCOMPARE(titles.size(), 3);

        // Rip: the ripper sees no drive of the machine; the image is opened as a user opens it.
        session_->Answers().Clear();
        TfrmRipper ripper(session_->Windows(), nullptr, [] { return std::vector<audio::cd::CdDrive>{}; });
        ripper.show();
        const QString cue = QDir(dir_->filePath("disc")).filePath("disc.cue");
        session_->Windows().SetFileChoiceHook([&](bool) { return cue; });
        auto* drives = ripper.findChild<QComboBox*>("cboxDrive");
        emit drives->activated(drives->count() - 1);
        QCOMPARE(drives->currentText(),
                 QStringLiteral("[disc.cue]  Disc image  %1  ").arg(dir_->filePath("disc")));
        auto* list = ripper.findChild<QTreeWidget*>("lvTrackList");
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(ripper.findChild<QLineEdit*>("edAlbum")->text(), sources.Album);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(list->topLevelItem(r)->text(0), QStringLiteral("0%1").arg(r + 1));
            QCOMPARE(list->topLevelItem(r)->text(1), sources.Artist);
            QCOMPARE(list->topLevelItem(r)->text(2), titles[r]);
            QCOMPARE(list->topLevelItem(r)->text(3), QStringLiteral("AUDIO"));
        }
        ripper.findChild<QComboBox*>("cboxOutputFormat")->setCurrentIndex(0); // WAV
        ripper.findChild<QPushButton*>("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper.Extracting(), kTimeoutMs);
        const QStringList told =
            session_->Answers().MessagesWithout(QStringLiteral("Extraction finished\n"));
        QVERIFY2(told.isEmpty(), qPrintable(told.join('|')));

        for (int r = 0; r < 3; ++r) {
            const QString file = session_->Windows().Settings().RipOutputPath +
                                 QStringLiteral("0%1.").arg(r + 1) +
                                 QString(titles[r]).replace('/', '_') + ".wav";
            const std::vector<int16_t> expected = CdTrackSamplesOf(project[r]);
            QVERIFY(!expected.empty());
            const Decoded decoded = DecodeWithFFmpeg(file, Samples::Keep);
            QVERIFY2(decoded.ok, qPrintable(file));
            QCOMPARE(decoded.rate, 44100);
            QCOMPARE(decoded.channels, 2);
            QCOMPARE(decoded.samples.size(), expected.size());
            QVERIFY2(decoded.samples == expected, qPrintable(project[r]));
            QCOMPARE(list->topLevelItem(r)->text(5), QStringLiteral("100%"));
            audio::TAudioInformation2 information;
            information.OpenFile(file);
            const audio::TAudioInformation2::Tags tags = information.ReadTags();
            QCOMPARE(tags.Title, titles[r]);
            QCOMPARE(tags.Artist, sources.Artist);
            QCOMPARE(tags.Album, sources.Album);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowSession> session_;
};

QTEST_MAIN(BurnRipBackQTest)
#include "BurnRipBackQTest.moc"
