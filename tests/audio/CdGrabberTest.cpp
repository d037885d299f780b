#include "support/AccurateRipReference.h"
#include "support/CdImage.h"
#include "support/CddbTestServer.h"
#include "support/LoopbackHttpServer.h"

#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/CdChecksums.h"
#include "audio/cd/CddbAnswerParser.h"
#include "audio/cd/CddbLookup.h"
#include "audio/cd/SheetText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audio::TAudioCDGrabber2;
using namespace audio::cd;
using namespace testsupport;

namespace {

TAudioCDGrabber2::DriveLister NoDrives()
{
    return [] { return std::vector<CdDrive>{}; };
}

// Reads the whole current track 26 sectors at a time, as the ripper does.
std::vector<int16_t> ReadTrack(TAudioCDGrabber2& grabber)
{
    std::vector<int16_t> all;
    EXPECT_TRUE(grabber.StartGrab());
    for (;;) {
        audio::SampleArray samples;
        const int n = grabber.ReadSectors(26, &samples);
        if (n == 0) break;
        EXPECT_EQ(samples.SampleCount(), grabber.RawSamples().size());
        all.insert(all.end(), grabber.RawSamples().begin(), grabber.RawSamples().end());
    }
    grabber.StopGrab();
    return all;
}

} // namespace

TEST(CdGrabber, MixedImageListsSessionsTracksAndReadsExactBytes)
{
    QTemporaryDir dir;
    ImageSpec spec = MixedDisc(3, 100);
    spec.Tracks[3].Session = 1; // the last audio track in a second session
    const CdImage image = WriteCdImage(dir.path(), spec);

    TAudioCDGrabber2 grabber(NoDrives());
    EXPECT_FALSE(grabber.Initialize());
    EXPECT_EQ(grabber.DriveCount(), 0);
    ASSERT_EQ(grabber.AddImage(image.Cue), 1);
    EXPECT_EQ(grabber.AddImage(image.Cue), 1);
    EXPECT_EQ(grabber.AddImage(dir.filePath("disc.bin")), 0);
    grabber.SetCurrentDrive(1);
    EXPECT_EQ(grabber.DriveLetter(), "disc.cue");
    grabber.RefreshDisc();
    ASSERT_EQ(grabber.DiscState(), DiscState::Ready);
    ASSERT_EQ(grabber.SessionCount(), 2);
    grabber.SetCurrentSession(0);
    ASSERT_EQ(grabber.TrackCount(), 3);
    grabber.SetCurrentTrack(0);
    EXPECT_EQ(grabber.TrackMode(), kModeData1);
    EXPECT_TRUE(grabber.TrackFlagA());
    grabber.SetCurrentTrack(1);
    EXPECT_EQ(grabber.TrackMode(), kModeAudio);
    EXPECT_EQ(grabber.TrackSectors(), 100);
    EXPECT_EQ(grabber.TrackSeconds(), 1);
    EXPECT_EQ(grabber.TrackFrames(), 25);
    EXPECT_TRUE(grabber.TrackIsFirstAudio());
    EXPECT_FALSE(grabber.TrackIsLastAudio());
    grabber.SetCurrentSession(1);
    ASSERT_EQ(grabber.TrackCount(), 1);
    grabber.SetCurrentTrack(0);
    EXPECT_EQ(grabber.TrackNumber(), 4);
    EXPECT_TRUE(grabber.TrackIsLastAudio());

    for (GrabMode mode :
         {GrabMode::Fast, GrabMode::Precision, GrabMode::UsedDisc, GrabMode::Scratched}) {
        SCOPED_TRACE(int(mode));
        grabber.SetGrabMode(mode);
        grabber.SetCurrentSession(0);
        grabber.SetCurrentTrack(2);
        EXPECT_EQ(ReadTrack(grabber), image.Samples[2]);
    }
}

TEST(CdGrabber, CdrdaoTocImageReadsAsADisc)
{
    QTemporaryDir dir;
    ImageSpec spec;
    spec.Tracks = {{75, false, 440, 0, {}, {}}, {150, false, 550, 0, {}, {}}};
    const CdImage image = WriteCdImage(dir.path(), spec);
    QFile toc(dir.filePath("disc.toc"));
    ASSERT_TRUE(toc.open(QIODevice::WriteOnly));
    // The sheet names its data file relative to itself; cdrdao's raw audio is big-endian unless
    // SWAP says it is little-endian, as this .bin is.
    toc.write("CD_DA\n\nTRACK AUDIO\nFILE \"disc.bin\" SWAP 0 00:01:00\n\nTRACK AUDIO\n"
              "FILE \"disc.bin\" SWAP 00:01:00 00:02:00\n");
    toc.close();
    TAudioCDGrabber2 grabber(NoDrives());
    ASSERT_EQ(grabber.AddImage(toc.fileName()), 1);
    grabber.SetCurrentDrive(1);
    grabber.RefreshDisc();
    ASSERT_EQ(grabber.SessionCount(), 1);
    ASSERT_EQ(grabber.TrackCount(), 2);
    grabber.SetCurrentTrack(1);
    EXPECT_EQ(grabber.TrackSectors(), 150);
    grabber.SetGrabMode(GrabMode::Precision);
    EXPECT_EQ(ReadTrack(grabber), image.Samples[1]);
}

TEST(CdGrabber, SeekStartsReadingAtTheSectorAsked)
{
    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), MixedDisc(1, 80));
    TAudioCDGrabber2 grabber(NoDrives());
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    grabber.SetCurrentTrack(1);
    grabber.SetGrabMode(GrabMode::Playback);
    ASSERT_TRUE(grabber.StartGrab());
    grabber.SeekSector(40);
    audio::SampleArray samples;
    ASSERT_EQ(grabber.ReadSectors(26, &samples), 26);
    const std::vector<int16_t> expected(image.Samples[1].begin() + 40 * 1176,
                                        image.Samples[1].begin() + 66 * 1176);
    EXPECT_EQ(grabber.RawSamples(), expected);
    EXPECT_EQ(grabber.ReadSectors(26, &samples), 14);
    EXPECT_EQ(grabber.ReadSectors(26, &samples), 0);
}

TEST(CdGrabber, DiscTextGivesAlbumArtistAndTitles)
{
    QTemporaryDir dir;
    ImageSpec spec;
    spec.AlbumTitle = "Night Songs";
    spec.AlbumArtist = "The Owls";
    spec.Tracks = {{75, false, 440, 0, "Moon", "The Owls"}, {75, false, 550, 0, "Stars", {}}};
    const CdImage image = WriteCdImage(dir.path(), spec);
    TAudioCDGrabber2 grabber(NoDrives());
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    EXPECT_TRUE(grabber.HasDiscText());
    EXPECT_EQ(grabber.TextAlbumTitle(), "Night Songs");
    EXPECT_EQ(grabber.TextAlbumArtist(), "The Owls");
    grabber.SetCurrentTrack(1);
    EXPECT_EQ(grabber.TextTrackTitle(), "Stars");
}

TEST(CdGrabber, AudioWithSilentLowBytesIsNotTakenForBigEndian)
{
    // A source of 8 bits widened to 16: every low byte is zero, which looks smoother byte-swapped.
    QTemporaryDir dir;
    CdImage image = WriteCdImage(dir.path(), MixedDisc(1, 120));
    std::vector<int16_t>& samples = image.Samples[1];
    for (int16_t& sample : samples)
        sample = int16_t(uint16_t(sample) & 0xff00u);
    QFile bin(image.Bin);
    ASSERT_TRUE(bin.open(QIODevice::ReadWrite));
    ASSERT_TRUE(bin.seek(150 * 2352));
    bin.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
    bin.close();
    TAudioCDGrabber2 grabber(NoDrives());
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    grabber.SetCurrentTrack(1);
    for (GrabMode mode : {GrabMode::Fast, GrabMode::Precision}) {
        SCOPED_TRACE(int(mode));
        grabber.SetGrabMode(mode);
        EXPECT_EQ(ReadTrack(grabber), samples);
    }
}

TEST(CdGrabber, ImageTextIsReadAsUtf8AndLatin1AsLatin1)
{
    struct Case
    {
        QByteArray cueBytes; // as the sheet holds the title
        QString title;
    };
    const Case cases[] = {
        {"Plain 'quoted' / slash", "Plain 'quoted' / slash"},
        {"Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xe2\x80\x94 Bj\xc3\xb6rk",
         QString::fromUtf8("Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xe2\x80\x94 Bj\xc3\xb6rk")},
        {"Caf\xe9 Bj\xf6rk",
         QString::fromUtf8("Caf\xc3\xa9 Bj\xc3\xb6rk")}, // an older Latin-1 sheet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QTemporaryDir dir;
        ImageSpec spec;
        spec.Tracks = {{75, false, 440, 0, "placeholder", {}}};
        const CdImage image = WriteCdImage(dir.path(), spec);
        QFile cue(image.Cue);
        ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
        QByteArray sheet = cue.readAll();
        cue.close();
        sheet.replace("placeholder", c.cueBytes);
        sheet.prepend("PERFORMER \"" + c.cueBytes + "\"\n");
        ASSERT_TRUE(cue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cue.write(sheet);
        cue.close();
        TAudioCDGrabber2 grabber(NoDrives());
        grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
        grabber.RefreshDisc();
        EXPECT_EQ(grabber.TextAlbumArtist(), c.title);
        EXPECT_EQ(grabber.TextTrackTitle(), c.title);
    }
    // Bytes that are valid UTF-8 are read as UTF-8, never as Latin-1.
    EXPECT_EQ(SheetTextField("\xe6\x9d\xb1"), QString::fromUtf8("\xe6\x9d\xb1"));
}

TEST(CdGrabber, CddbDiscIdFollowsTheFreeDbSums)
{
    // Two tracks at 2 s and 62 s (with the lead-in), lead-out at 182 s: digit sums 2 and 8,
    // play time 180 s.
    CdToc toc;
    toc.Sessions = {
        {{1, 0, 60 * 75, kModeAudio, {}, {}}, {2, 60 * 75, 120 * 75, kModeAudio, {}, {}}}};
    toc.LeadOutLsn = 180 * 75;
    EXPECT_EQ(CddbDiscId(toc), (10u << 24) | (180u << 8) | 2u);
}

TEST(CdGrabber, ChecksumsMatchTheFormulasForFirstMiddleAndLastTracks)
{
    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), MixedDisc(1, 40));
    const std::vector<int16_t>& samples = image.Samples[1];
    struct Case
    {
        bool first, last;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.last);
        TrackChecksums sums(int64_t(samples.size() / 2), c.first, c.last);
        // Fed in uneven blocks, as reads of a worn disc come.
        size_t at = 0;
        for (size_t block : {size_t(1), size_t(587), size_t(5000), size_t(100000)}) {
            const size_t frames = std::min(block, samples.size() / 2 - at);
            sums.Add(samples.data() + 2 * at, frames);
            at += frames;
        }
        sums.Add(samples.data() + 2 * at, samples.size() / 2 - at);
        const ReferenceSums r = ReferenceChecksums(samples, c.first, c.last);
        EXPECT_EQ(sums.AccurateRipV1(), r.v1);
        EXPECT_EQ(sums.AccurateRipV2(), r.v2);
        EXPECT_EQ(sums.Crc32(), r.crc);
    }
    // The skipped frames change the sums; the CRC covers every byte.
    TrackChecksums whole(int64_t(samples.size() / 2), false, false);
    TrackChecksums first(int64_t(samples.size() / 2), true, false);
    whole.Add(samples.data(), samples.size() / 2);
    first.Add(samples.data(), samples.size() / 2);
    EXPECT_NE(whole.AccurateRipV1(), first.AccurateRipV1());
    EXPECT_EQ(whole.Crc32(), first.Crc32());
    // The CRC32 of "123456789" is the check value of the standard.
    const char digits[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    TrackChecksums check(2, false, false);
    check.Add(reinterpret_cast<const int16_t*>(digits), 2);
    EXPECT_EQ(check.Crc32(), 0x9AE0DAAFu); // CRC32 of "12345678"
}

namespace {
CdToc TocOf(const CdImage& image, TAudioCDGrabber2& grabber)
{
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    return grabber.Toc();
}
} // namespace

TEST(CdGrabber, CddbLookUpOverHttpHitMissAndClosedPort)
{
    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), MixedDisc(2, 120));
    TAudioCDGrabber2 grabber(NoDrives());
    const CdToc toc = TocOf(image, grabber);
    CddbEntry entry{"rock", "The Band", "Live", "Rock", 1999, {"Data", "One", "Two"}};
    CddbTestServer server(CddbDiscId(toc), entry);
    CddbTestServer stranger(CddbDiscId(toc) ^ 1u, entry);
    CddbTestServer* servers[] = {&server, &stranger};
    struct Case
    {
        int server; // -1: a closed port
        int status;
    };
    for (const Case c : {Case{0, CddbAnswer::kLoaded}, Case{1, CddbAnswer::kNoEntry},
                         Case{-1, CddbAnswer::kConnectionFailed}}) {
        SCOPED_TRACE(c.server);
        audio::cd::CddbServer where;
        where.Host = "127.0.0.1";
        where.Port = c.server < 0 ? CddbTestServer::ClosedPort() : servers[c.server]->Port();
        where.TimeoutSeconds = 5;
        std::vector<int> stages;
        const CddbAnswer answer = LookUpDisc(toc, where, [&](int s) { stages.push_back(s); });
        EXPECT_EQ(answer.Status, c.status);
        EXPECT_EQ(stages, (std::vector<int>{1, 2}));
        if (c.status == CddbAnswer::kLoaded) {
            EXPECT_EQ(answer.Artist, "The Band");
            EXPECT_EQ(answer.Title, "Live");
            EXPECT_EQ(answer.Year, 1999);
            EXPECT_EQ(answer.TrackTitles, (std::vector<QString>{"Data", "One", "Two"}));
        }
    }
    const QStringList commands = server.Commands();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_TRUE(commands[0].startsWith(
        QStringLiteral("cddb query %1 3 ").arg(CddbDiscId(toc), 8, 16, QLatin1Char('0'))));
    EXPECT_TRUE(commands[1].startsWith("cddb read rock"));
    EXPECT_EQ(server.Protocols().value(0), "6");
    EXPECT_TRUE(server.Requests().value(0).startsWith("GET /~cddb/cddb.cgi?"));
    // No e-mail given: an anonymous user, never the login or the machine's name.
    EXPECT_EQ(server.Hellos().value(0).section(' ', 0, 1), "vireo localhost");
    EXPECT_EQ(stranger.Commands().size(), 1);
}

TEST(CdGrabber, CddbHelloCarriesTheUsersAddressAndAnswersAreCached)
{
    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), MixedDisc(1, 80));
    TAudioCDGrabber2 grabber(NoDrives());
    const CdToc toc = TocOf(image, grabber);
    CddbTestServer server(CddbDiscId(toc), {"jazz", "A", "B", "Jazz", 0, {"x", "y"}});
    audio::cd::CddbServer where;
    where.Host = "127.0.0.1";
    where.Port = server.Port();
    where.Email = "me@example.org";
    where.CacheFolder = dir.filePath("cache/");
    EXPECT_EQ(LookUpDisc(toc, where).Status, CddbAnswer::kLoaded);
    EXPECT_EQ(server.Hellos().value(0).section(' ', 0, 1), "me example.org");
    const int asked = int(server.Requests().size());
    EXPECT_EQ(LookUpDisc(toc, where).TrackTitles, (std::vector<QString>{"x", "y"}));
    EXPECT_LE(int(server.Requests().size()), asked + 1); // the entry itself comes from the cache
}

TEST(CdGrabber, CddbQueryNamesEveryOffsetWithOneSpaceBetweenFields)
{
    // Tracks at sectors 0, 4500 and 13500 of the disc, lead-out at 27000: with the lead-in the
    // frame offsets are 150, 4650 and 13650, and the disc lasts (27000 + 150) / 75 = 362 s.
    CdToc toc;
    toc.Sessions = {{{1, 0, 4500, kModeAudio, {}, {}},
                     {2, 4500, 9000, kModeAudio, {}, {}},
                     {3, 13500, 13500, kModeAudio, {}, {}}}};
    toc.LeadOutLsn = 27000;
    EXPECT_EQ(CddbQueryCommand(toc),
              QStringLiteral("cddb query %1 3 150 4650 13650 362")
                  .arg(CddbDiscId(toc), 8, 16, QLatin1Char('0')));
}

TEST(CdGrabber, CddbAnswersAreParsedWithinTheirLimits)
{
    struct QueryCase
    {
        QByteArray answer;
        CddbQueryReply::Status outcome;
        const char* category;
        const char* id;
    };
    QByteArray many = "211 Found inexact matches, list follows (until terminating `.')\r\n";
    for (int i = 0; i < 101; ++i)
        many += QByteArray("misc 0000") + QByteArray::number(1000 + i) + " A / B\r\n";
    const QueryCase queries[] = {
        {"200 rock 0a0b0c03 Band / Album\r\n", CddbQueryReply::kMatch, "rock", "0a0b0c03"},
        {"210 Found exact matches\r\njazz 11111111 A / B\r\nblues 22222222 C / D\r\n.\r\n",
         CddbQueryReply::kMatch, "jazz", "11111111"},
        {"211 Found inexact matches\r\n.\r\n", CddbQueryReply::kNoMatch, "", ""},
        {"202 No match for disc ID 0a0b0c03.\r\n", CddbQueryReply::kNoMatch, "", ""},
        {"403 Database entry is corrupt.\r\n", CddbQueryReply::kRefused, "", ""},
        {"<html>not cddb</html>", CddbQueryReply::kRefused, "", ""},
        {"200\r\n", CddbQueryReply::kRefused, "", ""},
        {"", CddbQueryReply::kRefused, "", ""},
        {many, CddbQueryReply::kRefused, "", ""},
        {QByteArray(1024 * 1024 + 1, ' '), CddbQueryReply::kRefused, "", ""},
    };
    for (const QueryCase& c : queries) {
        SCOPED_TRACE(c.answer.left(40).toStdString());
        const CddbQueryReply reply = ParseCddbQueryReply(c.answer);
        EXPECT_EQ(reply.Outcome, c.outcome);
        EXPECT_EQ(reply.Category, c.category);
        EXPECT_EQ(reply.DiscId, c.id);
        EXPECT_EQ(reply.Failure.isEmpty(), c.outcome != CddbQueryReply::kRefused);
    }
    EXPECT_EQ(ParseCddbQueryReply(many).Failure, "The CDDB answer lists more than 100 matches.");

    struct EntryCase
    {
        QByteArray answer;
        bool valid;
        const char* artist;
        const char* title;
        int year;
        std::vector<QString> tracks;
    };
    const EntryCase entries[] = {
        {"210 rock 0a0b0c03 CD database entry follows\r\n# xmcd\r\nDTITLE=Band / Al\r\n"
         "DTITLE=bum\r\nDYEAR=1999\r\nTTITLE0=One\r\nTTITLE1=Tw\r\nTTITLE1=o\r\nTTITLE7=Far\r\n"
         "TTITLE-1=Bad\r\n.\r\nTTITLE0=After the end\r\n",
         true, "Band", "Album", 1999, {"One", "Two"}},
        {"DTITLE=Only One Name\nDYEAR=twenty\n", true, "Only One Name", "Only One Name", 0,
         {"", ""}},
        {"DTITLE=\xc3\x89t\xc3\xa9 / Caf\xc3\xa9\n", true, "\xc3\x89t\xc3\xa9", "Caf\xc3\xa9", 0,
         {"", ""}},
        // A server that sends Latin-1 still gives readable text.
        {"DTITLE=Caf\xe9 / Cr\xe8me\n", true, "Caf\xc3\xa9", "Cr\xc3\xa8me", 0, {"", ""}},
        {"401 rock 0a0b0c03 No such CD entry in database.\r\n", false, "", "", 0, {}},
        {"210 rock 0a0b0c03 entry\r\nTTITLE0=No title\r\n.\r\n", false, "", "", 0, {}},
    };
    for (const EntryCase& c : entries) {
        SCOPED_TRACE(c.answer.left(40).toStdString());
        const CddbEntryTexts entry = ParseCddbEntry(c.answer, 2);
        EXPECT_EQ(entry.Valid, c.valid);
        EXPECT_EQ(entry.Artist, QString::fromUtf8(c.artist));
        EXPECT_EQ(entry.Title, QString::fromUtf8(c.title));
        EXPECT_EQ(entry.Year, c.year);
        EXPECT_EQ(entry.TrackTitles, c.tracks);
    }
}

TEST(CdGrabber, CddbLookUpEndsWithinItsTimeOutWhateverTheServerDoes)
{
    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), MixedDisc(1, 80));
    TAudioCDGrabber2 grabber(NoDrives());
    const CdToc toc = TocOf(image, grabber);
    const QByteArray id = QByteArray::number(CddbDiscId(toc), 16).rightJustified(8, '0');
    QByteArray thousands = "210 Found exact matches, list follows (until terminating `.')\r\n";
    for (int i = 0; i < 5000; ++i)
        thousands += "misc " + id + " Artist / Title " + QByteArray::number(i) + "\r\n";
    const QByteArray longTitle(100 * 1024, 'T');
    struct Case
    {
        const char* name;
        std::function<HttpReply(const QString& target)> answer;
        int status;
        const char* failure;
    };
    const auto query = [](const QString& target) { return target.contains("query"); };
    const Case cases[] = {
        {"one byte a second", [](const QString&) { return HttpReply{200, "200 rock ", {}, true}; },
         CddbAnswer::kConnectionFailed,
         "Connection failed: could not reach 127.0.0.1:%1 (no answer within 2 s)"},
        {"50 MB", [](const QString&) { return HttpReply{200, {}, {}, false, 50'000'000}; },
         CddbAnswer::kRefused, "The CDDB answer of 127.0.0.1:%1 is larger than 1 MB."},
        {"50 MB without a length",
         [](const QString&) { return HttpReply{200, {}, {}, false, 50'000'000, false}; },
         CddbAnswer::kRefused, "The CDDB answer of 127.0.0.1:%1 is larger than 1 MB."},
        {"5000 matches", [&](const QString&) { return HttpReply{200, thousands}; },
         CddbAnswer::kRefused, "The CDDB answer lists more than 100 matches."},
        {"an entry that drips",
         [&](const QString& target) {
             return query(target) ? HttpReply{200, "200 rock " + id + " A / B\r\n"}
                                  : HttpReply{200, "210 rock entry\r\nDTITLE=", {}, true};
         },
         CddbAnswer::kConnectionFailed,
         "Connection failed: could not reach 127.0.0.1:%1 (no answer within 2 s)"},
        {"a 100 kB title",
         [&](const QString& target) {
             return query(target)
                        ? HttpReply{200, "200 rock " + id + " A / B\r\n"}
                        : HttpReply{200, "210 rock entry\r\nDTITLE=A / " + longTitle + "\r\n.\r\n"};
         },
         CddbAnswer::kLoaded, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.answer);
        audio::cd::CddbServer where;
        where.Host = "127.0.0.1";
        where.Port = server.Port();
        where.TimeoutSeconds = 2;
        QElapsedTimer clock;
        clock.start();
        const CddbAnswer answer = LookUpDisc(toc, where);
        EXPECT_LE(clock.elapsed(), 3000);
        EXPECT_EQ(answer.Status, c.status);
        EXPECT_EQ(answer.Failure, QString::fromLatin1(c.failure).replace("%1", QString::number(server.Port())));
        if (c.status == CddbAnswer::kLoaded) {
            EXPECT_EQ(answer.Title, QString(longTitle));
        }
    }
}
