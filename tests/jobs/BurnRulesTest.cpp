#include "jobs/BurnRules.h"
#include "jobs/BurnProjectFile.h"
#include "jobs/BurnerDrives.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BurnProjectSize, SeventyFourMinutesOfAudioReachIntoTheEdgeZone)
{
    const int64_t bytes = AudioCdBytes(4440000);
    EXPECT_EQ(bytes, 681984000);
    EXPECT_EQ(SizeInMB(bytes), 650);
    EXPECT_EQ(capbar::PixelOf(650), 437);
    EXPECT_EQ(capbar::PixelOf(700), 470);
    EXPECT_EQ(capbar::PixelOf(640), 430);
    // Halves go to the even neighbour: 1 ms is 153.6 bytes, 5 ms exactly 768, 2.5 B-steps round.
    EXPECT_EQ(AudioCdBytes(1), 154);
    EXPECT_EQ(AudioCdBytes(5), 768);
    // 0.5 ms cannot be asked; the pixel rule has halves: 32 MiB x 43/64 = 21.5 -> 22, 96 -> 64.5
    // -> 64.
    EXPECT_EQ(capbar::PixelOf(32), 22);
    EXPECT_EQ(capbar::PixelOf(96), 64);
}

TEST(BurnProjectSize, CountsOnlyFilesThatExistAndHaveAFormat)
{
    const std::vector<ProjectEntryFacts> entries = {
        {true, "WAV", 60000, 10'584'044},
        {false, "MP3", 120000, 0}, // deleted since it was added
        {true, "", 30000, 5000},   // not an audio file
        {true, "MP3", 90000, 1'440'000},
    };
    const ProjectSizeResult audio = ProjectSize(entries, true);
    EXPECT_EQ(audio.DurationMs, 150000);
    EXPECT_EQ(audio.Bytes, AudioCdBytes(150000));
    const ProjectSizeResult data = ProjectSize(entries, false);
    EXPECT_EQ(data.DurationMs, 150000);
    EXPECT_EQ(data.Bytes, 10'584'044 + 1'440'000);
    // Files beyond 4 GiB count whole.
    EXPECT_EQ(ProjectSize({{true, "WAV", 0, 5'000'000'000}}, false).Bytes, 5'000'000'000);
    EXPECT_EQ(ProjectSize({}, true).Bytes, 0);
}

TEST(CapacityBar, LayoutFollowsThePixelRules)
{
    using capbar::Span;
    const int cap = capbar::PixelOf(700);
    auto find = [](const std::vector<Span>& spans, Span::Kind picture, int nth = 0) {
        for (const Span& span : spans)
            if (span.Picture == picture && nth-- == 0) return span;
        return Span{picture, false, -1, -1};
    };
    // Empty: the two marks and a one-column need-left copy, no body.
    std::vector<Span> empty = capbar::Layout(0, cap);
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(find(empty, Span::Edge).First, 428);
    EXPECT_EQ(find(empty, Span::Edge).Last, 429);
    EXPECT_EQ(find(empty, Span::Over).First, cap - 2);
    EXPECT_EQ(find(empty, Span::NeedLeft).Last, 1);

    // 650 MiB: body up to the 640 MiB mark, then the edge colour to pixel 437.
    std::vector<Span> past = capbar::Layout(650, cap);
    EXPECT_EQ(find(past, Span::NeedBody).First, 39);
    EXPECT_EQ(find(past, Span::NeedBody).Last, 429);
    EXPECT_EQ(find(past, Span::NeedLeft).Last, 41);
    EXPECT_EQ(find(past, Span::Edge, 1).First, 430);
    EXPECT_EQ(find(past, Span::Edge, 1).Last, 437);
    EXPECT_EQ(find(past, Span::Over, 1).Last, -1);

    // 800 MiB (pixel 538): over colour past the capacity mark, and the right end piece.
    std::vector<Span> over = capbar::Layout(800, cap);
    EXPECT_EQ(find(over, Span::Edge, 1).Last, cap - 1);
    EXPECT_EQ(find(over, Span::Over, 1).First, cap);
    EXPECT_EQ(find(over, Span::Over, 1).Last, 538);
    EXPECT_EQ(find(over, Span::OverRight).First, capbar::kWidth - 10);
    EXPECT_EQ(find(over, Span::OverRight).Source, 0);

    // 30 MiB (pixel 20): short of the body's start.
    std::vector<Span> small = capbar::Layout(30, cap);
    EXPECT_EQ(find(small, Span::NeedBody).Last, -1);
    EXPECT_EQ(find(small, Span::NeedLeft).Last, 21);
}

TEST(CapacityBar, TextGivesDurationAndSize)
{
    EXPECT_EQ(capbar::Text(760000, 127).toStdString(),
              "Project Information -- Audio Duration: 00 hour 12 min 40 sec  /  Size: 127MB");
    EXPECT_EQ(capbar::Text(0, 0).toStdString(),
              "Project Information -- Audio Duration: 00 hour 00 min 00 sec  /  Size: 0MB");
}

TEST(ProjectFileName, VplIsAppendedUnlessTheNameEndsInIt)
{
    const struct
    {
        const char* chosen;
        const char* used;
    } cases[] = {
        {"/p/songs", "/p/songs.vpl"},
        {"/p/songs.vpl", "/p/songs.vpl"},
        {"/p/songs.VPL", "/p/songs.VPL"},
        {"/p/songs.Vpl", "/p/songs.Vpl"},
        {"/p/a.vpl.txt", "/p/a.vpl.txt.vpl"},
        {"/p/a.vpl.vpl", "/p/a.vpl.vpl.vpl"},
        {"/p/vpl", "/p/vpl.vpl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFileName(c.chosen).toStdString(), c.used) << c.chosen;
}

TEST(MediumChecks, DiscCodeAndUsabilityFollowStatusAndBurnType)
{
    const struct
    {
        int code, status, burnType, discCode;
        bool usable;
    } cases[] = {
        {2, 0, kBurnAudioCd, 2, true}, // blank CD-R
        {2, 1, kBurnAudioCd, 0, true}, // open CD-R: no audio CD, though Start would take it
        {2, 1, kBurnMp3Cd, 2, true},   // ... but an MP3 CD goes after the last session
        {2, 2, kBurnMp3Cd, 0, false},  // closed
        {3, 2, kBurnAudioCd, 0, true}, // CD-RW passes Start in any state
        {3, 1, kBurnWmaCd, 3, true},    {3, 7, kBurnMp3Cd, 0, true}, // unknown status
        {8, 0, kBurnMp3Cd, 8, false},                                // rewritable DVD
        {0, 0, kBurnAudioCd, 0, false},                              // nothing burnable
        {2, 1, kBurnDataDisc, 2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiscCodeForMedium(c.code, c.status, c.burnType), c.discCode)
            << c.code << "/" << c.status << "/" << c.burnType;
        EXPECT_EQ(MediumUsable(c.code, c.status, c.burnType), c.usable)
            << c.code << "/" << c.status << "/" << c.burnType;
    }
    EXPECT_EQ(InsertDiscMessage(kBurnAudioCd).toStdString(),
              "Please insert a blank CD disc to burn.");
    EXPECT_EQ(InsertDiscMessage(kBurnWmaCd).toStdString(), "Please insert a writable CD disc.");
}

TEST(WriterTexts, CapabilitiesAndMediumAreNamed)
{
    const struct
    {
        std::vector<size_t> bits;
        const char* text;
    } cases[] = {
        {{0, 9, 10}, "reads CD; writes CD-R, CD-RW"},
        {{0, 1, 9, 10, 11, 12, 13, 14, 15, 16},
         "reads CD, DVD; writes CD-R, CD-RW, DVD-R, DVD-RW, DVD+R, DVD+RW, DVD-RAM, BD"},
        {{0, 2, 8, 17}, "reads CD; writes nothing"}, // bits without a name are left out
        {{16}, "writes BD"},
    };
    for (const auto& c : cases) {
        std::array<bool, TFoxBurnerSDK::kCapabilityCount> capabilities{};
        for (size_t bit : c.bits)
            capabilities[bit] = true;
        EXPECT_EQ(CapabilityText(capabilities).toStdString(), c.text);
    }

    WriterInfo writer;
    EXPECT_EQ(MediumText(writer), "no disc");
    writer.Ready = true;
    EXPECT_EQ(MediumText(writer), "unreadable disc");
    writer.MediumRead = true;
    writer.Medium.Text = "CD-R";
    writer.Medium.Status = 1;
    writer.Medium.Sessions = 1;
    writer.Medium.Used = 5.5 * 1024 * 1024;
    writer.Medium.Free = 697.9 * 1024 * 1024;
    EXPECT_EQ(MediumText(writer), "CD-R appendable, 1 session, 5 MB used, 697 MB free");
    writer.Medium.Status = 7;
    writer.Medium.Sessions = 2;
    EXPECT_EQ(MediumText(writer), "CD-R unknown, 2 sessions, 5 MB used, 697 MB free");
}

TEST(BurnTypes, FilterAndProjectKind)
{
    EXPECT_EQ(BurnTypeNames(), QStringList({"Audio CD", "MP3 CD", "WMA CD", "Data CD"}));
    // An audio CD takes every format the program reads; a data CD any file.
    for (const char* format : {"WAV", "MP3", "WMA", "OGG", "FLAC", "OPUS", "APE", "M4A"})
        EXPECT_TRUE(BurnTypeAccepts(kBurnAudioCd, format)) << format;
    EXPECT_FALSE(BurnTypeAccepts(kBurnAudioCd, ""));
    EXPECT_TRUE(BurnTypeAccepts(kBurnDataDisc, ""));
    EXPECT_TRUE(BurnTypeAccepts(kBurnDataDisc, "FLAC"));
    EXPECT_TRUE(BurnTypeAccepts(kBurnMp3Cd, "MP3"));
    EXPECT_FALSE(BurnTypeAccepts(kBurnMp3Cd, "WAV"));
    EXPECT_TRUE(BurnTypeAccepts(kBurnWmaCd, "WMA"));
    EXPECT_FALSE(BurnTypeAccepts(kBurnWmaCd, "MP3"));
    EXPECT_FALSE(BurnTypeAccepts(0, "MP3"));
    EXPECT_EQ(EngineProjectKind(kBurnAudioCd), 0);
    EXPECT_EQ(EngineProjectKind(kBurnMp3Cd), 2);
    EXPECT_EQ(BurnTitle(kBurnMp3Cd).toStdString(), "  Burn MP3 CD: ");
    EXPECT_EQ(InsertDiscMessage(kBurnAudioCd), "Please insert a blank CD disc to burn.");
    EXPECT_EQ(InsertDiscMessage(kBurnAudioCd, true),
              "The image folder already holds a closed disc: erase it (Select Burning Device) "
              "or choose an empty folder.");
}

TEST(BurnTypes, AChangeToOrFromADataCdKeepsWhatTheNewTypeTakes)
{
    struct Case
    {
        int from, to;
        bool keeps;
    };
    const Case cases[] = {
        {kBurnDataDisc, kBurnAudioCd, true},   {kBurnAudioCd, kBurnDataDisc, true},
        {kBurnDataDisc, kBurnMp3Cd, true},     {kBurnWmaCd, kBurnDataDisc, true},
        {kBurnAudioCd, kBurnMp3Cd, false},     {kBurnMp3Cd, kBurnWmaCd, false},
        {kBurnDataDisc, kBurnDataDisc, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeChangeKeepsEntries(c.from, c.to), c.keeps) << c.from << " to " << c.to;
}

TEST(BurnTypes, TheFilesTakenOffAreNamedAFewAtATime)
{
    struct Case
    {
        int type;
        QStringList dropped;
        const char* text;
    };
    const QStringList seven = {"/m/1.txt", "/m/2.txt", "/m/3.txt", "/m/4.txt",
                               "/m/5.txt", "/m/6.txt", "/m/7.txt"};
    const Case cases[] = {
        {kBurnAudioCd,
         {"/m/notes.txt"},
         "Audio CD takes audio files only: 1 file was taken off the project (notes.txt)."},
        {kBurnMp3Cd,
         {"/m/a.flac", "/x/b.pdf"},
         "MP3 CD takes MP3 files only: 2 files were taken off the project (a.flac, b.pdf)."},
        {kBurnWmaCd, seven,
         "WMA CD takes WMA files only: 7 files were taken off the project (1.txt, 2.txt, 3.txt, "
         "4.txt, 5.txt, and 2 more)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DroppedEntriesText(c.type, c.dropped).toStdString(), c.text);
}

TEST(BurnEnd, NamesTheImageWrittenOrTheDisc)
{
    struct Case
    {
        int type;
        QString device;
        QString text, folder;
    };
    const Case cases[] = {
        {kBurnAudioCd, "Z: Vireo image recorder", "Written: /tmp/out/disc.cue", "/tmp/out"},
        {kBurnDataDisc, "Z: Vireo image recorder", "Written: /tmp/out/disc.iso", "/tmp/out"},
        {kBurnMp3Cd, "Z: Vireo image recorder", "Written: /tmp/out/disc.iso", "/tmp/out"},
        {kBurnAudioCd, "D: DVDRAM GH24", "Written to the disc in D: DVDRAM GH24", ""},
    };
    for (const Case& c : cases) {
        const WrittenPlace place = BurnWrittenPlace(c.type, c.device, "/tmp/out/");
        EXPECT_EQ(place.Text, c.text);
        EXPECT_EQ(place.Folder, c.folder);
    }
}

TEST(EraseProgress, RunsToAHundredInTwentyOrTwoMinutes)
{
    const struct
    {
        int64_t elapsed;
        bool full;
        int percent;
    } cases[] = {
        {0, true, 0},       {1200000, true, 100}, {6000, true, 0}, // 0.5: even 0
        {18000, true, 2},                                          // 1.5: even 2
        {84000, false, 70}, {106800, false, 89},  {120000, false, 100},
        {600, false, 0},    {1800, false, 2},     {-5, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EraseProgressAt(c.elapsed, c.full), c.percent) << c.elapsed << " " << c.full;
}

TEST(BurnProjectFileTest, SavesAndLoadsTheListAndKeepsOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.vpl");
    ASSERT_TRUE(SaveBurnProject(path, 1, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}));
    ASSERT_TRUE(SaveBurnProject(path, 0, {"/m/x.wav"}));
    const BurnProjectFile loaded = LoadBurnProject(path);
    EXPECT_EQ(loaded.Position, 0);
    EXPECT_EQ(loaded.Items, QStringList({"/m/x.wav"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The longer list's surplus keys stay; ItemCount bounds what is read.
    EXPECT_TRUE(text.contains("Item3=/m/c.mp3")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("[BurnProject]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Project=0\n") && text.contains("ItemCount=1\n"))
        << text.toStdString();
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"list.vpl"}));
}

TEST(BurnProjectFileTest, MissingKeysReadAsEmptyAndAnUnreadableFileAsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("hand.vpl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[BurnProject]\r\nProject=2\r\nItemCount=3\r\nItem1=/m/a.wma\r\nItem3=/m/c.wma\r\n");
    file.close();
    const BurnProjectFile loaded = LoadBurnProject(path);
    EXPECT_EQ(loaded.Position, 2);
    EXPECT_EQ(loaded.Items, QStringList({"/m/a.wma", "", "/m/c.wma"}));
    const BurnProjectFile missing = LoadBurnProject(dir.filePath("none.vpl"));
    EXPECT_EQ(missing.Position, 0);
    EXPECT_TRUE(missing.Items.isEmpty());
    // A folder in the way cannot be written.
    QDir(dir.path()).mkdir("taken.vpl");
    EXPECT_FALSE(SaveBurnProject(dir.filePath("taken.vpl"), 0, {"/m/a.wav"}));
}

} // namespace
