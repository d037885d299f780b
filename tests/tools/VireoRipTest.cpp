#include "support/CdImage.h"
#include "support/CddbTestServer.h"
#include "support/Decode.h"
#include "support/Loudness.h"

#include "audio/AudioInformation2.h"
#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/CdChecksums.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct Result
{
    int exitCode = -1;
    QStringList lines;
    QString err;
};

struct Fixture
{
    QTemporaryDir dir;
    CdImage image;
    QString settings;
    QString rip;

    explicit Fixture(const ImageSpec& spec, const QString& extra = {})
    {
        image = WriteCdImage(dir.filePath("img"), spec);
        rip = dir.filePath("rip/");
        QDir().mkpath(rip);
        settings = dir.filePath("rip.ini");
        QFile file(settings);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n%2")
                       .arg(rip, extra)
                       .toUtf8());
    }

    Result Rip(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                      QStringList{"rip", "--settings", settings} + arguments);
        process.waitForFinished(-1);
        return {
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
    }

    uint32_t DiscId() const
    {
        audio::TAudioCDGrabber2 grabber([] { return std::vector<audio::cd::CdDrive>{}; });
        grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
        grabber.RefreshDisc();
        return grabber.CDDBID();
    }
};

QString Hex(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TEST(VireoRip, ChosenTracksWithCddbTitlesChecksumsAndTags)
{
    Fixture f(MixedDisc(4, 90), "[ID3]\nUseAll=1\nComments=ripped here\n");
    CddbTestServer server(
        f.DiscId(),
        {"rock", "The Band", "Live", "Rock", 2001, {"data", "One", "Two", "Three", "Four"}});
    const Result result = f.Rip({"--drive", f.image.Cue, "--tracks", "2,4-5", "--cddb",
                                 QStringLiteral("127.0.0.1:%1").arg(server.Port())});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The tracks, then the cue sheet and the play list.
    ASSERT_EQ(result.lines.size(), 5);
    EXPECT_EQ(result.lines[3], f.rip + "Live.cue");
    EXPECT_EQ(result.lines[4], f.rip + "Live.m3u");
    const int tracks[] = {1, 3, 4}; // image track index of disc tracks 2, 4, 5
    const char* names[] = {"01.One.wav", "03.Three.wav", "04.Four.wav"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& samples = f.image.Samples[size_t(tracks[i])];
        const QString path = f.rip + names[i];
        audio::cd::TrackChecksums sums(int64_t(samples.size() / 2), tracks[i] == 1, tracks[i] == 4);
        sums.Add(samples.data(), samples.size() / 2);
        EXPECT_EQ(result.lines[i], QStringLiteral("%1  AccurateRip v1 %2  v2 %3  CRC32 %4")
                                       .arg(path, Hex(sums.AccurateRipV1()),
                                            Hex(sums.AccurateRipV2()), Hex(sums.Crc32())));
        EXPECT_TRUE(DecodeWithFFmpeg(path, Samples::Keep).samples == samples);
        audio::TAudioInformation2 information;
        information.OpenFile(path);
        const auto tags = information.ReadTags();
        EXPECT_EQ(tags.Artist, "The Band");
        EXPECT_EQ(tags.Album, "Live");
        EXPECT_EQ(tags.Title, QString(names[i]).section('.', 1, 1));
        EXPECT_EQ(tags.Year, 2001);
        EXPECT_EQ(tags.Comment, "ripped here");
        EXPECT_EQ(tags.Track, QString(names[i]).left(2).toInt());
    }
    EXPECT_TRUE(QFile::exists(f.rip + "Live.log"));
    EXPECT_EQ(QDir(f.rip).entryList({"*_Tmp*"}, QDir::Files), QStringList());
    EXPECT_EQ(server.Hellos().value(0).section(' ', 0, 1), "vireo localhost");
}

TEST(VireoRip, WithoutLookupTitlesComeFromTheDiscAndFormatsDecode)
{
    ImageSpec spec = MixedDisc(2, 100);
    spec.Tracks[1].Title = "Opening";
    Fixture f(spec);
    CddbTestServer server(f.DiscId(), {});
    for (const QString format : {"MP3", "OGG", "WMA"}) {
        SCOPED_TRACE(format.toStdString());
        const Result result =
            f.Rip({"--drive", f.image.Cue, "--to", format, "--no-cddb", "--mode", "precision"});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), 4);
        EXPECT_EQ(result.lines[2], f.rip + "Album.cue");
        const QString ext = format.toLower();
        const QString first = f.rip + "01.Opening." + ext;
        const QString second = f.rip + "02.Session1_Track3." + ext;
        EXPECT_TRUE(result.lines[0].startsWith(first + "  "));
        EXPECT_TRUE(result.lines[1].startsWith(second + "  "));
        const Decoded decoded = DecodeWithFFmpeg(second);
        EXPECT_TRUE(decoded.ok);
        ASSERT_GT(decoded.rate, 0);
        EXPECT_NEAR(double(decoded.frames) / decoded.rate, 100.0 / 75, 0.1);
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST(VireoRip, FlacAndOpusWithDiscTextsAndSheetsOrNone)
{
    ImageSpec spec;
    spec.AlbumArtist = "Various";
    spec.Tracks = {{100, false, 440, 0, "One", "Solo"}, {120, false, 550, 0, "Two", {}}};
    Fixture f(spec);
    const Result flac = f.Rip({"--drive", f.image.Cue, "--to", "FLAC", "--no-cddb", "--album-title",
                               "Night", "--artist", "VA"});
    ASSERT_EQ(flac.exitCode, 0) << flac.err.toStdString();
    ASSERT_EQ(flac.lines.size(), 4);
    EXPECT_EQ(flac.lines[2], f.rip + "Night.cue");
    EXPECT_EQ(flac.lines[3], f.rip + "Night.m3u");
    const char* names[] = {"01.One.flac", "02.Two.flac"};
    // The disc's artist goes to every track that had it; a track of its own artist keeps it.
    const char* artists[] = {"Solo", "VA"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(flac.lines[i].startsWith(f.rip + names[i] + "  "));
        EXPECT_TRUE(DecodeWithFFmpeg(f.rip + names[i], Samples::Keep).samples ==
                    f.image.Samples[size_t(i)]);
        audio::TAudioInformation2 information;
        information.OpenFile(f.rip + names[i]);
        const auto tags = information.ReadTags();
        EXPECT_EQ(tags.Album, "Night");
        EXPECT_EQ(tags.Artist, artists[i]);
    }
    QFile cue(f.rip + "Night.cue");
    ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(cue.readAll());
    EXPECT_TRUE(sheet.contains("PERFORMER \"VA\"\nTITLE \"Night\"\nFILE \"01.One.flac\" WAVE\n"))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("FILE \"02.Two.flac\" WAVE\n"));

    const Result opus = f.Rip({"--drive", f.image.Cue, "--to", "OPUS", "--no-cddb", "--no-cue"});
    ASSERT_EQ(opus.exitCode, 0) << opus.err.toStdString();
    ASSERT_EQ(opus.lines.size(), 2);
    const Decoded decoded = DecodeWithFFmpeg(f.rip + "02.Two.opus");
    EXPECT_EQ(decoded.rate, 48000);
    EXPECT_NEAR(double(decoded.frames), 120.0 * 588 * 48000 / 44100, 960);
    EXPECT_FALSE(QFile::exists(f.rip + "Album.cue"));
    EXPECT_FALSE(QFile::exists(f.rip + "Album.m3u"));
    EXPECT_TRUE(QFile::exists(f.rip + "Album.log"));
}

TEST(VireoRip, UsageErrorsAndFailures)
{
    Fixture f(MixedDisc(1, 80));
    struct Case
    {
        QStringList arguments;
        int exit;
    };
    const Case cases[] = {
        {{"--drive", f.image.Cue, "--tracks", "1"}, 2}, // the data track
        {{"--drive", f.image.Cue, "--tracks", "9"}, 2},
        {{"--drive", f.image.Cue, "--tracks", "2-x"}, 2},
        {{"--drive", f.image.Cue, "--to", "APE"}, 2},
        {{"--drive", f.image.Cue, "--mode", "slow"}, 2},
        {{"--drive", f.image.Cue, "--cddb", "localhost"}, 2},
        {{"--drive", f.image.Cue, "--cddb", "127.0.0.1:1", "--no-cddb"}, 2},
        {{"--drive", f.image.Cue, "--normalize", "loud"}, 2},
        {{"--drive", f.image.Cue, "--normalize", "3"}, 2},
        {{"--drive", f.image.Cue, "--album"}, 2},
        {{}, 2},
        {{"--drive", f.dir.filePath("none.cue"), "--no-cddb"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = f.Rip(c.arguments);
        EXPECT_EQ(result.exitCode, c.exit) << result.err.toStdString();
        EXPECT_TRUE(result.lines.isEmpty());
    }
    // A server that is not there: the titles come from the disc and the rip goes on.
    const Result closed = f.Rip({"--drive", f.image.Cue, "--cddb",
                                 QStringLiteral("127.0.0.1:%1").arg(CddbTestServer::ClosedPort())});
    EXPECT_EQ(closed.exitCode, 0);
    EXPECT_TRUE(closed.err.contains("connection failed"));
    EXPECT_EQ(closed.lines.size(), 3);
    EXPECT_TRUE(QDir(f.rip).entryList({"*.wav"}).contains("01.Session1_Track2.wav"));
}

TEST(VireoRip, NormalizeBringsEachTrackOrTheAlbumToTheLoudness)
{
    ImageSpec spec;
    spec.Tracks.push_back({150, false, 440, 0, "Quiet", {}, 0.25});
    spec.Tracks.push_back({150, false, 550, 0, "Loud", {}, 2.6});
    Fixture f(spec);
    const QString quiet = f.rip + "01.Quiet.wav", loud = f.rip + "02.Loud.wav";
    const Result tracks = f.Rip({"--drive", f.image.Cue, "--no-cddb", "--normalize", "-20"});
    ASSERT_EQ(tracks.exitCode, 0) << tracks.err.toStdString();
    EXPECT_NEAR(MeasureWithMeter(quiet).IntegratedLufs, -20, 0.2);
    EXPECT_NEAR(MeasureWithMeter(loud).IntegratedLufs, -20, 0.2);
    const Result album =
        f.Rip({"--drive", f.image.Cue, "--no-cddb", "--normalize", "-20", "--album"});
    ASSERT_EQ(album.exitCode, 0) << album.err.toStdString();
    // One gain: the loud track is at the target, the quiet one stays as far below it as it was.
    const double loudLufs = MeasureWithMeter(loud).IntegratedLufs;
    EXPECT_NEAR(loudLufs, -20, 0.2);
    EXPECT_LT(MeasureWithMeter(quiet).IntegratedLufs, loudLufs - 15);
}

TEST(VireoDrives, ImagesAreListedAsTheRipperListsThem)
{
    Fixture f(MixedDisc(1, 80));
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                  {"drives", "--only-images", f.image.Cue, f.image.Bin});
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardOutput()),
              QStringLiteral("[disc.cue]  Disc image  %1  \timage\t%2\n"
                             "  track 01\tMODE1/2352\t00:02:00\tpregap 00:00:00\n"
                             "  track 02\tAUDIO\t00:01:05\tpregap 00:00:00\n")
                  .arg(f.dir.filePath("img"), f.image.Cue));
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("disc.bin"));
}
