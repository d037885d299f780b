#include "support/AccurateRipReference.h"
#include "support/CdImage.h"
#include "support/CddbTestServer.h"
#include "support/Decode.h"
#include "support/EmbeddedCover.h"
#include "support/LoopbackHttpServer.h"
#include "support/Loudness.h"
#include "support/MusicBrainzReference.h"
#include "support/WindowSession.h"

#include "audio/AudioInformation2.h"
#include "audio/cd/CdChecksums.h"
#include "jobs/RipJob.h"
#include "ripper/RipProgress.h"
#include "ripper/Ripper.h"
#include "settings/PublishedSettings.h"
#include "settings/SettingsLists.h"
#include "shell/WindowSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

using namespace testsupport;

namespace {

constexpr int kTimeoutMs = 60000;

struct ProgressEvent
{
    int job, track, total;
};

} // namespace

class RipperQTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", dir_->filePath("cache").toUtf8());
        session_ = std::make_unique<testsupport::WindowSession>(TfrmConfirm::kNo);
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
        s.CoverArtUrl.clear();
        session_->Answers().Clear();
        ripper_ = std::make_unique<TfrmRipper>(session_->Windows(), nullptr,
                                               [] { return std::vector<audio::cd::CdDrive>{}; });
        ripper_->show();
    }

    void cleanup()
    {
        session_->Windows().Settings().Normalize = false;
        session_->Windows().Settings().NormalizeAlbum = false;
        session_->Windows().Settings().RipWriteSheets = true;
        ripper_.reset();
        session_.reset();
        dir_.reset();
    }

    void withoutDrivesTheListSaysSoAndOffersImages()
    {
        auto* drives = ripper_->findChild<QComboBox*>("cboxDrive");
        QCOMPARE(drives->count(), 2);
        QCOMPARE(drives->itemText(0), QStringLiteral("CD\\DVD drives were not detected!"));
        QCOMPARE(drives->itemText(1), QStringLiteral("Open disc image..."));
        QCOMPARE(Label("lbDiscState"), QStringLiteral("No disc"));
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(2, 80));
        session_->Windows().SetFileChoiceHook([&](bool) { return image.Cue; });
        emit drives->activated(1);
        QCOMPARE(drives->count(), 2);
        QCOMPARE(drives->itemText(0),
                 QStringLiteral("[disc.cue]  Disc image  %1  ").arg(dir_->filePath("img")));
        QCOMPARE(List()->topLevelItemCount(), 2);
        QCOMPARE(Label("lbDiscState"), QStringLiteral("CD-ROM"));
        session_->Windows().SetFileChoiceHook([&](bool) { return image.Bin; });
        emit drives->activated(1);
        QCOMPARE(RipperMessages().size(), 1);
        QCOMPARE(drives->currentIndex(), 0);
    }

    void mixedDiscListsAudioRowsAndRipsWavExactly()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(3, 100));
        QVERIFY(ripper_->OpenImage(image.Cue));
        QCOMPARE(List()->topLevelItemCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QTreeWidgetItem* row = List()->topLevelItem(r);
            // The number counts within the session, where the data track came first.
            QCOMPARE(row->text(0), QStringLiteral("0%1").arg(r + 2));
            QCOMPARE(row->text(2), QStringLiteral("Session1_Track%1").arg(r + 2));
            QCOMPARE(row->text(3), QStringLiteral("AUDIO"));
            QCOMPARE(row->text(4), QStringLiteral("00:01:25"));
            QCOMPARE(row->text(5), QStringLiteral("0%"));
            QCOMPARE(row->checkState(0), Qt::Checked);
        }
        std::vector<ProgressEvent> events;
        ripper_->SetJobHook([&](RipJob& job) {
            connect(&job, &RipJob::TrackProgress, this, [&](int j, int, int t, int total) {
                events.push_back({j, t, total});
            });
        });
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        const QString rip = session_->Windows().Settings().RipOutputPath;
        QCOMPARE(FilesUnder(rip),
                 (QStringList{"01.Session1_Track2.wav", "02.Session1_Track3.wav",
                              "03.Session1_Track4.wav", "Album.cue", "Album.log", "Album.m3u"}));
        for (int r = 0; r < 3; ++r) {
            const Decoded decoded = DecodeWithFFmpeg(rip + FilesUnder(rip)[r], Samples::Keep);
            QVERIFY(decoded.ok);
            QVERIFY(decoded.samples == image.Samples[size_t(r) + 1]);
            QCOMPARE(List()->topLevelItem(r)->text(5), QStringLiteral("100%"));
        }
        // One phase: each track runs to 100, the total reaches 33, 66 and 100 at the track ends.
        QVERIFY(!events.empty());
        for (int j = 0; j < 3; ++j) {
            std::vector<ProgressEvent> track;
            for (const ProgressEvent& e : events)
                if (e.job == j) track.push_back(e);
            QVERIFY(!track.empty());
            QCOMPARE(track.back().track, 100);
            QCOMPARE(track.back().total, (j + 1) * 100 / 3);
            for (size_t i = 1; i < track.size(); ++i)
                QVERIFY(track[i].track >= track[i - 1].track);
        }
        // The log carries each track's checksums as computed over the image's own samples.
        QFile log(rip + "Album.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        for (int r = 0; r < 3; ++r) {
            const auto& samples = image.Samples[size_t(r) + 1];
            audio::cd::TrackChecksums sums(int64_t(samples.size() / 2), r == 0, r == 2);
            sums.Add(samples.data(), samples.size() / 2);
            const auto hex = [](uint32_t v) {
                return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
            };
            QVERIFY2(text.contains("AccurateRip v1:  " + hex(sums.AccurateRipV1())),
                     qPrintable(text));
            QVERIFY(text.contains("AccurateRip v2:  " + hex(sums.AccurateRipV2())));
            QVERIFY(text.contains("CRC32:           " + hex(sums.Crc32())));
        }
        QVERIFY(text.contains("Grab mode:  Fast grab"));
    }

    void flacIsTheDiscBitForBitAndOpusKeepsEachTracksLengthAndTags()
    {
        ImageSpec spec;
        spec.AlbumTitle = "Lossless";
        spec.AlbumArtist = "Band";
        spec.Tracks = {{150, false, 440, 0, "One", {}, 1.0, "USRC17607839", 0},
                       {113, false, 550, 0, "Two", {}},
                       {201, false, 660, 0, "Three", {}}};
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        auto* formats = ripper_->findChild<QComboBox*>("cboxOutputFormat");
        QCOMPARE(formats->count(), 6);
        QCOMPARE(formats->itemText(4), QStringLiteral("FLAC"));
        QCOMPARE(formats->itemText(5), QStringLiteral("OPUS"));
        const QString rip = session_->Windows().Settings().RipOutputPath;
        const QStringList titles{"One", "Two", "Three"};
        for (const QString extension : {"flac", "opus"}) {
            formats->setCurrentIndex(extension == "flac" ? 4 : 5);
            Button("btnExtract")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
            QVERIFY2(RipperMessages().isEmpty(), qPrintable(RipperMessages().join('\n')));
            for (int r = 0; r < 3; ++r) {
                const QString file =
                    rip + QStringLiteral("0%1.%2.").arg(r + 1).arg(titles[r]) + extension;
                const Decoded decoded = DecodeWithFFmpeg(file, Samples::Keep);
                QVERIFY2(decoded.ok, qPrintable(file));
                if (extension == "flac") {
                    QCOMPARE(decoded.rate, 44100);
                    QVERIFY(decoded.samples == image.Samples[size_t(r)]);
                } else {
                    QCOMPARE(decoded.rate, 48000);
                    const int64_t expected =
                        int64_t(spec.Tracks[size_t(r)].Sectors) * 588 * 48000 / 44100;
                    QVERIFY2(
                        std::abs(decoded.frames - expected) <= 960,
                        qPrintable(QStringLiteral("%1 of %2").arg(decoded.frames).arg(expected)));
                }
                audio::TAudioInformation2 information;
                information.OpenFile(file);
                const auto tags = information.ReadTags();
                QCOMPARE(tags.Title, titles[r]);
                QCOMPARE(tags.Album, QStringLiteral("Lossless"));
                QCOMPARE(tags.Artist, QStringLiteral("Band"));
                QCOMPARE(tags.Track, r + 1);
            }
            TagLib::FileRef first(QFile::encodeName(rip + "01.One." + extension).constData());
            QVERIFY(!first.isNull());
            QCOMPARE(first.file()->properties()["ISRC"].toString().to8Bit(true),
                     std::string("USRC17607839"));
        }
    }

    void twoSessionDiscNumbersEachSessionFromOne()
    {
        ImageSpec spec = MixedDisc(0, 0);
        spec.Tracks.clear();
        spec.Tracks.push_back({80, false, 300, 0, {}, {}});
        spec.Tracks.push_back({80, false, 400, 0, {}, {}});
        spec.Tracks.push_back({80, false, 500, 1, {}, {}});
        spec.Tracks.push_back({150, true, 0, 1, {}, {}});
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        QCOMPARE(List()->topLevelItemCount(), 3);
        QCOMPARE(List()->topLevelItem(2)->text(0), QStringLiteral("01"));
        QCOMPARE(List()->topLevelItem(2)->text(2), QStringLiteral("Session2_Track1"));
        List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        const QString file = session_->Windows().Settings().RipOutputPath + "03.Session2_Track1.wav";
        const Decoded decoded = DecodeWithFFmpeg(file, Samples::Keep);
        QVERIFY(decoded.samples == image.Samples[2]);
    }

    void imageRowsKeepTheDiscNumbersAndAFaultySheetIsNamed()
    {
        QFile bin(dir_->filePath("cdda.bin"));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        bin.write(QByteArray(100 * 2352, '\x01'));
        bin.close();
        QFile cue(dir_->filePath("cdda.cue"));
        QVERIFY(cue.open(QIODevice::WriteOnly));
        cue.write("FILE \"cdda.bin\" BINARY\n  TRACK 04 AUDIO\n    INDEX 00 00:00:00\n"
                  "    INDEX 01 00:00:20\n  TRACK 05 AUDIO\n    INDEX 01 00:00:60\n");
        cue.close();
        QVERIFY(ripper_->OpenImage(cue.fileName()));
        QCOMPARE(List()->topLevelItemCount(), 3);
        QCOMPARE(List()->topLevelItem(0)->text(0), QStringLiteral("00"));
        QCOMPARE(List()->topLevelItem(1)->text(0), QStringLiteral("04"));
        QCOMPARE(List()->topLevelItem(2)->text(0), QStringLiteral("05"));

        QVERIFY(cue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cue.write("FILE \"cdda.bin\" BINARY\n  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n"
                  "  TRACK 03 AUDIO\n    INDEX 01 00:00:60\n");
        cue.close();
        const QString faulty = dir_->filePath("faulty.cue");
        QVERIFY(QFile::rename(cue.fileName(), faulty));
        session_->Windows().SetFileChoiceHook([&](bool) { return faulty; });
        auto* drives = ripper_->findChild<QComboBox*>("cboxDrive");
        emit drives->activated(drives->count() - 1);
        QCOMPARE(RipperMessages().size(), 1);
        QVERIFY2(RipperMessages()[0].endsWith(faulty + ":4: track 03 comes after track 04"),
                 qPrintable(RipperMessages()[0]));
    }

    void effectPhasesShareTheTrackPercent_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("phases");
        QTest::addColumn<QString>("file");
        QTest::newRow("WAV, grab and effects") << 0 << 2 << "01.Session1_Track2.wav";
        QTest::newRow("MP3, grab, effects and re-encode") << 1 << 3 << "01.Session1_Track2.mp3";
        QTest::newRow("OGG") << 2 << 3 << "01.Session1_Track2.ogg";
        QTest::newRow("WMA") << 3 << 3 << "01.Session1_Track2.wma";
        QTest::newRow("FLAC") << 4 << 3 << "01.Session1_Track2.flac";
        QTest::newRow("OPUS") << 5 << 3 << "01.Session1_Track2.opus";
    }

    void effectPhasesShareTheTrackPercent()
    {
        QFETCH(int, format);
        QFETCH(int, phases);
        QFETCH(QString, file);
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 120));
        QVERIFY(ripper_->OpenImage(image.Cue));
        QStringList passed;
        ripper_->SetEffectsHook([] { return true; },
                                [&](const QString& track, const EffectTable&,
                                    const EffectsOutput& out, const EffectsProgress& progress,
                                    const std::atomic_bool&) {
                                    passed << track;
                                    EXPECT_FORMAT(out);
                                    for (int p : {0, 50, 100})
                                        progress(p, "Amplify");
                                    return QString();
                                });
        std::vector<ProgressEvent> events;
        int reportedPhases = 0;
        ripper_->SetJobHook([&](RipJob& job) {
            connect(&job, &RipJob::TrackProgress, this, [&](int j, int, int t, int total) {
                events.push_back({j, t, total});
            });
            connect(&job, &RipJob::TrackStarted, this,
                    [&, job = &job] { reportedPhases = job->Phases(); });
        });
        ripper_->findChild<QComboBox*>("cboxOutputFormat")->setCurrentIndex(format);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(reportedPhases, phases);
        QCOMPARE(passed.size(), 1);
        QVERIFY(passed[0].endsWith(".wav"));
        QCOMPARE(FilesUnder(session_->Windows().Settings().RipOutputPath),
                 (QStringList{file, "Album.cue", "Album.log", "Album.m3u"}));
        const Decoded decoded = DecodeWithFFmpeg(session_->Windows().Settings().RipOutputPath + file);
        QVERIFY(decoded.ok);
        QVERIFY(decoded.rate > 0);
        QVERIFY(std::abs(double(decoded.frames) / decoded.rate - 120.0 / 75) < 0.1);
        // The grab fills the first share of the track, the pass the next, the re-encode the last.
        const int share = 100 / phases;
        int grabMax = 0, effectsMin = 100, effectsMax = 0;
        for (const ProgressEvent& e : events) {
            if (e.track <= share) grabMax = std::max(grabMax, e.track);
        }
        QCOMPARE(grabMax, share);
        QVERIFY(std::any_of(events.begin(), events.end(), [&](const ProgressEvent& e) {
            return e.track == share + 50 / phases;
        }));
        for (const ProgressEvent& e : events)
            if (e.track > share && e.track <= 2 * share + 1) {
                effectsMin = std::min(effectsMin, e.track);
                effectsMax = std::max(effectsMax, e.track);
            }
        QCOMPARE(effectsMax, phases == 2 ? 100 : 66);
        QCOMPARE(events.back().track, 100);
        QCOMPARE(events.back().total, 100);
        if (phases == 3)
            QVERIFY(std::any_of(events.begin(), events.end(), [](const ProgressEvent& e) {
                return e.track > 66 && e.track < 100;
            }));
    }

    void normalizeComboStartsFromTheSettingsEachShowingAndDrivesTheRip()
    {
        auto* normalize = ripper_->findChild<QComboBox*>("cboxNormalize");
        QVERIFY(normalize);
        QCOMPARE(normalize->count(), settings_lists::NormalizeTargets().size());
        QCOMPARE(normalize->currentIndex(), 0);
        session_->Windows().Settings().Normalize = true;
        session_->Windows().Settings().NormalizeLufs = -16;
        ripper_->hide();
        ripper_->show();
        QCOMPARE(normalize->currentText(), QStringLiteral("-16 LUFS (streaming)"));
        normalize->setCurrentIndex(1); // -23 LUFS, for this showing only
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 150));
        QVERIFY(ripper_->OpenImage(image.Cue));
        QVERIFY(normalize->isEnabled());
        bool disabledWhileRipping = false;
        ripper_->SetJobHook([&](RipJob& job) {
            connect(&job, &RipJob::TrackStarted, this,
                    [&] { disabledWhileRipping = !normalize->isEnabled(); });
        });
        QStringList notes;
        session_->Windows().SetNotifier(
            [&](const QString& summary, const QString& body) { notes << summary << body; });
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        session_->Windows().SetNotifier({});
        QVERIFY(disabledWhileRipping);
        // The progress window held the focus to the end: the desktop is told.
        QCOMPARE(notes, (QStringList{"Extraction finished",
                                     "1 track ripped to " + session_->Windows().Settings().RipOutputPath}));
        const QString file = session_->Windows().Settings().RipOutputPath + "01.Session1_Track2.wav";
        // The window says so too, naming the track, with its folder to open.
        QCOMPARE(session_->Answers().Messages, QStringList{"Extraction finished\nWritten: " + file});
        QCOMPARE(session_->Answers().Folders,
                 QStringList{QDir::cleanPath(session_->Windows().Settings().RipOutputPath)});
        QVERIFY(std::abs(MeasureWithMeter(file).IntegratedLufs - -23) < 0.2);
        QCOMPARE(session_->Windows().Settings().NormalizeLufs, -16.0);
        ripper_->hide();
        ripper_->show();
        QCOMPARE(normalize->currentIndex(), 3);
    }

    void realEffectsRunOnTheGrabbedTrackBeforeTheEncode()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 150));
        QVERIFY(ripper_->OpenImage(image.Cue));
        QWidget* trans = reinterpret_cast<QWidget*>(session_->Windows().Trans);
        trans->findChild<QCheckBox*>("chkSilenceBegin")->setChecked(true);
        trans->findChild<QSpinBox*>("edSilenceBegin")->setValue(1000);
        trans->findChild<QPushButton*>("btnOK")->click();
        QStringList names;
        ripper_->SetJobHook([&](RipJob& job) {
            connect(&job, &RipJob::EffectRunning, this, [&](const QString& n) { names << n; });
        });
        ripper_->findChild<QComboBox*>("cboxOutputFormat")->setCurrentIndex(1);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QVERIFY(RipperMessages().isEmpty());
        QVERIFY(names.contains("Silence"));
        const QString file = session_->Windows().Settings().RipOutputPath + "01.Session1_Track2.mp3";
        QCOMPARE(FilesUnder(session_->Windows().Settings().RipOutputPath),
                 (QStringList{"01.Session1_Track2.mp3", "Album.cue", "Album.log", "Album.m3u"}));
        const Decoded decoded = DecodeWithFFmpeg(file, Samples::Keep);
        QVERIFY(decoded.ok && decoded.rate > 0);
        QVERIFY(std::abs(double(decoded.frames) / decoded.rate - (2.0 + 1.0)) < 0.1);
        // The added second is silent, the tone follows it.
        const size_t channels = size_t(decoded.channels);
        int loudHead = 0, loudTail = 0;
        for (size_t f = 0; f < size_t(decoded.rate) * 9 / 10; ++f)
            loudHead = std::max(loudHead, std::abs(int(decoded.samples[f * channels])));
        for (size_t f = size_t(decoded.rate) * 3 / 2; f < size_t(decoded.rate) * 2; ++f)
            loudTail = std::max(loudTail, std::abs(int(decoded.samples[f * channels])));
        QVERIFY2(loudHead < 300, qPrintable(QString::number(loudHead)));
        QVERIFY(loudTail > 5000);
    }

    void cancelDuringTheSecondOfThreeTracksLeavesNoPartialFile()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(3, 200));
        QVERIFY(ripper_->OpenImage(image.Cue));
        auto* cancel = ripper_->ProgressWindow()->findChild<QPushButton*>("btnCancel");
        ripper_->findChild<QCheckBox*>("chkAutoEject")->setChecked(true);
        QStringList started;
        ripper_->SetJobHook([&](RipJob& job) {
            connect(&job, &RipJob::TrackStarted, this,
                    [&](int, int, const QString& target) { started << target; });
            job.SetBlockHook([cancel](int j, int block) {
                if (j == 1 && block == 2)
                    QMetaObject::invokeMethod(cancel, &QPushButton::click,
                                              Qt::BlockingQueuedConnection);
            });
        });
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(started.size(), 2);
        QCOMPARE(FilesUnder(session_->Windows().Settings().RipOutputPath),
                 (QStringList{"01.Session1_Track2.wav", "Album.cue", "Album.log", "Album.m3u"}));
        QCOMPARE(List()->topLevelItem(0)->text(5), QStringLiteral("100%"));
        QCOMPARE(List()->topLevelItem(1)->text(5), QStringLiteral("Canceled"));
        QCOMPARE(List()->topLevelItem(2)->text(5), QStringLiteral("0%"));
        QVERIFY(!ripper_->ProgressWindow()->isVisible());
        QCOMPARE(ripper_->ProgressWindow()->Current(), 0);
    }

    void freeDbHitFillsTheFieldsAndHostileTitlesStayInside()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(3, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        CddbTestServer server(
            ripper_->Grabber().CDDBID(),
            {"rock", "The Band", "Live/Loud", "Rock", 2003, {"data", "../../x", "a/b", ".."}});
        ripper_->SetFreeDBServer("127.0.0.1", server.Port());
        session_->Windows().Settings().RipOutputDefaultIndex = 2; // "<artist> - <album>\<number>. <title>"
        Button("btnGetInfo")->click();
        QTRY_VERIFY_WITH_TIMEOUT(ripper_->FreeDBLoaded(), kTimeoutMs);
        QCOMPARE(Edit("edAlbum")->text(), QStringLiteral("Live/Loud"));
        QCOMPARE(Edit("edArtist")->text(), QStringLiteral("The Band"));
        QCOMPARE(Edit("edYear")->text(), QStringLiteral("2003"));
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("../../x"));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("a/b"));
        QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("The Band"));
        QVERIFY(RipperMessages().isEmpty());
        QVERIFY(ripper_->LogLines().contains(
            QStringLiteral("CDDB ID: %1").arg(ripper_->Grabber().CDDBID())));
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(
            FilesUnder(session_->Windows().Settings().RipOutputPath),
            (QStringList{"The Band-Live_Loud/01..._.._x.wav", "The Band-Live_Loud/02.a_b.wav",
                         "The Band-Live_Loud/03.Track03.wav", "The Band-Live_Loud/Live_Loud.cue",
                         "The Band-Live_Loud/Live_Loud.log", "The Band-Live_Loud/Live_Loud.m3u"}));
        // A refresh forgets the entry.
        Button("btnRefresh")->click();
        QVERIFY(!ripper_->FreeDBLoaded());
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("Session1_Track2"));
    }

    void musicBrainzAnswersFirstAndEachRowShowsItsAccurateRipResult()
    {
        ImageSpec spec;
        for (int i = 0; i < 2; ++i)
            spec.Tracks.push_back({80, false, 300.0 + 110 * i, 0, {}, {}});
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        const QString discId = ReferenceMusicBrainzDiscId(image);
        const ReferenceDiscIds ids = ReferenceAccurateRipIds(image);
        const ReferenceSums first = ReferenceChecksums(image.Samples[0], true, false);
        const ReferenceSums second = ReferenceChecksums(image.Samples[1], false, true);
        const QByteArray releases = MusicBrainzAnswer(
            discId, {{"r1", "g1", "Brainz Album", "Brainz Band", "a1", "2010", "DE", "L", "1",
                      {"Eins", "Zwei"}, {"c1", "c2"}}});
        const QByteArray database =
            DbarBlock(ids, {{4, first.v2}, {4, second.v1 ^ 1u}}); // track 2 disagrees
        LoopbackHttpServer server([&](const QString& target) {
            if (target.startsWith("/ws/2/discid/" + discId)) return HttpReply{200, releases};
            if (target == "/ar" + ReferenceDbarPath(ids)) return HttpReply{200, database};
            return HttpReply{404, {}};
        });
        CddbTestServer cddb(ripper_->Grabber().CDDBID(), {"rock", "F", "FreeDB Album", "", 0, {}});
        ripper_->SetFreeDBServer("127.0.0.1", cddb.Port());
        session_->Windows().Settings().UseMusicBrainz = true;
        session_->Windows().Settings().MusicBrainzUrl = server.Origin() + "/ws/2/";
        session_->Windows().Settings().AccurateRipUrl = server.Origin() + "/ar/";
        Button("btnGetInfo")->click();
        QTRY_VERIFY_WITH_TIMEOUT(ripper_->FreeDBLoaded(), kTimeoutMs);
        QCOMPARE(Edit("edAlbum")->text(), QStringLiteral("Brainz Album"));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Zwei"));
        QVERIFY(ripper_->LogLines().contains("MusicBrainz information loaded"));
        QVERIFY(cddb.Requests().isEmpty());

        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(List()->topLevelItem(0)->text(5),
                 QStringLiteral("Accurately ripped (confidence 4, v2)"));
        QCOMPARE(List()->topLevelItem(1)->text(5),
                 QStringLiteral("Not accurate (4 submissions disagree)"));

        // Without MusicBrainz, FreeDB answers.
        session_->Windows().Settings().UseMusicBrainz = false;
        Button("btnGetInfo")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Edit("edAlbum")->text(), QStringLiteral("FreeDB Album"),
                                  kTimeoutMs);
        QVERIFY(ripper_->LogLines().contains("FreeDB information loaded"));
    }

    void severalReleasesAreOfferedAndTheChosenOneNamesTagsAndCoversTheRip()
    {
        ImageSpec spec;
        for (int i = 0; i < 2; ++i)
            spec.Tracks.push_back({80, false, 300.0 + 110 * i, 0, {}, {}});
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        const QString discId = ReferenceMusicBrainzDiscId(image);
        const std::vector<TestRelease> releases{
            {"r1",
             "g1",
             "First Pressing",
             "Band",
             "a1",
             "1999",
             "GB",
             "One Label",
             "111",
             {"Eins", "Zwei"},
             {"c1", "c2"}},
            {"r2",
             "g2",
             "Second Pressing",
             "Various",
             "a2",
             "2005-03-01",
             "US",
             "Two Label",
             "222",
             {"Drei", "Vier"},
             {"d1", "d2"},
             {"Solo One", "Solo Two"},
             {"s1", "s2"}},
        };
        const QByteArray cover = TestJpeg();
        LoopbackHttpServer images([&](const QString& target) {
            return target == "/front.jpg" ? HttpReply{200, cover} : HttpReply{404, {}};
        });
        LoopbackHttpServer server([&](const QString& target) {
            if (target.startsWith("/ws/2/discid/" + discId))
                return HttpReply{200, MusicBrainzAnswer(discId, releases)};
            if (target == "/caa/release/r2/front-500") {
                HttpReply moved{302, {}};
                moved.ExtraHeaders = "Location: " + images.Origin().toLatin1() + "/front.jpg\r\n";
                return moved;
            }
            return HttpReply{404, {}};
        });
        PublishedSettings& s = session_->Windows().Settings();
        s.UseMusicBrainz = true;
        s.MusicBrainzUrl = server.Origin() + "/ws/2/";
        s.CoverArtUrl = server.Origin() + "/caa/";
        s.CoverImageHosts = QStringList{"archive.org", "127.0.0.1"};
        s.AccurateRipUrl = server.Origin() + "/ar/"; // asked beside the cover, knows no disc
        // Should MusicBrainz not answer, FreeDB is asked on this machine only.
        ripper_->SetFreeDBServer("127.0.0.1", CddbTestServer::ClosedPort());
        std::vector<QStringList> offered;
        session_->Windows().SetRowChoiceHook(
            [&](const QStringList&, const std::vector<QStringList>& rows) {
                offered = rows;
                return 1;
            });
        Button("btnGetInfo")->click();
        QTRY_VERIFY_WITH_TIMEOUT(ripper_->FreeDBLoaded(), kTimeoutMs);
        QCOMPARE(offered.size(), size_t(2));
        QCOMPARE(offered[0],
                 (QStringList{"First Pressing", "Band", "1999", "GB", "One Label", "111", "2"}));
        QCOMPARE(offered[1], (QStringList{"Second Pressing", "Various", "2005-03-01", "US",
                                          "Two Label", "222", "2"}));
        QCOMPARE(Edit("edAlbum")->text(), QStringLiteral("Second Pressing"));
        QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("Solo One"));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Vier"));

        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        const QString rip = s.RipOutputPath;
        QCOMPARE(FilesUnder(rip),
                 (QStringList{"01.Drei.wav", "02.Vier.wav", "Second Pressing.cue",
                              "Second Pressing.log", "Second Pressing.m3u", "cover.jpg"}));
        for (int t = 0; t < 2; ++t) {
            const QString path = rip + (t == 0 ? "01.Drei.wav" : "02.Vier.wav");
            TagLib::FileRef file(QFile::encodeName(path).constData());
            QVERIFY(!file.isNull());
            const TagLib::PropertyMap tags = file.file()->properties();
            const auto tag = [&](const char* key) {
                return tags.contains(key) ? QString::fromStdString(tags[key].front().to8Bit(true))
                                          : QString();
            };
            QCOMPARE(tag("ARTIST"), releases[1].TrackArtists[t]);
            QCOMPARE(tag("ALBUMARTIST"), QStringLiteral("Various"));
            QCOMPARE(tag("MUSICBRAINZ_ARTISTID"), releases[1].TrackArtistIds[t]);
            QCOMPARE(tag("MUSICBRAINZ_TRACKID"), releases[1].RecordingIds[t]);
            QCOMPARE(tag("MUSICBRAINZ_ALBUMID"), QStringLiteral("r2"));
            QCOMPARE(tag("MUSICBRAINZ_RELEASEGROUPID"), QStringLiteral("g2"));
            QCOMPARE(tag("MUSICBRAINZ_ALBUMARTISTID"), QStringLiteral("a2"));
            QCOMPARE(tag("MUSICBRAINZ_DISCID"), discId);
            QCOMPARE(tag("LABEL"), QStringLiteral("Two Label"));
            QCOMPARE(tag("BARCODE"), QStringLiteral("222"));
            QCOMPARE(tag("DATE"), QStringLiteral("2005"));
            QCOMPARE(EmbeddedFrontCover(path).Data, cover);
        }
        QFile saved(rip + "cover.jpg");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), cover);
        QCOMPARE(List()->topLevelItem(1)->text(5),
                 QStringLiteral("Not in the AccurateRip database"));
        QVERIFY(ripper_->LogLines().contains("MusicBrainz release: Second Pressing (r2)"));
        QVERIFY(!ripper_->LogLines().filter("Cover art: image/jpeg").isEmpty());

        // The image host taken off the list, the next rip goes on without a cover and says why.
        s.CoverImageHosts = QStringList{"archive.org"};
        s.RipOutputPath = dir_->filePath("again/");
        QDir().mkpath(s.RipOutputPath);
        const int asked = int(images.Targets().size());
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(int(images.Targets().size()), asked);
        QVERIFY(EmbeddedFrontCover(s.RipOutputPath + "01.Drei.wav").Data.isEmpty());
        QVERIFY(!QFileInfo::exists(s.RipOutputPath + "cover.jpg"));
        QVERIFY(ripper_->LogLines().contains(
            "Cover art: a redirect to 127.0.0.1 is refused: not a listed cover image host"));

        // No release taken: the first one names the disc.
        session_->Windows().SetRowChoiceHook(
            [](const QStringList&, const std::vector<QStringList>&) { return -1; });
        Button("btnGetInfo")->click();
        QTRY_COMPARE_WITH_TIMEOUT(Edit("edAlbum")->text(), QStringLiteral("First Pressing"),
                                  kTimeoutMs);
        QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("Band"));
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("Eins"));
    }

    void freeDbMissAndClosedPortAreTold_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no entry") << false << "No FreeDB information available for this CD!";
        QTest::newRow("closed port")
            << true << "Connection failed: could not reach 127.0.0.1:%1 (connection refused)";
    }

    void freeDbMissAndClosedPortAreTold()
    {
        QFETCH(bool, closed);
        QFETCH(QString, message);
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(2, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        CddbTestServer other(ripper_->Grabber().CDDBID() + 1, {});
        const quint16 port = closed ? CddbTestServer::ClosedPort() : other.Port();
        ripper_->SetFreeDBServer("127.0.0.1", port);
        Button("btnGetInfo")->click();
        QTRY_COMPARE_WITH_TIMEOUT(RipperMessages().size(), 1, kTimeoutMs);
        QCOMPARE(RipperMessages()[0], closed ? message.arg(port) : message);
        QVERIFY(!ripper_->FreeDBLoaded());
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("Session1_Track2"));
        QVERIFY(Button("btnGetInfo")->isEnabled());
        Button("btnGetInfo")->click(); // a new lookup at once
        QTRY_COMPARE_WITH_TIMEOUT(RipperMessages().size(), 2, kTimeoutMs);
    }

    void playbackRunsToTheEndOrUntilStoppedAndMediaChangesReread()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(2, 75));
        QVERIFY(ripper_->OpenImage(image.Cue));
        auto* position = ripper_->findChild<QSlider*>("tbPosition");
        const audio::TAudioCDGrabber2& grabber = ripper_->Grabber();
        QCOMPARE(grabber.GrabOptionC(), audio::cd::GrabUse::Extraction);
        ripper_->findChild<QComboBox*>("cboxGrabMode")->setCurrentIndex(1);
        QCOMPARE(grabber.GrabMode(), audio::cd::GrabMode::Precision);
        List()->setCurrentItem(List()->topLevelItem(1));
        Button("btnPlay")->click();
        QCOMPARE(grabber.GrabMode(), audio::cd::GrabMode::Playback);
        QCOMPARE(grabber.GrabOptionB(), audio::cd::GrabUse::Playback);
        QCOMPARE(grabber.GrabOptionC(), audio::cd::GrabUse::Playback);
        QVERIFY(!Button("btnPlay")->isEnabled());
        QVERIFY(Button("btnStop")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(position->value() > 0, kTimeoutMs);
        // The end of the track stops playback by itself.
        QTRY_VERIFY_WITH_TIMEOUT(Button("btnPlay")->isEnabled(), kTimeoutMs);
        QCOMPARE(position->value(), 0);
        Button("btnPlay")->click();
        QVERIFY(Button("btnStop")->isEnabled());
        Button("btnStop")->click();
        QVERIFY(Button("btnPlay")->isEnabled());
        QVERIFY(!Button("btnStop")->isEnabled());
        QVERIFY(RipperMessages().isEmpty());

        ripper_->Grabber().MediaChangedAt(image.Cue);
        QCOMPARE(ripper_->LogLines().filter("Insert disc").size(), 1);
        QCOMPARE(List()->topLevelItemCount(), 2);
        ripper_->Grabber().MediaChangedAt("/dev/elsewhere");
        QCOMPARE(ripper_->LogLines().filter("Insert disc").size(), 1);
    }

    void readRetriesAreLoggedAndTheScratchWarningComesOncePerShowing()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(2, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        const QString warning = QStringLiteral(
            "AudioCDGrabber detects that this CD may be scratched. Please set the options for "
            "grabbing old or scratched CDs.");
        ripper_->findChild<QComboBox*>("cboxGrabMode")->setCurrentIndex(3);
        // The disc image reads cleanly, so the retries paranoia would report are raised here.
        ripper_->SetJobHook([](RipJob& job) {
            job.SetBlockHook([grabber = &job.Grabber()](int, int block) {
                if (block == 1) emit grabber->OnGrabRetry(block, 1234);
            });
        });
        for (int run = 0; run < 2; ++run) {
            Button("btnExtract")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        }
        QCOMPARE(RipperMessages(), QStringList{warning});
        QCOMPARE(ripper_->LogLines().filter("Attempt1").size(), 4);
        QVERIFY(
            ripper_->LogLines().contains("Attempt120 attempts of reading the track sector 1234"));
        QFile log(session_->Windows().Settings().RipOutputPath + "Album.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Retries:         1"));
        ripper_->hide();
        ripper_->show();
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(RipperMessages(), (QStringList{warning, warning}));
    }

    void discTextNamesTracksWithoutAnEntry()
    {
        ImageSpec spec;
        spec.AlbumTitle = "Night Songs";
        spec.AlbumArtist = "The Owls";
        spec.Tracks = {{75, false, 440, 0, "Moon", {}}, {75, false, 550, 0, {}, {}}};
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        QCOMPARE(Edit("edAlbum")->text(), QStringLiteral("Night Songs"));
        QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("The Owls"));
        QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("Moon"));
        QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Session1_Track2"));
    }

    void anEditNamesTheDiscAndNothingTickedIsTold()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(4, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        List()->setCurrentItem(List()->topLevelItem(2));
        Edit("edArtist")->selectAll();
        QTest::keyClicks(Edit("edArtist"), "Solo");
        // Every row shared the edited row's empty artist: one edit names the disc.
        for (int r = 0; r < 4; ++r)
            QCOMPARE(List()->topLevelItem(r)->text(1), QStringLiteral("Solo"));
        List()->clearSelection();
        QVERIFY(!Edit("edArtist")->isEnabled());
        Button("btnInvert")->click();
        Button("btnExtract")->click();
        QCOMPARE(RipperMessages(), QStringList{"Please select track(s) first."});
        Button("btnSelectAll")->click();
        QCOMPARE(List()->topLevelItem(3)->checkState(0), Qt::Checked);
    }

    void albumTypedOnceTagsEveryTrackAndOwnArtistsStay()
    {
        ImageSpec spec;
        spec.AlbumArtist = "Various";
        spec.Tracks = {{75, false, 440, 0, "One", "Solo"},
                       {75, false, 550, 0, "Two", {}},
                       {75, false, 660, 0, "Three", {}}};
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("Solo"));
        QCOMPARE(List()->topLevelItem(1)->text(1), QStringLiteral("Various"));
        List()->setCurrentItem(List()->topLevelItem(0));
        QTest::keyClicks(Edit("edAlbum"), "Night");
        List()->setCurrentItem(List()->topLevelItem(1));
        QCOMPARE(Edit("edAlbum")->text(), QStringLiteral("Night"));
        Edit("edArtist")->selectAll();
        QTest::keyClicks(Edit("edArtist"), "VA");
        const QStringList artists{"Solo", "VA", "VA"};
        for (int r = 0; r < 3; ++r)
            QCOMPARE(List()->topLevelItem(r)->text(1), artists[r]);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        const QString rip = session_->Windows().Settings().RipOutputPath;
        const QStringList titles{"One", "Two", "Three"};
        for (int r = 0; r < 3; ++r) {
            audio::TAudioInformation2 information;
            information.OpenFile(rip + QStringLiteral("0%1.%2.wav").arg(r + 1).arg(titles[r]));
            const auto tags = information.ReadTags();
            QCOMPARE(tags.Album, QStringLiteral("Night"));
            QCOMPARE(tags.Artist, artists[r]);
            QCOMPARE(tags.Title, titles[r]);
        }
        // The log names the disc, not its first track.
        QFile log(rip + "Night.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains("Album:      Night\nArtist:     VA\n"), qPrintable(text));
    }

    void theCueSheetReadsBackAsTheDiscAndThePlayListKeepsItsOrder_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("extension");
        QTest::newRow("WAV") << 0 << "wav";
        QTest::newRow("FLAC") << 4 << "flac";
    }

    void theCueSheetReadsBackAsTheDiscAndThePlayListKeepsItsOrder()
    {
        QFETCH(int, format);
        QFETCH(QString, extension);
        ImageSpec spec;
        spec.AlbumTitle = "Gaps";
        spec.AlbumArtist = "Band";
        spec.Catalog = "0724384960650";
        spec.Tracks = {{120, false, 440, 0, "First", {}, 1.0, "USRC17607839", 0},
                       {150, false, 550, 0, "Second", "Guest", 1.0, {}, 40},
                       {110, false, 660, 0, "Third", {}, 1.0, "GBAYE0000351", 75}};
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        audio::TAudioCDGrabber2& source = ripper_->Grabber();
        QCOMPARE(source.CatalogNumber(), spec.Catalog);
        ripper_->findChild<QComboBox*>("cboxOutputFormat")->setCurrentIndex(format);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        const QString rip = session_->Windows().Settings().RipOutputPath;
        QStringList files{"01.First.", "02.Second.", "03.Third."};
        for (QString& file : files)
            file += extension;
        for (int r = 0; r < 3; ++r) {
            const Decoded decoded = DecodeWithFFmpeg(rip + files[r], Samples::Keep);
            QVERIFY(decoded.samples == image.Ripped[size_t(r)]);
        }
        TagLib::FileRef tagged(QFile::encodeName(rip + files[2]).constData());
        QVERIFY(!tagged.isNull());
        QCOMPARE(
            QString::fromStdString(tagged.file()->properties()["ISRC"].toString().to8Bit(true)),
            QStringLiteral("GBAYE0000351"));
        QFile log(rip + "Gaps.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains("Catalog:    0724384960650"));
        QVERIFY(text.contains("ISRC:            USRC17607839"));

        // Read back as a disc: the same lengths, pregaps, codes and titles as the image.
        audio::TAudioCDGrabber2 back([] { return std::vector<audio::cd::CdDrive>{}; });
        const int drive = back.AddImage(rip + "Gaps.cue");
        QVERIFY(drive > 0);
        back.SetCurrentDrive(drive);
        back.RefreshDisc();
        QCOMPARE(back.DiscState(), audio::cd::DiscState::Ready);
        QCOMPARE(back.TextAlbumTitle(), QStringLiteral("Gaps"));
        QCOMPARE(back.TextAlbumArtist(), QStringLiteral("Band"));
        QCOMPARE(back.CatalogNumber(), spec.Catalog);
        QCOMPARE(back.TrackCount(), 3);
        for (int t = 0; t < 3; ++t) {
            source.SetCurrentSession(0);
            source.SetCurrentTrack(t);
            back.SetCurrentSession(0);
            back.SetCurrentTrack(t);
            QCOMPARE(back.TrackSectors(), source.TrackSectors());
            QCOMPARE(back.TrackPregapSectors(), source.TrackPregapSectors());
            QCOMPARE(back.TrackIsrc(), source.TrackIsrc());
            QCOMPARE(back.TextTrackTitle(), source.TextTrackTitle());
        }
        QFile playList(rip + "Gaps.m3u");
        QVERIFY(playList.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(playList.readAll()).split('\n', Qt::SkipEmptyParts);
        // Each file's length in whole seconds, the next track's pregap included.
        const auto seconds = [&](int r) {
            return QString::number(std::lround(double(image.Ripped[size_t(r)].size()) / 2 / 44100));
        };
        QCOMPARE(lines, (QStringList{"#EXTM3U", "#EXTINF:" + seconds(0) + ",Band - First", files[0],
                                     "#EXTINF:" + seconds(1) + ",Guest - Second", files[1],
                                     "#EXTINF:" + seconds(2) + ",Band - Third", files[2]}));
    }

    void sheetsCanBeTurnedOff()
    {
        session_->Windows().Settings().RipWriteSheets = false;
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(FilesUnder(session_->Windows().Settings().RipOutputPath),
                 (QStringList{"01.Session1_Track2.wav", "Album.log"}));
    }

    void anExistingTrackIsReplacedWholeOrKeptBesideANewOne()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        const QString rip = session_->Windows().Settings().RipOutputPath;
        const QString track = rip + "01.Session1_Track2.wav";
        const auto writeOld = [&] {
            QFile old(track);
            QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        };
        writeOld();
        // While the new track is written, the old one is still whole under its name.
        QByteArray duringRip;
        ripper_->SetJobHook([&](RipJob& job) {
            job.SetBlockHook([&](int, int block) {
                if (block != 1) return;
                QFile old(track);
                if (old.open(QIODevice::ReadOnly)) duringRip = old.readAll();
            });
        });
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QCOMPARE(duringRip, QByteArray("old"));
        QVERIFY(DecodeWithFFmpeg(track, Samples::Keep).samples == image.Samples[1]);

        writeOld();
        session_->Windows().Settings().RipAddNew = true;
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        session_->Windows().Settings().RipAddNew = false;
        QFile old(track);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        const QString added = rip + "01.Session1_Track2 New.wav";
        QVERIFY(DecodeWithFFmpeg(added, Samples::Keep).samples == image.Samples[1]);
    }

    void longTitlesRipToNamesThatFit_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("300 bytes") << QString(300, 'y');
        QTest::newRow("120 multi-byte characters")
            << QString::fromUtf8("\xE6\x9D\xB1\xC3\xBC\xF0\x9F\x8E\xB8").repeated(40);
    }

    void longTitlesRipToNamesThatFit()
    {
        QFETCH(QString, title);
        ImageSpec spec;
        spec.Tracks = {{75, false, 440, 0, title, {}}};
        const CdImage image = WriteCdImage(dir_->filePath("img"), spec);
        QVERIFY(ripper_->OpenImage(image.Cue));
        List()->setCurrentItem(List()->topLevelItem(0));
        Edit("edTitle")->setText(title); // CD-TEXT holds 80 bytes; a CDDB title may be longer
        emit Edit("edTitle")->textEdited(title);
        Edit("edAlbum")->setText(title);
        emit Edit("edAlbum")->textEdited(title);
        Button("btnExtract")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
        QVERIFY2(RipperMessages().isEmpty(), qPrintable(RipperMessages().join('\n')));
        const QStringList files = FilesUnder(session_->Windows().Settings().RipOutputPath);
        QCOMPARE(files.size(), 4);
        for (const QString& file : files)
            QVERIFY2(file.toUtf8().size() <= 255, qPrintable(file));
        QVERIFY(files.filter(QRegularExpression("^01\\..*\\.wav$")).size() == 1);
        for (const char* companion : {".cue", ".log", ".m3u"})
            QCOMPARE(files.filter(companion).size(), 1);
        const QString wav = files.filter(".wav").first();
        QVERIFY(title.startsWith(wav.mid(3, wav.size() - 7)));
    }

    void playAndSeekFailuresAreTold()
    {
        // One track over two files: its second second on lies in the file that goes missing.
        const QString folder = dir_->filePath("split");
        QDir().mkpath(folder);
        for (const auto& [name, sectors] : {std::pair{"a.bin", 75}, std::pair{"b.bin", 675}}) {
            QFile bin(folder + "/" + name);
            QVERIFY(bin.open(QIODevice::WriteOnly));
            bin.write(QByteArray(sectors * 2352, '\x11'));
        }
        QFile cue(folder + "/split.cue");
        QVERIFY(cue.open(QIODevice::WriteOnly));
        cue.write("FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                  "FILE \"b.bin\" BINARY\n    INDEX 02 00:00:00\n");
        cue.close();
        QVERIFY(ripper_->OpenImage(cue.fileName()));
        QVERIFY(QFile::remove(folder + "/b.bin"));
        List()->setCurrentItem(List()->topLevelItem(0));
        Button("btnPlay")->click();
        QVERIFY(Button("btnStop")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Button("btnPlay")->isEnabled(), kTimeoutMs);
        QCOMPARE(RipperMessages(), QStringList{"Error during playing the track!"});

        session_->Answers().Clear();
        Button("btnPlay")->click();
        QVERIFY(Button("btnStop")->isEnabled());
        auto* position = ripper_->findChild<QSlider*>("tbPosition");
        emit position->sliderPressed();
        position->setValue(900);
        emit position->sliderReleased();
        QCOMPARE(RipperMessages(), QStringList{"Error during seeking the track!"});
        QVERIFY(Button("btnPlay")->isEnabled());
        QVERIFY(!Button("btnStop")->isEnabled());
    }

    void aLockedTrayStaysLockedFromOneRipToTheNextUntilUntickedOrClosed()
    {
        const CdImage image = WriteCdImage(dir_->filePath("img"), MixedDisc(1, 80));
        QVERIFY(ripper_->OpenImage(image.Cue));
        auto* lock = ripper_->findChild<QCheckBox*>("chkLockTray");
        lock->setChecked(true);
        QVERIFY(ripper_->Grabber().TrayLocked());
        for (int run = 0; run < 2; ++run) {
            Button("btnExtract")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!ripper_->Extracting(), kTimeoutMs);
            QVERIFY(ripper_->Grabber().TrayLocked());
        }
        lock->setChecked(false);
        QVERIFY(!ripper_->Grabber().TrayLocked());
        lock->setChecked(true);
        QVERIFY(ripper_->Grabber().TrayLocked());
        Button("btnClose")->click();
        QVERIFY(!ripper_->Grabber().TrayLocked());
    }

private:
    static void EXPECT_FORMAT(const EffectsOutput& out)
    {
        // The pass rewrites a CD-quality WAV: the re-encode writes the final format once.
        QCOMPARE(out.FormatPosition, 0);
        QCOMPARE(out.Settings.WavFreq, 44100);
    }
    QTreeWidget* List() const { return ripper_->findChild<QTreeWidget*>("lvTrackList"); }
    QPushButton* Button(const char* name) const { return ripper_->findChild<QPushButton*>(name); }
    QLineEdit* Edit(const char* name) const { return ripper_->findChild<QLineEdit*>(name); }
    QString Label(const char* name) const { return ripper_->findChild<QLabel*>(name)->text(); }
    // What the window told the user, but the box at the end of a rip.
    QStringList RipperMessages() const
    {
        return session_->Answers().MessagesWithout(QStringLiteral("Extraction finished\n"));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<testsupport::WindowSession> session_;
    std::unique_ptr<TfrmRipper> ripper_;
};

QTEST_MAIN(RipperQTest)
#include "RipperQTest.moc"
