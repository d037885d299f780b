#include "jobs/SplitRules.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(SplitRules, CutListKeepsUsedPointsWithTheirRows)
{
    struct Case
    {
        std::vector<SplitPoint> points;
        std::vector<SplitCut> cuts;
    };
    const Case cases[] = {
        {{{0, true}, {10000, true}, {20000, true}, {30000, true}},
         {{0, 0}, {10000, 1}, {20000, 2}, {30000, 3}}},
        {{{0, true}, {10000, false}, {20000, true}, {30000, true}},
         {{0, 0}, {20000, 2}, {30000, 3}}},
        {{{0, false}, {10000, true}, {30000, true}}, {{10000, 1}, {30000, 2}}},
        {{{0, false}, {10000, false}, {30000, true}}, {{30000, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutList(c.points), c.cuts);
}

TEST(SplitRules, FormatIsTheSourcesOwnOrWav)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/a/Track.MP3", "MP3"}, {"/a/b.wav", "WAV"},  {"/a/b.Ogg", "OGG"},
        {"/a/b.wma", "WMA"},     {"/a/b.flac", "WAV"}, {"/a/noext", "WAV"},
        {"/a/b.M4A", "WAV"},     {"/a/b.aiff", "WAV"}, {"/a/b.xyz", "WAV"},
    };
    for (const auto& [source, format] : cases)
        EXPECT_EQ(SplitFormatName(source), QString(format)) << source;
}

TEST(SplitRules, OutputFolderIsTheSourcesOrTheAppointedOne)
{
    PublishedSettings settings;
    settings.SplitOutputPath = QStringLiteral("/out/pieces");
    settings.SplitSaveToAppointed = false;
    EXPECT_EQ(SplitOutputFolder("/music/a.wav", settings), QStringLiteral("/music/"));
    settings.SplitSaveToAppointed = true;
    EXPECT_EQ(SplitOutputFolder("/music/a.wav", settings), QStringLiteral("/out/pieces/"));
}

TEST(SplitRules, PieceNamesAddNewWhileTaken)
{
    const QSet<QString> taken{"/f/Track-Splitted0.mp3", "/f/Track-Splitted0 New.mp3"};
    const auto exists = [&](const QString& path) { return taken.contains(path); };
    struct Case
    {
        int k;
        bool addNew;
        const char* name;
    };
    const Case cases[] = {
        {0, true, "/f/Track-Splitted0 New New.mp3"},
        {0, false, "/f/Track-Splitted0.mp3"},
        {1, true, "/f/Track-Splitted1.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPieceName("/f/", "Track", c.k, "MP3", c.addNew, exists), QString(c.name));
}

TEST(SplitRules, BlocksAndPercentages)
{
    struct Case
    {
        qint64 fromMs, toMs;
        int rate, channels;
        qint64 length, block, full, remainder;
        std::vector<int> percents; // after each full block
    };
    const Case cases[] = {
        {0, 5000, 44100, 2, 220500, 88200, 2, 44100, {0, 40}},
        {5000, 15000, 44100, 2, 441000, 88200, 5, 0, {0, 20, 40, 60, 80}},
        {0, 1000, 8000, 1, 8000, 8000, 1, 0, {0}},
    };
    for (const Case& c : cases) {
        const PieceBlocks blocks = BlocksOfPiece(c.fromMs, c.toMs, c.rate, c.channels);
        EXPECT_EQ(blocks.Start, FramesAt(c.fromMs, c.rate));
        EXPECT_EQ(blocks.Length, c.length);
        EXPECT_EQ(blocks.Block, c.block);
        EXPECT_EQ(blocks.Full, c.full);
        EXPECT_EQ(blocks.Remainder, c.remainder);
        std::vector<int> percents;
        for (qint64 j = 1; j <= blocks.Full; ++j)
            percents.push_back(BlockPercent(j, blocks));
        EXPECT_EQ(percents, c.percents);
    }
}

TEST(SplitRules, TwentyMinutePieceRunsWithoutOverflow)
{
    const PieceBlocks blocks = BlocksOfPiece(0, 20 * 60 * 1000, 44100, 2);
    int last = -1;
    for (qint64 j = 1; j <= blocks.Full; ++j) {
        const int percent = BlockPercent(j, blocks);
        ASSERT_GE(percent, last);
        ASSERT_LT(percent, 100);
        last = percent;
    }
    EXPECT_EQ(last, 99);
}

TEST(SplitRules, ConsecutivePiecesMeetWithoutGap)
{
    // 10001 ms is 441044.1 frames: lengths from the cut frames leave no gap between pieces.
    const qint64 cuts[] = {0, 10001, 20000, 30007};
    for (size_t i = 0; i + 2 < std::size(cuts); ++i) {
        const PieceBlocks a = BlocksOfPiece(cuts[i], cuts[i + 1], 44100, 2);
        const PieceBlocks b = BlocksOfPiece(cuts[i + 1], cuts[i + 2], 44100, 2);
        EXPECT_EQ(a.Start + a.Length, b.Start) << cuts[i + 1];
    }
}
