// Disc images as other programs write them, read through the sheet reader and ripped through the
// grabber: each case builds its files and sheet, and the disc they describe, independently.
#include "support/Decode.h"
#include "support/Media.h"

#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/SheetReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using audio::TAudioCDGrabber2;
using namespace audio::cd;

namespace {

constexpr int kSectorSamples = 1176; // 16-bit samples in a sector

using Pcm = std::vector<int16_t>;

// Sectors of noise that differ from every other call's.
Pcm Noise(int sectors)
{
    static uint32_t state = 99;
    Pcm pcm(size_t(sectors) * kSectorSamples);
    for (int16_t& s : pcm) {
        state = state * 1664525u + 1013904223u;
        s = int16_t(state >> 16);
    }
    return pcm;
}

Pcm Silence(int sectors)
{
    return Pcm(size_t(sectors) * kSectorSamples, 0);
}

Pcm Slice(const Pcm& pcm, int fromSector, int sectors)
{
    return Pcm(pcm.begin() + ptrdiff_t(fromSector) * kSectorSamples,
               pcm.begin() + ptrdiff_t(fromSector + sectors) * kSectorSamples);
}

void Append(Pcm& to, const Pcm& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray RawBytes(const Pcm& pcm, bool bigEndian = false)
{
    QByteArray bytes(reinterpret_cast<const char*>(pcm.data()), qsizetype(pcm.size() * 2));
    if (bigEndian)
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// A 44.1 kHz stereo 16-bit WAV, its header written out by hand.
QByteArray WavBytes(const Pcm& pcm)
{
    const QByteArray data = RawBytes(pcm);
    QByteArray header;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header += char((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&](uint16_t v) {
        header += char(v & 0xff);
        header += char(v >> 8);
    };
    header += "RIFF";
    u32(uint32_t(36 + data.size()));
    header += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    header += "data";
    u32(uint32_t(data.size()));
    return header + data;
}

struct Track
{
    int Number;
    int Start; // INDEX 01, in disc sectors
};

// What a case's files and sheet describe: the disc's samples from sector 0 and its tracks.
struct Disc
{
    QString Sheet;
    Pcm Samples;
    std::vector<Track> Tracks;
    int HiddenSectors = 0;
    int Sectors() const { return int(Samples.size() / kSectorSamples); }
};

// The FreeDB disc id as its algorithm is published: digit sums of the track starts in seconds
// (with the two-second lead-in), the play time, the track count.
uint32_t FreeDbId(const Disc& disc)
{
    uint32_t n = 0;
    for (const Track& t : disc.Tracks)
        for (int seconds = (t.Start + 150) / 75; seconds > 0; seconds /= 10)
            n += uint32_t(seconds % 10);
    const uint32_t length =
        uint32_t((disc.Sectors() + 150) / 75 - (disc.Tracks.front().Start + 150) / 75);
    return (n % 255) << 24 | length << 8 | uint32_t(disc.Tracks.size());
}

std::vector<int16_t> ReadTrack(TAudioCDGrabber2& grabber)
{
    std::vector<int16_t> all;
    EXPECT_TRUE(grabber.StartGrab());
    for (;;) {
        audio::SampleArray samples;
        if (grabber.ReadSectors(26, &samples) == 0) break;
        all.insert(all.end(), grabber.RawSamples().begin(), grabber.RawSamples().end());
    }
    grabber.StopGrab();
    return all;
}

QByteArray Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toUtf8();
}

QString Msf(int sectors)
{
    return QString::fromUtf8(Two(sectors / 75 / 60) + ":" + Two(sectors / 75 % 60) + ":" +
                             Two(sectors % 75));
}

// Five tracks of whole WAVE files, the pregaps of tracks 2..5 at the end of the file before them
// (gaps appended) or at the start of their own (gaps prepended).
Disc FiveWaves(const QString& dir, bool prepended)
{
    const int lengths[] = {60, 45, 50, 40, 55}; // INDEX 01 to the next INDEX 01
    const int gaps[] = {0, 20, 0, 15, 10, 0};   // INDEX 00 to INDEX 01
    Disc disc;
    for (int t = 0; t < 5; ++t) {
        disc.Tracks.push_back({t + 1, disc.Sectors()});
        Append(disc.Samples, Noise(lengths[t]));
    }
    const auto start = [&](int t) { return t < 5 ? disc.Tracks[size_t(t)].Start : disc.Sectors(); };
    QByteArray sheet = "REM GENRE Test\nPERFORMER \"Five\"\nTITLE \"Waves\"\n";
    for (int t = 0; t < 5; ++t) {
        const int from = prepended ? start(t) - gaps[t] : start(t);
        const int to = prepended ? start(t + 1) - gaps[t + 1] : start(t + 1);
        const QByteArray name = Two(t + 1) + " - Track.wav";
        WriteBytes(QDir(dir).filePath(QString::fromUtf8(name)),
                   WavBytes(Slice(disc.Samples, from, to - from)));
        sheet += "FILE \"" + name + "\" WAVE\n";
        if (prepended) {
            sheet += "  TRACK " + Two(t + 1) + " AUDIO\n";
            if (gaps[t] > 0) sheet += "    INDEX 00 00:00:00\n";
            sheet += "    INDEX 01 " + Msf(gaps[t]).toUtf8() + "\n";
            continue;
        }
        // Gaps appended: a track with a pregap was opened at the end of the file before.
        if (gaps[t] == 0) sheet += "  TRACK " + Two(t + 1) + " AUDIO\n";
        sheet += "    INDEX 01 00:00:00\n";
        if (gaps[t + 1] > 0)
            sheet += "  TRACK " + Two(t + 2) + " AUDIO\n    INDEX 00 " +
                     Msf(to - from - gaps[t + 1]).toUtf8() + "\n";
    }
    disc.Sheet = QDir(dir).filePath(prepended ? "prepended.cue" : "appended.cue");
    WriteBytes(disc.Sheet, sheet);
    return disc;
}

struct Case
{
    const char* Name;
    std::function<Disc(const QString& dir)> Make;
};

const Case kCases[] = {
    {"a BINARY file named unlike the sheet",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(130);
         disc.Tracks = {{1, 0}, {2, 40}, {3, 90}};
         WriteBytes(dir + "/Some Other Name.bin", RawBytes(disc.Samples));
         disc.Sheet = dir + "/image.cue";
         WriteBytes(disc.Sheet, "FILE \"Some Other Name.bin\" BINARY\n"
                                "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    INDEX 01 00:00:40\n"
                                "  TRACK 03 AUDIO\n    INDEX 01 00:01:15\n");
         return disc;
     }},
    {"five WAVE files, gaps appended", [](const QString& dir) { return FiveWaves(dir, false); }},
    {"five WAVE files, gaps prepended", [](const QString& dir) { return FiveWaves(dir, true); }},
    {"a FLAC image",
     [](const QString& dir) {
         const QString flac = dir + "/disc.flac";
         WriteMedia(flac, {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, 44100, 2, 523.0}}, 2.0);
         Disc disc;
         disc.Samples = testsupport::DecodeWithFFmpeg(flac, testsupport::Samples::Keep).samples;
         disc.Tracks = {{1, 0}, {2, 100}};
         disc.Sheet = dir + "/disc.cue";
         WriteBytes(disc.Sheet, "FILE \"disc.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    INDEX 00 00:01:20\n    INDEX 01 00:01:25\n");
         return disc;
     }},
    {"a byte-order mark, CRLF and lower case",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(80);
         disc.Tracks = {{1, 0}, {2, 30}};
         WriteBytes(dir + "/bom.bin", RawBytes(disc.Samples));
         disc.Sheet = dir + "/bom.cue";
         WriteBytes(disc.Sheet, "\xEF\xBB\xBFtitle \"Caf\xC3\xA9\"\r\nfile bom.bin binary\r\n"
                                "  track 01 audio\r\n    index 01 00:00:00\r\n"
                                "  track 02 audio\r\n    flags dcp\r\n    index 01 00:00:30\r\n");
         return disc;
     }},
    {"PREGAP and POSTGAP",
     [](const QString& dir) {
         const Pcm file = Noise(100);
         Disc disc;
         Append(disc.Samples, Slice(file, 0, 50));
         Append(disc.Samples, Silence(20)); // PREGAP of track 2
         Append(disc.Samples, Slice(file, 50, 50));
         Append(disc.Samples, Silence(10)); // POSTGAP of track 2
         disc.Tracks = {{1, 0}, {2, 70}};
         WriteBytes(dir + "/gaps.bin", RawBytes(file));
         disc.Sheet = dir + "/gaps.cue";
         WriteBytes(disc.Sheet, "FILE gaps.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n    PREGAP 00:00:20\n    INDEX 01 00:00:50\n"
                                "    POSTGAP 00:00:10\n");
         return disc;
     }},
    {"INDEX 00 pregaps and INDEX 02",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(120);
         disc.Tracks = {{1, 0}, {2, 45}, {3, 100}};
         WriteBytes(dir + "/index.bin", RawBytes(disc.Samples));
         disc.Sheet = dir + "/index.cue";
         WriteBytes(disc.Sheet,
                    "FILE \"index.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "    INDEX 02 00:00:20\n  TRACK 02 AUDIO\n    INDEX 00 00:00:30\n"
                    "    INDEX 01 00:00:45\n  TRACK 03 AUDIO\n    INDEX 00 00:01:15\n"
                    "    INDEX 01 00:01:25\n");
         return disc;
     }},
    {"a disc that starts at track 4",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(90);
         disc.Tracks = {{4, 0}, {5, 50}};
         WriteBytes(dir + "/cdda.bin", RawBytes(disc.Samples));
         disc.Sheet = dir + "/cdda.cue";
         WriteBytes(disc.Sheet,
                    "FILE \"cdda.bin\" BINARY\n  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 05 AUDIO\n    INDEX 01 00:00:50\n");
         return disc;
     }},
    {"a MOTOROLA file",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(70);
         disc.Tracks = {{1, 0}, {2, 35}};
         WriteBytes(dir + "/be.bin", RawBytes(disc.Samples, true));
         disc.Sheet = dir + "/be.cue";
         WriteBytes(disc.Sheet,
                    "FILE \"be.bin\" MOTOROLA\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    INDEX 01 00:00:35\n");
         return disc;
     }},
    {"a toc with START, SILENCE and a relative FILE",
     [](const QString& dir) {
         const Pcm file = Noise(120);
         Disc disc;
         Append(disc.Samples, Slice(file, 0, 50));
         Append(disc.Samples, Silence(10));
         Append(disc.Samples, Slice(file, 50, 40));
         Append(disc.Samples, Slice(file, 90, 30));
         // Track 2's pregap: its 10 silent sectors and the first 10 of its file part; track
         // 3's the first 15 of its own, and it ends with its file part, not 150 sectors later.
         disc.Tracks = {{1, 0}, {2, 70}, {3, 115}};
         WriteBytes(dir + "/audio/data.raw", RawBytes(file, true));
         disc.Sheet = dir + "/disc.toc";
         WriteBytes(disc.Sheet, "CD_DA\n// made by hand\nTRACK AUDIO\nFILE \"audio/data.raw\" 0 "
                                "00:00:50\n\nTRACK AUDIO\nSILENCE 00:00:10\n"
                                "FILE \"audio/data.raw\" 00:00:50 00:00:40\nSTART 00:00:20\n\n"
                                "TRACK AUDIO\nFILE \"audio/data.raw\" 00:01:15 00:00:30\n"
                                "START 00:00:15\n");
         return disc;
     }},
    {"a hidden first track",
     [](const QString& dir) {
         Disc disc;
         disc.Samples = Noise(100);
         disc.Tracks = {{1, 40}, {2, 70}};
         disc.HiddenSectors = 40;
         WriteBytes(dir + "/hidden.bin", RawBytes(disc.Samples));
         disc.Sheet = dir + "/hidden.cue";
         WriteBytes(disc.Sheet,
                    "FILE \"hidden.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n"
                    "    INDEX 01 00:00:40\n  TRACK 02 AUDIO\n    INDEX 01 00:00:70\n");
         return disc;
     }},
};

} // namespace

TEST(SheetImage, EveryTrackRipsToItsSamplesAndTheDiscIdIsFreeDbs)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const Disc disc = c.Make(dir.path());
        ASSERT_FALSE(disc.Samples.empty());

        TAudioCDGrabber2 grabber([] { return std::vector<CdDrive>{}; });
        const int drive = grabber.AddImage(disc.Sheet);
        ASSERT_EQ(drive, 1) << grabber.ImageError().toStdString();
        grabber.SetCurrentDrive(drive);
        grabber.RefreshDisc();
        ASSERT_EQ(grabber.DiscState(), DiscState::Ready) << grabber.ImageError().toStdString();
        ASSERT_EQ(grabber.SessionCount(), 1);
        EXPECT_EQ(grabber.CDDBID(), FreeDbId(disc));

        // The hidden track comes first as track 0, then the tracks with their disc numbers.
        std::vector<std::pair<int, int>> expected; // number, first sector
        if (disc.HiddenSectors > 0) expected.push_back({0, 0});
        for (const Track& t : disc.Tracks)
            expected.push_back({t.Number, t.Start});
        ASSERT_EQ(grabber.TrackCount(), int(expected.size()));
        for (int t = 0; t < grabber.TrackCount(); ++t) {
            SCOPED_TRACE(t);
            grabber.SetCurrentTrack(t);
            EXPECT_EQ(grabber.TrackNumber(), expected[size_t(t)].first);
            const int first = expected[size_t(t)].second;
            const int end =
                size_t(t) + 1 < expected.size() ? expected[size_t(t) + 1].second : disc.Sectors();
            ASSERT_EQ(grabber.TrackSectors(), end - first);
            for (GrabMode mode : {GrabMode::Fast, GrabMode::UsedDisc}) {
                grabber.SetGrabMode(mode);
                EXPECT_TRUE(ReadTrack(grabber) == Slice(disc.Samples, first, end - first))
                    << "mode " << int(mode);
            }
        }
    }
}

TEST(SheetImage, GapsAppendedAndPrependedDescribeTheSameDisc)
{
    QTemporaryDir dir;
    const Disc appended = FiveWaves(dir.filePath("a"), false);
    const Disc prepended = FiveWaves(dir.filePath("p"), true);
    const SheetResult a = ReadSheet(appended.Sheet);
    const SheetResult p = ReadSheet(prepended.Sheet);
    ASSERT_TRUE(a.Layout) << a.Error.toStdString();
    ASSERT_TRUE(p.Layout) << p.Error.toStdString();
    ASSERT_EQ(a.Layout->Tracks.size(), 5u);
    ASSERT_EQ(p.Layout->Tracks.size(), 5u);
    for (size_t t = 0; t < 5; ++t) {
        EXPECT_EQ(a.Layout->Tracks[t].Start, appended.Tracks[t].Start);
        EXPECT_EQ(p.Layout->Tracks[t].PregapStart, a.Layout->Tracks[t].PregapStart);
        EXPECT_EQ(p.Layout->Tracks[t].Start, a.Layout->Tracks[t].Start);
    }
    EXPECT_EQ(a.Layout->Tracks[1].Start - a.Layout->Tracks[1].PregapStart, 20);
    EXPECT_EQ(a.Layout->Text.Title, "Waves");
    EXPECT_EQ(a.Layout->Genre, "Test");
}

TEST(SheetImage, SheetFieldsReachTheLayout)
{
    QTemporaryDir dir;
    WriteBytes(dir.filePath("f.bin"), RawBytes(Noise(60)));
    WriteBytes(dir.filePath("f.cue"),
               "REM GENRE \"Folk Rock\"\nREM DATE 1999\nREM DISCID 2A0B3C04\n"
               "REM COMMENT \"ExactAudioCopy v1.0\"\nCATALOG 0123456789012\n"
               "CDTEXTFILE \"f.cdt\"\nPERFORMER \"Band\"\nTITLE \"Album\"\nSONGWRITER Writer\n"
               "FILE f.bin BINARY\nREM SESSION 01\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
               "    PERFORMER \"Singer\"\n    ISRC USABC9900001\n    FLAGS DCP PRE\n"
               "    INDEX 01 00:00:00\nREM SESSION 02\n  TRACK 02 MODE1/2352\n"
               "    INDEX 01 00:00:30\n");
    const SheetResult sheet = ReadSheet(dir.filePath("f.cue"));
    ASSERT_TRUE(sheet.Layout) << sheet.Error.toStdString();
    const DiscLayout& l = *sheet.Layout;
    EXPECT_EQ(l.Genre, "Folk Rock");
    EXPECT_EQ(l.Date, "1999");
    EXPECT_EQ(l.DiscId, "2A0B3C04");
    EXPECT_EQ(l.Comment, "ExactAudioCopy v1.0");
    EXPECT_EQ(l.Catalog, "0123456789012");
    EXPECT_EQ(l.CdTextFile, "f.cdt");
    EXPECT_EQ(l.Text.Title, "Album");
    EXPECT_EQ(l.Text.Performer, "Band");
    EXPECT_EQ(l.Text.Songwriter, "Writer");
    ASSERT_EQ(l.Tracks.size(), 2u);
    EXPECT_EQ(l.SessionCount(), 2);
    EXPECT_EQ(l.Tracks[0].Text.Title, "One");
    EXPECT_EQ(l.Tracks[0].Text.Performer, "Singer");
    EXPECT_EQ(l.Tracks[0].Isrc, "USABC9900001");
    EXPECT_TRUE(l.Tracks[0].CopyPermitted);
    EXPECT_TRUE(l.Tracks[0].PreEmphasis);
    EXPECT_FALSE(l.Tracks[0].FourChannels);
    EXPECT_FALSE(l.Tracks[1].Audio);
    EXPECT_EQ(l.Tracks[1].Session, 2);
    EXPECT_EQ(l.Tracks[0].Sectors, 30);
    EXPECT_EQ(l.Sectors, 60);

    WriteBytes(dir.filePath("t.toc"),
               "CD_DA\nCATALOG \"0123456789012\"\nCD_TEXT {\n  LANGUAGE_MAP { 0 : EN }\n"
               "  LANGUAGE 0 { TITLE \"Toc \\\"Album\\\"\" PERFORMER \"Toc Band\" "
               "SIZE_INFO { 1, 2, 3 } }\n}\n"
               "TRACK AUDIO\nNO COPY\nPRE_EMPHASIS\nISRC \"USABC9900002\"\n"
               "CD_TEXT { LANGUAGE 0 { TITLE \"First\" } }\nPREGAP 00:00:10\n"
               "FILE \"f.bin\" SWAP 0 00:00:40\nINDEX 00:00:20\n");
    const SheetResult toc = ReadSheet(dir.filePath("t.toc"));
    ASSERT_TRUE(toc.Layout) << toc.Error.toStdString();
    EXPECT_EQ(toc.Layout->Catalog, "0123456789012");
    EXPECT_EQ(toc.Layout->Text.Title, "Toc \"Album\"");
    EXPECT_EQ(toc.Layout->Text.Performer, "Toc Band");
    ASSERT_EQ(toc.Layout->Tracks.size(), 1u);
    const LayoutTrack& first = toc.Layout->Tracks[0];
    EXPECT_EQ(first.Text.Title, "First");
    EXPECT_EQ(first.Isrc, "USABC9900002");
    EXPECT_TRUE(first.PreEmphasis);
    EXPECT_FALSE(first.CopyPermitted);
    // The first track's silent pregap is the one every disc has before sector 0.
    EXPECT_EQ(first.Start, 0);
    EXPECT_EQ(first.Sectors, 40);
    EXPECT_EQ(first.Indexes, std::vector<int>{20});
}

TEST(SheetImage, AudioFilesOfAnotherFormatAreRefusedNotResampled)
{
    QTemporaryDir dir;
    WriteSineWav(dir.filePath("mono.wav"), 48000, 1, 1.0);
    WriteBytes(dir.filePath("mono.cue"),
               "FILE \"mono.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    const SheetResult sheet = ReadSheet(dir.filePath("mono.cue"));
    EXPECT_FALSE(sheet.Layout);
    EXPECT_EQ(sheet.Error, dir.filePath("mono.cue") +
                               ":1: the file \"mono.wav\" is 48000 Hz with 1 channels; a disc "
                               "image holds 44100 Hz stereo");
}
