#include "jobs/RipRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CustomRipPattern Pattern(const QStringList& cells)
{
    CustomRipPattern pattern;
    for (const QString& cell : cells)
        pattern.AddCell(cell);
    return pattern;
}

} // namespace

TEST(RipRules, BuildRipFileNameOverPatternsAndHostileTexts)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    struct Case
    {
        int pattern; // 0: the custom pattern
        QStringList cells;
        QString album, artist, number, title;
        QString expected;    // relative to the output folder; empty: an empty result
        QStringList folders; // made by the call, relative to the output folder
    };
    const Case cases[] = {
        {1, {}, "B", "A", "03", "T", "track03", {}},
        {1, {}, "B", "A", "12", "T", "track12", {}},
        {2, {}, "B", "", "01", "T", "Artist-T", {}},
        {3, {}, "B", "A", "01", "T", "A-B/01.T", {"A-B"}},
        {4, {}, "B", "A", "02", "T", "A-B/02-T", {"A-B"}},
        {5, {}, "B", "A", "01", "T", "A/B/01.T", {"A", "A/B"}},
        {6, {}, "B", "A", "01", "T", "A/B/01-T", {"A/B"}},
        {7, {}, "B", "A", "01", "T", "B/01.A-T", {"B"}},
        {8, {}, "B", "A", "01", "T", "B/01-A-T", {"B"}},
        {9, {}, "B", "A", "04", "T", "04.T", {}},
        {10, {}, "B", "A", "04", "T", "04-T", {}},
        {11, {}, "", "A", "04", "T", "A-Album-04-T", {}},
        {12, {}, "B", "A", "01", "T", "", {}},
        {0,
         {"<Artist>", " - ", "<Album>", "\\", "<Number>", ". "},
         "B",
         "A",
         "01",
         "T",
         "A - B/01. T",
         {"A - B"}},
        {0, {}, "B", "A", "01", "T", "T", {}},
        {0, {"<artist>", "_"}, "B", "A", "01", "T", "<artist>_T", {}},
        // Texts from the network or the disc never leave the output folder or make folders.
        {2, {}, "B", "../../x", "01", "a/b", ".._.._x-a_b", {}},
        {5, {}, "..", "..", "01", "..", "Artist/Album/01.Track01", {"Artist/Album"}},
        {9, {}, "B", "A", "05", " . ", "05.Track05", {}},
        {9, {}, "B", "A", "06", "  ", "06.Track06", {}},
        {10, {}, "B", "A", "07", "a\\b\tc\nd", "07-a_b_c_d", {}},
        {0, {"<Album>", "\\"}, "..", "A", "01", "../../etc", "Album/.._.._etc", {"Album"}},
        {0, {"..", "\\"}, "B", "A", "01", "T", "_/T", {"_"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.expected.toStdString());
        RipNaming naming;
        naming.OutputFolder = root;
        naming.Pattern = c.pattern;
        naming.Custom = c.pattern == 0;
        naming.CustomPattern = Pattern(c.cells);
        const QString result = BuildRipFileName(naming, c.album, c.artist, c.number, c.title);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(result.isEmpty());
            continue;
        }
        EXPECT_EQ(result.toStdString(), (root + c.expected).toStdString());
        EXPECT_TRUE(QFileInfo(result).absoluteFilePath().startsWith(root));
        for (const QString& folder : c.folders)
            EXPECT_TRUE(QFileInfo(root + folder).isDir());
    }
    // Folders are made only inside an output folder that exists.
    RipNaming missing;
    missing.OutputFolder = root + "gone/";
    missing.Pattern = 5;
    BuildRipFileName(missing, "B", "A", "01", "T");
    EXPECT_FALSE(QFileInfo::exists(root + "gone"));
}

TEST(RipRules, PhaseCountsAndPercentages)
{
    PublishedSettings cd;
    PublishedSettings low = cd;
    low.WavFreq = 22050;
    EXPECT_EQ(RipPhaseCount(false, RipFormat::Mp3, cd), 1);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Wav, cd), 2);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Wav, low), 3);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Mp3, cd), 3);
    // Normalising grabs to a WAV and encodes from it, plain CD WAV included; so does ReplayGain
    // with effects, while ReplayGain alone is measured as the grab writes the final file.
    PublishedSettings loud = cd;
    loud.Normalize = true;
    PublishedSettings tagged = cd;
    tagged.WriteReplayGain = true;
    EXPECT_EQ(RipPhaseCount(false, RipFormat::Wav, loud), 2);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Wav, loud), 3);
    EXPECT_EQ(RipPhaseCount(false, RipFormat::Mp3, tagged), 1);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Mp3, tagged), 3);
    EXPECT_EQ(RipPhaseCount(true, RipFormat::Wav, tagged), 3);

    struct Case
    {
        int message, lParam, phases, expected;
    };
    const Case cases[] = {
        {kRipGrabMessage, 100, 1, 100},     {kRipGrabMessage, 50, 2, 25},
        {kRipEffectsMessage, 0, 2, 50},     {kRipEffectsMessage, 100, 2, 100},
        {kRipGrabMessage, 100, 3, 33},      {kRipEffectsMessage, 0, 3, 33},
        {kRipEffectsMessage, 100, 3, 66},   {kRipReencodeMessage, 99, 3, 99},
        {kRipReencodeMessage, 0, 3, 66},    {kRipReencodeMessage, 0, 2, 50},
        {kRipReencodeMessage, 100, 2, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RipTrackPercent(c.message, c.lParam, c.phases), c.expected)
            << c.message << " " << c.lParam << " " << c.phases;
    EXPECT_EQ(RipTotalPercent(100, 0, 3), 33);
    EXPECT_EQ(RipTotalPercent(100, 1, 3), 66);
    EXPECT_EQ(RipTotalPercent(100, 2, 3), 100);
    EXPECT_EQ(RipTotalPercent(50, 1, 2), 75);
    // An album grabs both tracks (0..50), then encodes both (50..100), never going back.
    EXPECT_EQ(RipAlbumTotalPercent(50, 0, 2, 2, false), 25);
    EXPECT_EQ(RipAlbumTotalPercent(50, 1, 2, 2, false), 50);
    EXPECT_EQ(RipAlbumTotalPercent(50, 0, 2, 2, true), 50);
    EXPECT_EQ(RipAlbumTotalPercent(100, 0, 2, 2, true), 75);
    EXPECT_EQ(RipAlbumTotalPercent(100, 1, 2, 2, true), 100);
    EXPECT_EQ(RipAlbumTotalPercent(66, 2, 3, 3, false), 66);
    EXPECT_EQ(RipJobText(1, 0, 11), "1,0,11,");
    EXPECT_EQ(RipEndedText(1, "/m/"), "1 track ripped to /m/");
    EXPECT_EQ(RipEndedText(3, "/m/"), "3 tracks ripped to /m/");
    EXPECT_EQ(RipFormatExtension(RipFormat::Wma), ".wma");
    EXPECT_EQ(RipFormatFromName("ogg"), RipFormat::Ogg);
    // FLAC and OPUS follow the four, whose codes stay.
    EXPECT_EQ(RipFormatFromName("FLAC"), RipFormat::Flac);
    EXPECT_EQ(int(RipFormat::Flac), 5);
    EXPECT_EQ(RipFormatFromName("opus"), RipFormat::Opus);
    EXPECT_EQ(RipFormatExtension(RipFormat::Opus), ".opus");
    EXPECT_EQ(RipFormatFromName("APE"), std::nullopt);
    EXPECT_EQ(RipFormatName(RipFormat(7)), QString());
    EXPECT_EQ(GrabModeFromWord("scratched"), audio::cd::GrabMode::Scratched);
    EXPECT_EQ(GrabModeFromWord("slow"), std::nullopt);
}

TEST(RipRules, ListPositionsGiveTheirFormatAndGrabMode)
{
    for (int position = 0; position < RipFormatNames().size(); ++position) {
        SCOPED_TRACE(position);
        const RipFormat format = RipFormatAt(position);
        EXPECT_EQ(RipFormatName(format), RipFormatNames()[position]);
        EXPECT_EQ(RipFormatFromName(RipFormatNames()[position]), format);
    }
    struct Case
    {
        int Position;
        audio::cd::GrabMode Mode;
        const char* Word;
    };
    const Case cases[] = {{0, audio::cd::GrabMode::Fast, "fast"},
                          {1, audio::cd::GrabMode::Precision, "Precision"},
                          {2, audio::cd::GrabMode::UsedDisc, "used"},
                          {3, audio::cd::GrabMode::Scratched, " SCRATCHED "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Word);
        EXPECT_EQ(GrabModeAt(c.Position), c.Mode);
        EXPECT_EQ(GrabModeName(c.Mode), GrabModeNames()[c.Position]);
        EXPECT_EQ(GrabModeFromWord(c.Word), c.Mode);
    }
    EXPECT_EQ(GrabModeName(audio::cd::GrabMode::Playback), QString());
}

TEST(RipRules, OneEditNamesTheDiscAndOwnTextsStay)
{
    struct Case
    {
        QStringList texts; // the rows', then the disc's
        QString before, after;
        QStringList expected;
    };
    const Case cases[] = {
        // Typed once on an unnamed disc: every row and the disc.
        {{"", "", "", ""}, "", "X", {"X", "X", "X", "X"}},
        // A compilation: the row with an artist of its own keeps it.
        {{"Various", "Solo", "Various", "Various"}, "Various", "VA", {"VA", "Solo", "VA", "VA"}},
        // The edited row had its own text: only the rows that shared it follow.
        {{"Various", "Solo", "Various", "Various"},
         "Solo",
         "Solo2",
         {"Various", "Solo2", "Various", "Various"}},
        // One keystroke after another keeps the rows together.
        {{"A", "A", "B", "A"}, "A", "Ab", {"Ab", "Ab", "B", "Ab"}},
    };
    for (const Case& c : cases) {
        QStringList texts = c.texts;
        SpreadDiscText(texts, c.before, c.after);
        EXPECT_EQ(texts, c.expected) << c.before.toStdString();
    }
}

TEST(RipRules, TargetReplacesOrAddsNewAndNeverTakesARunsOwnName)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("01.T");
    EXPECT_EQ(RipTargetName(base, ".flac", false), base + ".flac");
    QFile(base + ".flac").open(QIODevice::WriteOnly);
    EXPECT_EQ(RipTargetName(base, ".flac", false), base + ".flac");
    EXPECT_EQ(RipTargetName(base, ".flac", true), base + " New.flac");
    const auto taken = [&](const QString& path) { return path == base + ".flac"; };
    EXPECT_EQ(RipTargetName(base, ".flac", false, taken), base + " New.flac");
    EXPECT_EQ(RipCompanionName(dir.path(), "", ".m3u"), dir.filePath("Album.m3u"));
    EXPECT_EQ(RipCompanionName(dir.path(), "a/b", ".cue"), dir.filePath("a_b.cue"));
}
