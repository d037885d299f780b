#include "support/AccurateRipReference.h"
#include "support/CdImage.h"
#include "support/CddbTestServer.h"
#include "support/Decode.h"
#include "support/EmbeddedCover.h"
#include "support/LoopbackHttpServer.h"
#include "support/Loudness.h"
#include "support/MusicBrainzReference.h"

#include "audio/AudioInformation2.h"
#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/CdChecksums.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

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
        file.write(QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n%2%3")
                       .arg(rip, QLatin1String(kNoOutsideLookups), extra)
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
        {{"--drive", f.image.Cue, "--tracks", "1", "--no-cddb"}, 2}, // the data track
        {{"--drive", f.image.Cue, "--tracks", "9", "--no-cddb"}, 2},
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
    const quint16 port = CddbTestServer::ClosedPort();
    const Result closed =
        f.Rip({"--drive", f.image.Cue, "--cddb", QStringLiteral("127.0.0.1:%1").arg(port)});
    EXPECT_EQ(closed.exitCode, 0);
    EXPECT_TRUE(closed.err.contains(
        QStringLiteral("Connection failed: could not reach 127.0.0.1:%1 (connection refused)")
            .arg(port)))
        << closed.err.toStdString();
    EXPECT_EQ(closed.lines.size(), 3); // the track, the cue sheet and the play list
    EXPECT_TRUE(QDir(f.rip).entryList({"*.wav"}).contains("01.Session1_Track2.wav"));
}

// A track whose file exists: the ripper's own choice (replace it, or add " New"), unless
// --overwrite or --skip-existing decides for the run; a skipped track keeps its file and stays in
// the sheets.
TEST(VireoRip, AnExistingTrackFileFollowsTheRippersChoiceOrTheFlags)
{
    ImageSpec spec = MixedDisc(2, 100);
    spec.Tracks[1].Title = "Opening";
    struct Case
    {
        bool addNew;
        QStringList flags;
        QStringList files; // the WAV files afterwards
        bool oldKept;      // the existing file is untouched
    };
    const Case cases[] = {
        {false, {}, {"01.Opening.wav", "02.Session1_Track3.wav"}, false},
        {true, {}, {"01.Opening New.wav", "01.Opening.wav", "02.Session1_Track3.wav"}, true},
        {true, {"--overwrite"}, {"01.Opening.wav", "02.Session1_Track3.wav"}, false},
        {false, {"--skip-existing"}, {"01.Opening.wav", "02.Session1_Track3.wav"}, true},
        {true, {"--skip-existing"}, {"01.Opening.wav", "02.Session1_Track3.wav"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("RipAddNew=%1 %2").arg(c.addNew).arg(c.flags.join(' ')).toStdString());
        Fixture f(spec);
        QFile settings(f.settings);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n"
                                      "RipAddNew=%2\n%3")
                           .arg(f.rip)
                           .arg(int(c.addNew))
                           .arg(QLatin1String(kNoOutsideLookups))
                           .toUtf8());
        settings.close();
        const QString existing = f.rip + "01.Opening.wav";
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old take");
        old.close();

        const Result result = f.Rip(QStringList{"--drive", f.image.Cue, "--no-cddb"} + c.flags);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(QDir(f.rip).entryList({"*.wav"}, QDir::Files, QDir::Name), c.files);
        QFile now(existing);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll() == "old take", c.oldKept);
        if (c.flags.contains("--skip-existing")) {
            EXPECT_EQ(result.lines.value(0), "track 2: skipped, " + existing + " exists");
            EXPECT_TRUE(result.lines.value(1).startsWith(f.rip + "02.Session1_Track3.wav  "));
            // The sheet still names both tracks.
            QFile cue(f.rip + "Album.cue");
            ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
            const QString sheet = QString::fromUtf8(cue.readAll());
            EXPECT_TRUE(sheet.contains("FILE \"01.Opening.wav\" WAVE")) << sheet.toStdString();
            EXPECT_TRUE(sheet.contains("FILE \"02.Session1_Track3.wav\" WAVE"));
        } else {
            EXPECT_TRUE(result.lines.value(0).startsWith(f.rip + c.files.first() + "  "))
                << result.lines.join('\n').toStdString();
            EXPECT_TRUE(DecodeWithFFmpeg(f.rip + c.files.first()).ok);
        }
    }
}

TEST(VireoRip, ASlowOrFloodingCddbServerLeavesPlaceholderTitles)
{
    Fixture f(MixedDisc(1, 40), "[FreeDB]\nTimeOut=2000\n");
    struct Case
    {
        const char* name;
        HttpReply reply;
        const char* message;
    };
    const Case cases[] = {
        {"one byte a second", {200, "200 rock ", {}, true},
         "Connection failed: could not reach 127.0.0.1:%1 (no answer within 2 s)"},
        {"50 MB", {200, {}, {}, false, 50'000'000, false},
         "The CDDB answer of 127.0.0.1:%1 is larger than 1 MB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const QString&) { return c.reply; });
        const Result result = f.Rip({"--drive", f.image.Cue, "--cddb",
                                     QStringLiteral("127.0.0.1:%1").arg(server.Port())});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message).arg(server.Port())))
            << result.err.toStdString();
        EXPECT_EQ(QDir(f.rip).entryList({"*.wav"}), QStringList{"01.Session1_Track2.wav"});
    }
}

namespace {

// The tags of a file by their common names, as TagLib reads them; empty for a missing one.
std::function<QString(const char*)> TagReader(const QString& path)
{
    TagLib::FileRef file(QFile::encodeName(path).constData());
    const TagLib::PropertyMap tags = file.isNull() ? TagLib::PropertyMap() : file.file()->properties();
    EXPECT_FALSE(file.isNull()) << path.toStdString();
    return [tags](const char* key) {
        return tags.contains(key) ? QString::fromStdString(tags[key].front().to8Bit(true))
                                  : QString();
    };
}

// Three audio tracks, the database of a loopback server built from their checksums.
struct AccurateRipFixture
{
    Fixture f;
    ReferenceDiscIds ids = ReferenceAccurateRipIds(f.image);
    std::vector<ReferenceSums> sums;

    static ImageSpec Disc(int sectors)
    {
        ImageSpec spec;
        for (int i = 0; i < 3; ++i)
            spec.Tracks.push_back({sectors, false, 300.0 + 110 * i, 0, {}, {}});
        return spec;
    }

    explicit AccurateRipFixture(int sectors = 75) : f(Disc(sectors))
    {
        for (int t = 0; t < 3; ++t)
            sums.push_back(ReferenceChecksums(f.image.Samples[size_t(t)], t == 0, t == 2));
    }

    // Block one of v1 checksums (confidence 3), block two of v2 ones (confidence 7), where
    // track 2 has no v2 submission; each with the tracks' offset-finding checksums.
    QByteArray Database() const
    {
        const auto find = [&](int t) {
            return ReferenceOffsetChecksum(f.image.Samples[size_t(t)]);
        };
        return DbarBlock(
                   ids,
                   {{3, sums[0].v1, find(0)}, {3, sums[1].v1, find(1)}, {3, sums[2].v1, find(2)}}) +
               DbarBlock(ids, {{7, sums[0].v2, find(0)}, {0, 0}, {7, sums[2].v2, find(2)}});
    }
};

} // namespace

TEST(VireoRip, EveryTrackIsCheckedAgainstTheAccurateRipDatabase)
{
    AccurateRipFixture a;
    QByteArray answer = a.Database();
    LoopbackHttpServer server([&](const QString& target) {
        return target == "/accuraterip" + ReferenceDbarPath(a.ids) ? HttpReply{200, answer}
                                                                     : HttpReply{404, "no"};
    });
    const QString root = server.Origin() + "/accuraterip/";
    struct Case
    {
        const char* name;
        QByteArray answer;
        QStringList verdicts;
        const char* message; // on stderr
    };
    const QString accurate7 = "Accurately ripped (confidence 7, v2)";
    const QString accurate3 = "Accurately ripped (confidence 3, v1)";
    const QString noData = "No usable AccurateRip data";
    const QByteArray cutShort = a.Database().chopped(1);
    const QByteArray wrongCount =
        a.Database() + DbarBlock({2, a.ids.id1, a.ids.id2, a.ids.cddb}, {{1, 1}, {1, 1}});
    const Case cases[] = {
        {"found", a.Database(), {accurate7, accurate3, accurate7}, ""},
        {"2 MB", QByteArray(2 * 1024 * 1024, 'x'), {noData, noData, noData},
         "No usable AccurateRip data: the answer of 127.0.0.1:%1 is larger than 1 MB"},
        {"cut short", cutShort, {noData, noData, noData},
         "No usable AccurateRip data: the answer of 127.0.0.1:%1 is cut short or not for this "
         "disc"},
        {"mismatched count", wrongCount, {noData, noData, noData},
         "No usable AccurateRip data: the answer of 127.0.0.1:%1 is cut short or not for this "
         "disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        const Result result =
            a.f.Rip({"--drive", a.f.image.Cue, "--no-cddb", "--accuraterip", root});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), 5); // three tracks, the cue sheet and the play list
        for (int t = 0; t < 3; ++t)
            EXPECT_TRUE(result.lines[t].endsWith("  " + c.verdicts[t])) << result.lines[t].toStdString();
        const QString message =
            QString::fromLatin1(c.message).replace("%1", QString::number(server.Port()));
        EXPECT_TRUE(result.err.contains(message)) << result.err.toStdString();
    }
    EXPECT_EQ(server.Targets().value(0), "/accuraterip" + ReferenceDbarPath(a.ids));

    // The log keeps each track's result and the summary; the tags keep result and checksums.
    answer = a.Database();
    for (const char* format : {"WAV", "MP3", "OGG"}) {
        SCOPED_TRACE(format);
        const Result result = a.f.Rip(
            {"--drive", a.f.image.Cue, "--no-cddb", "--accuraterip", root, "--to", format});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), 5); // three tracks, the cue sheet and the play list
        const auto tag = TagReader(result.lines[1].section("  ", 0, 0));
        EXPECT_EQ(tag("ACCURATERIPRESULT"), accurate3);
        EXPECT_EQ(tag("ACCURATERIPCONFIDENCE"), "3");
        EXPECT_EQ(tag("ACCURATERIPV1"), Hex(a.sums[1].v1));
        EXPECT_EQ(tag("ACCURATERIPV2"), Hex(a.sums[1].v2));
        EXPECT_EQ(tag("CRC32"), Hex(a.sums[1].crc));
    }
    QFile log(a.f.rip + "Album.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count("AccurateRip:     " + accurate7), 2);
    EXPECT_TRUE(text.contains(
        "AccurateRip: 3 of 3 tracks accurately ripped, 0 not accurate, 0 not in the database"));

    // A changed sample in track 3 makes that track not accurate.
    {
        QFile bin(a.f.image.Bin);
        ASSERT_TRUE(bin.open(QIODevice::ReadWrite));
        bin.seek(qint64(a.f.image.FirstSector[2]) * 2352 + 20 * 2352);
        char byte = 0;
        bin.getChar(&byte);
        bin.seek(bin.pos() - 1);
        bin.putChar(char(byte ^ 0x40));
    }
    const Result changed = a.f.Rip({"--drive", a.f.image.Cue, "--no-cddb", "--accuraterip", root});
    ASSERT_EQ(changed.lines.size(), 5); // three tracks, the cue sheet and the play list
    EXPECT_TRUE(changed.lines[0].endsWith(accurate7));
    EXPECT_TRUE(changed.lines[2].endsWith("  Not accurate (10 submissions disagree)"))
        << changed.lines[2].toStdString();

    // Another disc is not in the database; a server that is not there leaves the tracks
    // unchecked and the rip whole.
    AccurateRipFixture other(80);
    const Result unknown =
        other.f.Rip({"--drive", other.f.image.Cue, "--no-cddb", "--accuraterip", root});
    ASSERT_EQ(unknown.lines.size(), 5); // three tracks, the cue sheet and the play list
    for (const QString& line : unknown.lines.mid(0, 3))
        EXPECT_TRUE(line.endsWith("  Not in the AccurateRip database")) << line.toStdString();
    const quint16 closed = CddbTestServer::ClosedPort();
    const Result unreachable = other.f.Rip(
        {"--drive", other.f.image.Cue, "--no-cddb", "--accuraterip",
         QStringLiteral("http://127.0.0.1:%1/").arg(closed)});
    EXPECT_EQ(unreachable.exitCode, 0);
    ASSERT_EQ(unreachable.lines.size(), 5); // three tracks, the cue sheet and the play list
    EXPECT_TRUE(unreachable.lines[0].endsWith(Hex(other.sums[0].crc)));
    EXPECT_TRUE(unreachable.err.contains(
        QStringLiteral("AccurateRip: could not reach 127.0.0.1:%1 (connection refused); the "
                       "tracks are not checked")
            .arg(closed)))
        << unreachable.err.toStdString();
}

// A drive reading early (+667) or late (-48) is corrected by --offset, and --find-offset finds
// the offset from the database's offset-finding checksums.
TEST(VireoRip, ReadOffsetsAreCorrectedAndFound)
{
    struct Case
    {
        int offset;
        const char* found; // the line of the search
    };
    const Case cases[] = {
        {667, "Read offset +667: 2 of 2 tracks accurately ripped (confidence 3)"},
        {-48, "Read offset -48: 2 of 2 tracks accurately ripped (confidence 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        AccurateRipFixture a(460); // long enough to hold sector 450 and more
        const QByteArray database = a.Database();
        LoopbackHttpServer server([&](const QString& target) {
            return target == "/accuraterip" + ReferenceDbarPath(a.ids)
                       ? HttpReply{.Status = 200, .Body = database}
                       : HttpReply{.Status = 404, .Body = "no"};
        });
        const QString root = server.Origin() + "/accuraterip/";
        ASSERT_TRUE(ShiftImageSamples(a.f.image, c.offset));
        const QStringList rip{"--drive", a.f.image.Cue, "--no-cddb", "--accuraterip", root};

        // Read as it lies, the image's tracks are not accurate; corrected, all three are.
        const Result uncorrected = a.f.Rip(rip);
        ASSERT_EQ(uncorrected.lines.size(), 5) << uncorrected.err.toStdString();
        for (int t = 0; t < 3; ++t)
            EXPECT_TRUE(uncorrected.lines[t].contains("Not accurate"))
                << uncorrected.lines[t].toStdString();
        const Result corrected = a.f.Rip(rip + QStringList{"--offset", QString::number(c.offset)});
        ASSERT_EQ(corrected.exitCode, 0) << corrected.err.toStdString();
        ASSERT_EQ(corrected.lines.size(), 6) << corrected.err.toStdString();
        EXPECT_EQ(corrected.lines[0], QStringLiteral("Read offset correction: %1%2 samples")
                                          .arg(c.offset > 0 ? "+" : "")
                                          .arg(c.offset));
        const QStringList verdicts{"Accurately ripped (confidence 7, v2)",
                                   "Accurately ripped (confidence 3, v1)",
                                   "Accurately ripped (confidence 7, v2)"};
        for (int t = 0; t < 3; ++t) {
            const QString line = corrected.lines[t + 1];
            EXPECT_TRUE(line.endsWith("  " + verdicts[t])) << line.toStdString();
            // Every sample is the disc's, but those the drive cannot reach: silence past the
            // lead-out for a drive reading early, before sector 0 for one reading late.
            std::vector<int16_t> expected = a.f.image.Samples[size_t(t)];
            const size_t silent = size_t(std::abs(c.offset)) * 2;
            if (c.offset > 0 && t == 2)
                std::fill(expected.end() - ptrdiff_t(silent), expected.end(), int16_t(0));
            if (c.offset < 0 && t == 0)
                std::fill(expected.begin(), expected.begin() + ptrdiff_t(silent), int16_t(0));
            const Decoded decoded = DecodeWithFFmpeg(line.section("  ", 0, 0), Samples::Keep);
            ASSERT_TRUE(decoded.ok);
            EXPECT_TRUE(decoded.samples == expected) << "track " << t + 1;
            EXPECT_EQ(Hex(ReferenceChecksums(decoded.samples, t == 0, t == 2).crc),
                      line.section("CRC32 ", 1).left(8));
        }
        QFile log(a.f.rip + "Album.log");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().contains(QStringLiteral("Read offset correction: %1%2 samples")
                                               .arg(c.offset > 0 ? "+" : "")
                                               .arg(c.offset)
                                               .toUtf8()));

        // The search finds the offset and tells how to store it; an image stores none.
        const Result found = a.f.Rip(rip + QStringList{"--find-offset"});
        ASSERT_EQ(found.exitCode, 0) << found.err.toStdString();
        EXPECT_TRUE(found.lines.contains(c.found)) << found.lines.join('\n').toStdString();
        EXPECT_EQ(found.lines.filter("Read offset ").size(), 1)
            << found.lines.join('\n').toStdString();
        EXPECT_EQ(found.lines.last(), QStringLiteral("To store it: vireo drives --drive %1 "
                                                     "--settings %2 --set-offset %3%4")
                                          .arg(a.f.image.Cue, a.f.settings)
                                          .arg(c.offset > 0 ? "+" : "")
                                          .arg(c.offset));
        // A settings path a shell would split is printed quoted: the command runs as printed.
        const QString spaced = a.f.dir.filePath("my settings's.ini");
        ASSERT_TRUE(QFile::copy(a.f.settings, spaced));
        const Result quoted = a.f.Rip(rip + QStringList{"--find-offset", "--settings", spaced});
        ASSERT_EQ(quoted.exitCode, 0) << quoted.err.toStdString();
        QString command = quoted.lines.last();
        ASSERT_TRUE(command.startsWith("To store it: vireo drives ")) << command.toStdString();
        command.replace(0, int(qstrlen("To store it: vireo")), VIREO_BINARY_DIR "/vireo");
        QProcess shell;
        shell.start("/bin/sh", {"-c", command});
        ASSERT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(shell.readAllStandardOutput())
                        .contains("reads with read offset 0: no offset is stored"))
            << command.toStdString();
        const Result stored = a.f.Rip(rip + QStringList{"--find-offset", "--yes"});
        EXPECT_EQ(stored.exitCode, 0);
        EXPECT_TRUE(stored.lines.last().endsWith("reads with read offset 0: no offset is stored"))
            << stored.lines.join('\n').toStdString();
    }

    // A disc the database does not know cannot show an offset; bad offsets are refused.
    AccurateRipFixture unknown(460);
    LoopbackHttpServer empty([](const QString&) { return HttpReply{.Status = 404, .Body = "no"}; });
    const QStringList rip{"--drive", unknown.f.image.Cue, "--no-cddb", "--accuraterip",
                          empty.Origin() + "/"};
    const Result notThere = unknown.f.Rip(rip + QStringList{"--find-offset"});
    EXPECT_EQ(notThere.exitCode, 1);
    EXPECT_TRUE(notThere.err.contains("the disc is not in the AccurateRip database"))
        << notThere.err.toStdString();
    // Offset-finding checksums that match where no whole track does find no offset.
    std::vector<DbarTrack> misleading;
    for (int t = 0; t < 3; ++t)
        misleading.push_back({4, unknown.sums[size_t(t)].v2 ^ 1,
                              ReferenceOffsetChecksum(unknown.f.image.Samples[size_t(t)])});
    LoopbackHttpServer misled([&](const QString&) {
        return HttpReply{.Status = 200, .Body = DbarBlock(unknown.ids, misleading)};
    });
    const Result none = unknown.f.Rip({"--drive", unknown.f.image.Cue, "--no-cddb", "--accuraterip",
                                       misled.Origin() + "/", "--find-offset"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.lines.filter("Read offset ").isEmpty()) << none.lines.join('\n').toStdString();
    EXPECT_TRUE(none.err.contains("no read offset within 3000 samples either way makes the tracks "
                                  "match the AccurateRip database"))
        << none.err.toStdString();
    for (const char* bad : {"3001", "-3001", "12x", ""}) {
        const Result refused = unknown.f.Rip(rip + QStringList{"--offset", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_TRUE(refused.err.contains(QStringLiteral("'%1' is no read offset").arg(bad)))
            << refused.err.toStdString();
    }
    const Result both = unknown.f.Rip(rip + QStringList{"--find-offset", "--offset", "6"});
    EXPECT_EQ(both.exitCode, 2);
}

TEST(VireoRip, MusicBrainzReleasesNameAndTagTheTracks)
{
    Fixture f(AccurateRipFixture::Disc(75));
    const QString discId = ReferenceMusicBrainzDiscId(f.image);
    const std::vector<TestRelease> releases{
        {"11111111-1111-1111-1111-111111111111", "aaaaaaaa-0000-0000-0000-000000000001",
         "First Release", "The Band", "bbbbbbbb-0000-0000-0000-000000000001", "1999-04-01", "GB",
         "First Label", "5012345678900", {"Alpha", "Beta", "Gamma"},
         {"cccccccc-0000-0000-0000-000000000001", "cccccccc-0000-0000-0000-000000000002",
          "cccccccc-0000-0000-0000-000000000003"}},
        {"22222222-2222-2222-2222-222222222222", "aaaaaaaa-0000-0000-0000-000000000002",
         "Second Release", "The Other Band", "bbbbbbbb-0000-0000-0000-000000000002", "2005", "US",
         "Second Label", "0123456789012", {"Uno", "Dos", "Tres"},
         {"dddddddd-0000-0000-0000-000000000001", "dddddddd-0000-0000-0000-000000000002",
          "dddddddd-0000-0000-0000-000000000003"}},
    };
    const QByteArray answer = MusicBrainzAnswer(discId, releases);
    LoopbackHttpServer server([&](const QString& target) {
        return target.startsWith("/ws/2/discid/" + discId + "?") ? HttpReply{200, answer}
                                                                  : HttpReply{404, "{}"};
    });
    struct Case
    {
        QStringList options;
        const char* format;
        int release;
    };
    const Case cases[] = {
        {{}, "OGG", 0},
        {{"--release", releases[1].Id}, "OGG", 1},
        {{}, "MP3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const Result result =
            f.Rip(QStringList{"--drive", f.image.Cue, "--no-accuraterip", "--to", c.format,
                              "--musicbrainz", server.Origin() + "/ws/2/"} +
                  c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), 5); // three tracks, the cue sheet and the play list
        const TestRelease& want = releases[size_t(c.release)];
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE(t);
            const QString path = result.lines[t].section("  ", 0, 0);
            EXPECT_TRUE(path.endsWith(QStringLiteral("%1.%2.").arg(t + 1, 2, 10, QLatin1Char('0'))
                                          .arg(want.TrackTitles[t]) +
                                      QString(c.format).toLower()))
                << path.toStdString();
            const auto tag = TagReader(path);
            EXPECT_EQ(tag("ALBUM"), want.Title);
            EXPECT_EQ(tag("ARTIST"), want.Artist);
            EXPECT_EQ(tag("TITLE"), want.TrackTitles[t]);
            EXPECT_EQ(tag("DATE"), want.Date.left(4));
            EXPECT_EQ(tag("ALBUMARTIST"), want.Artist);
            EXPECT_EQ(tag("MUSICBRAINZ_ALBUMID"), want.Id);
            EXPECT_EQ(tag("MUSICBRAINZ_RELEASEGROUPID"), want.GroupId);
            EXPECT_EQ(tag("MUSICBRAINZ_ALBUMARTISTID"), want.ArtistId);
            EXPECT_EQ(tag("MUSICBRAINZ_ARTISTID"), want.ArtistId);
            EXPECT_EQ(tag("MUSICBRAINZ_TRACKID"), want.RecordingIds[t]);
            EXPECT_EQ(tag("MUSICBRAINZ_DISCID"), discId);
            EXPECT_EQ(tag("LABEL"), want.Label);
            EXPECT_EQ(tag("BARCODE"), want.Barcode);
        }
    }
    for (const QString& target : server.Targets())
        EXPECT_EQ(target, "/ws/2/discid/" + discId +
                              "?inc=artist-credits+recordings+isrcs+labels+release-groups&fmt=json");
    // A release the disc does not have is an error; the service not there leaves FreeDB's
    // (here none) and the disc's titles.
    const Result unknown = f.Rip({"--drive", f.image.Cue, "--no-accuraterip", "--musicbrainz",
                                  server.Origin() + "/ws/2/", "--release", "nope"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("MusicBrainz knows no release nope of disc " + discId));
    const quint16 closed = CddbTestServer::ClosedPort();
    const Result unreachable =
        f.Rip({"--drive", f.image.Cue, "--no-accuraterip", "--no-cddb", "--musicbrainz",
               QStringLiteral("http://127.0.0.1:%1/ws/2/").arg(closed)});
    EXPECT_EQ(unreachable.exitCode, 0);
    EXPECT_TRUE(unreachable.err.contains(
        QStringLiteral("Connection failed: could not reach 127.0.0.1:%1 (connection refused)")
            .arg(closed)));
    ASSERT_EQ(unreachable.lines.size(), 5); // three tracks, the cue sheet and the play list
    EXPECT_TRUE(unreachable.lines[0].section("  ", 0, 0).endsWith("01.Session1_Track1.wav"));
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
              QStringLiteral("[disc.cue]  Disc image  %1  \timage\t%2\tread offset 0\n"
                             "  track 01\tMODE1/2352\t00:02:00\tpregap 00:00:00\n"
                             "  track 02\tAUDIO\t00:01:05\tpregap 00:00:00\n")
                  .arg(f.dir.filePath("img"), f.image.Cue));
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains("disc.bin"));
}

TEST(VireoDrives, OffsetsAreStoredByDriveModelAndAnImageReadsWithZero)
{
    Fixture f(AccurateRipFixture::Disc(75));
    const QString model = "DISC IMAGE " + f.dir.filePath("img").toUpper();
    {
        QFile settings(f.settings);
        ASSERT_TRUE(settings.open(QIODevice::Append));
        settings.write(("[ReadOffsets]\n" + model + "=+30\n").toUtf8());
    }
    QFile settings(f.settings);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray before = settings.readAll();
    const auto drives = [&](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                      QStringList{"drives", "--settings", f.settings} + arguments);
        process.waitForFinished(-1);
        return Result{
            process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
    };
    // Even with an offset stored under its name, an image reads as it lies.
    const Result listed = drives({"--only-images", f.image.Cue});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.lines.value(0).endsWith("\timage\t" + f.image.Cue + "\tread offset 0"))
        << listed.lines.value(0).toStdString();

    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* text; // on stdout for 0, else on stderr
    };
    const Case cases[] = {
        {{"--drive", f.image.Cue, "--set-offset", "+30"},
         0,
         "reads with read offset 0: no offset is stored"},
        {{"--drive", f.image.Cue, "--set-offset", "3001"},
         2,
         "--set-offset: '3001' is no read offset: give a whole number of samples from -3000 to "
         "+3000"},
        {{"--drive", f.image.Cue, "--set-offset", "six"}, 2, "'six' is no read offset"},
        {{"--set-offset", "6"}, 2, "--set-offset and --drive go together"},
        {{"--drive", f.image.Cue}, 2, "--set-offset and --drive go together"},
        {{"--drive", f.dir.filePath("none.cue"), "--set-offset", "6"}, 1, "none.cue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = drives(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        const QString said = c.exitCode == 0 ? result.lines.join('\n') : result.err;
        EXPECT_TRUE(said.contains(QLatin1String(c.text))) << said.toStdString();
    }
    QFile after(f.settings);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // Settings that cannot be read still list the drives, with offset 0, and say why.
    QProcess unreadable;
    unreadable.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"),
                     {"drives", "--settings", f.dir.path(), "--only-images", f.image.Cue});
    unreadable.waitForFinished(-1);
    EXPECT_EQ(unreadable.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(unreadable.readAllStandardOutput())
                    .contains("\timage\t" + f.image.Cue + "\tread offset 0\n"));
    EXPECT_TRUE(QString::fromLocal8Bit(unreadable.readAllStandardError())
                    .contains("the read offsets show as 0"));
}

// The Cover Art Archive of the test answers with a redirect to an image host of its own.
struct CoverFixture
{
    Fixture f{AccurateRipFixture::Disc(75)};
    QString discId = ReferenceMusicBrainzDiscId(f.image);
    TestRelease release{"33333333-3333-3333-3333-333333333333",
                        "aaaaaaaa-0000-0000-0000-000000000003",
                        "Covered",
                        "The Band",
                        "bbbbbbbb-0000-0000-0000-000000000003",
                        "2001",
                        "DE",
                        "Label",
                        "4000000000000",
                        {"One", "Two", "Three"},
                        {"e1", "e2", "e3"}};
    QByteArray image = TestJpeg();
    LoopbackHttpServer images{[this](const QString& target) {
        return target == "/covers/front.jpg" ? HttpReply{200, image} : HttpReply{404, {}};
    }};
    LoopbackHttpServer service{[this](const QString& target) {
        if (target.startsWith("/ws/2/discid/" + discId + "?"))
            return HttpReply{200, MusicBrainzAnswer(discId, {release})};
        if (target == "/caa/release/" + release.Id + "/front-500") {
            HttpReply moved{307, {}};
            moved.ExtraHeaders =
                "Location: " + images.Origin().toLatin1() + "/covers/front.jpg\r\n";
            return moved;
        }
        return HttpReply{404, "{}"};
    }};

    // The settings file with the archive and the cover hosts given.
    void Settings(const QString& hosts) const
    {
        QFile file(f.settings);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n"
                                  "[Vireo]\nUseMusicBrainz=1\nMusicBrainzUrl=%2/ws/2/\n"
                                  "AccurateRipUrl=\nCoverArtUrl=%2/caa/\nCoverImageHosts=%3\n")
                       .arg(f.rip, service.Origin(), hosts)
                       .toUtf8());
    }

    int CoverRequests() const { return int(service.Targets().filter("/caa/").size()); }
};

TEST(VireoRip, TheReleaseCoverIsEmbeddedInEveryFormatAndSavedBesideTheTracks)
{
    CoverFixture c;
    c.Settings("archive.org, 127.0.0.1");
    for (const char* format : {"FLAC", "MP3", "OGG", "WMA", "OPUS", "WAV"}) {
        SCOPED_TRACE(format);
        const QString folder = c.f.dir.filePath(QStringLiteral("cover-%1").arg(format));
        const Result result =
            c.f.Rip({"--drive", c.f.image.Cue, "--no-cddb", "--to", format, "-o", folder});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), 5); // three tracks, the cue sheet and the play list
        for (int t = 0; t < 3; ++t) {
            const QString path = result.lines[t].section("  ", 0, 0);
            const EmbeddedPicture cover = EmbeddedFrontCover(path);
            EXPECT_EQ(cover.Data, c.image) << path.toStdString();
            EXPECT_EQ(cover.MimeType, QStringLiteral("image/jpeg"));
            EXPECT_EQ(TagReader(path)("MUSICBRAINZ_ALBUMID"), c.release.Id);
        }
        QFile saved(QFileInfo(result.lines[0].section("  ", 0, 0)).dir().filePath("cover.jpg"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), c.image);
    }
    EXPECT_EQ(c.CoverRequests(), 6);

    // A cover.jpg the folder holds already, even a link, is left as it is.
    const QString mine = c.f.dir.filePath("mine.jpg");
    QFile own(mine);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("my own cover");
    own.close();
    const QString linked = c.f.dir.filePath("linked");
    QDir().mkpath(linked);
    ASSERT_TRUE(QFile::link(mine, linked + "/cover.jpg"));
    const Result kept =
        c.f.Rip({"--drive", c.f.image.Cue, "--no-cddb", "--to", "FLAC", "-o", linked});
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(EmbeddedFrontCover(kept.lines[0].section("  ", 0, 0)).Data, c.image);
    EXPECT_TRUE(QFileInfo(linked + "/cover.jpg").isSymLink());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("my own cover"));
    EXPECT_EQ(c.CoverRequests(), 7);

    // Turned off for one rip, the archive is not asked.
    const Result without = c.f.Rip({"--drive", c.f.image.Cue, "--no-cddb", "--to", "FLAC", "-o",
                                    c.f.dir.filePath("no-cover"), "--no-cover"});
    ASSERT_EQ(without.exitCode, 0) << without.err.toStdString();
    EXPECT_EQ(c.CoverRequests(), 7);
    EXPECT_TRUE(EmbeddedFrontCover(without.lines[0].section("  ", 0, 0)).Data.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(c.f.dir.filePath("no-cover/cover.jpg")));
}

TEST(VireoRip, ACoverFromAHostNotListedIsRefusedAndTheRipGoesOn)
{
    CoverFixture c;
    c.Settings("archive.org");
    const Result result = c.f.Rip({"--drive", c.f.image.Cue, "--no-cddb", "--to", "FLAC"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), 5);
    EXPECT_EQ(c.CoverRequests(), 1);
    EXPECT_TRUE(c.images.Targets().isEmpty());
    EXPECT_TRUE(result.err.contains("Cover art: a redirect to 127.0.0.1 is refused: not a listed "
                                    "cover image host; the tracks have no cover"))
        << result.err.toStdString();
    for (int t = 0; t < 3; ++t) {
        const QString path = result.lines[t].section("  ", 0, 0);
        EXPECT_TRUE(EmbeddedFrontCover(path).Data.isEmpty());
        EXPECT_EQ(TagReader(path)("TITLE"), c.release.TrackTitles[t]);
    }
    EXPECT_FALSE(QFileInfo::exists(c.f.rip + "cover.jpg"));
    QFile log(c.f.rip + "Covered.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(
        "Cover art: a redirect to 127.0.0.1 is refused: not a listed cover image host\n"));
    // The archive given on the command line is asked instead of the settings' one.
    const Result other =
        c.f.Rip({"--drive", c.f.image.Cue, "--no-cddb", "--to", "FLAC", "-o",
                 c.f.dir.filePath("other"), "--cover-art", c.images.Origin() + "/elsewhere/"});
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(c.images.Targets(), QStringList{"/elsewhere/release/" + c.release.Id + "/front-500"});
    EXPECT_TRUE(other.err.contains("no front cover of release " + c.release.Id))
        << other.err.toStdString();
    struct Usage
    {
        QStringList options;
        const char* error;
    };
    const Usage usages[] = {
        {{"--cover-art", c.images.Origin() + "/", "--no-cover"},
         "--cover-art and --no-cover exclude each other"},
        {{"--cover-art", "ftp://127.0.0.1/"}, "--cover-art takes an http:// or https:// address"},
    };
    for (const Usage& u : usages) {
        const Result refused =
            c.f.Rip(QStringList{"--drive", c.f.image.Cue, "--no-cddb"} + u.options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains(u.error)) << refused.err.toStdString();
    }
    EXPECT_EQ(c.images.Targets().size(), 1);
}
