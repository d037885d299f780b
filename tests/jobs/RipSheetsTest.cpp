#include "jobs/RipSheets.h"

#include <gtest/gtest.h>

namespace {

TEST(RipSheets, CueSheetNamesEveryFileWithItsGapsCodesAndTexts)
{
    const RipSheetDisc disc{"The \"Album\"", "Band", "Indie Rock", "0724384960650", 2003};
    const std::vector<RipSheetTrack> tracks = {
        {"01.One.flac", "One", "Band", "USRC17607839", 1000, 0, false},
        // Its pregap of 2 s lies at the end of 01.One.flac.
        {"02.Two.flac", "Two", "Guest", "", 900, 150, true},
        // Not the disc's next track: its gap is silence.
        {"04.Four.flac", "Four", "Band", "bad-isrc", 800, 33, false},
    };
    const std::optional<QString> cue = RipCueSheet(disc, tracks);
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->toStdString(), "REM GENRE \"Indie Rock\"\n"
                                  "REM DATE 2003\n"
                                  "REM COMMENT \"Vireo Audio Converter\"\n"
                                  "CATALOG 0724384960650\n"
                                  "PERFORMER \"Band\"\n"
                                  "TITLE \"The 'Album'\"\n"
                                  "FILE \"01.One.flac\" WAVE\n"
                                  "  TRACK 01 AUDIO\n"
                                  "    TITLE \"One\"\n"
                                  "    PERFORMER \"Band\"\n"
                                  "    ISRC USRC17607839\n"
                                  "    INDEX 01 00:00:00\n"
                                  "  TRACK 02 AUDIO\n"
                                  "    TITLE \"Two\"\n"
                                  "    PERFORMER \"Guest\"\n"
                                  "    INDEX 00 00:11:25\n"
                                  "FILE \"02.Two.flac\" WAVE\n"
                                  "    INDEX 01 00:00:00\n"
                                  "FILE \"04.Four.flac\" WAVE\n"
                                  "  TRACK 03 AUDIO\n"
                                  "    TITLE \"Four\"\n"
                                  "    PERFORMER \"Band\"\n"
                                  "    PREGAP 00:00:33\n"
                                  "    INDEX 01 00:00:00\n");
}

TEST(RipSheets, DiscLinesOnlyWhenKnownAndFileNamesThatCannotBeQuoted)
{
    const std::vector<RipSheetTrack> one = {{"a.wav", "", "", "", 75, 0, false}};
    EXPECT_EQ(RipCueSheet({"", "", "Rock", "0000000000000", 0}, one)->toStdString(),
              "REM GENRE Rock\n"
              "REM COMMENT \"Vireo Audio Converter\"\n"
              "FILE \"a.wav\" WAVE\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n");
    for (const char* file : {"say \"hi\".wav", "line\nbreak.wav", ""})
        EXPECT_FALSE(RipCueSheet({}, {{file, "", "", "", 75, 0, false}})) << file;
}

TEST(RipSheets, PlayListInOrderWithLengths)
{
    const std::vector<RipSheetTrack> tracks = {
        {"01.One.flac", "One", "Band", "", 75 * 61 + 37, 0, false},
        {"sub/02.Two.flac", "Two", "", "", 74, 0, true},
    };
    EXPECT_EQ(RipPlayList(tracks).toStdString(), "#EXTM3U\n"
                                                 "#EXTINF:61,Band - One\n"
                                                 "01.One.flac\n"
                                                 "#EXTINF:1,Two\n"
                                                 "sub/02.Two.flac\n");
}

} // namespace
