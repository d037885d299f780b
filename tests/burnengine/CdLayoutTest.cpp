// The engine's pure rules: cue-sheet texts and positions, the image folder's state file.

#include "burnengine/CdLayout.h"
#include "burnengine/ImageState.h"

#include <gtest/gtest.h>

using namespace burnengine;

TEST(CueText, FieldsAreSafeInsideQuotes)
{
    struct Case
    {
        std::string in, out;
    };
    const std::string a78(78, 'a'), a79(79, 'a'), letter("\xc3\xa9");
    const Case cases[] = {
        {"Plain", "Plain"},
        {"Say \"hi\"", "Say 'hi'"},
        {"two\nlines\r\tand tab", "two lines  and tab"},
        {"  padded  ", "padded"},
        {"\n\n", ""},
        {std::string(100, 'a'), std::string(80, 'a')},
        // 79 ASCII bytes and a two-byte letter: the letter does not fit, and is not cut in half.
        {a79 + letter, a79},
        {a78 + letter, a78 + letter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CueText(c.in), c.out) << c.in;
}

TEST(CueText, PositionsAndSheet)
{
    EXPECT_EQ(MsfText(0), "00:00:00");
    EXPECT_EQ(MsfText(74), "00:00:74");
    EXPECT_EQ(MsfText(75 * 61 + 3), "01:01:03");
    EXPECT_EQ(MsfText(kSectors80), "80:00:00");
    EXPECT_EQ(SectorsForFrames(588), 1);
    EXPECT_EQ(SectorsForFrames(589), 2);

    const std::string sheet = CueSheetText("disc.bin", "", "Band",
                                           {{"One", "", 100}, {"", "Guest", 50}, {"Three", "", 1}});
    EXPECT_EQ(sheet, "REM COMMENT \"Vireo Audio Converter\"\n"
                     "PERFORMER \"Band\"\n"
                     "FILE \"disc.bin\" BINARY\n"
                     "  TRACK 01 AUDIO\n"
                     "    TITLE \"One\"\n"
                     "    INDEX 01 00:00:00\n"
                     "  TRACK 02 AUDIO\n"
                     "    PERFORMER \"Guest\"\n"
                     "    INDEX 01 00:01:25\n"
                     "  TRACK 03 AUDIO\n"
                     "    TITLE \"Three\"\n"
                     "    INDEX 01 00:02:00\n");
}

TEST(ImageStateFile, RoundTripAndDamage)
{
    ImageState state;
    state.code = kMediumCdR;
    state.minutes = 74;
    state.status = MediumStatus::Appendable;
    state.content = ImageContent::Data;
    state.sessions = 2;
    state.usedSectors = 1234;
    state.lastSessionStart = 640;
    ImageState back;
    ASSERT_TRUE(ParseState(StateText(state), &back));
    EXPECT_EQ(StateText(back), StateText(state));
    EXPECT_EQ(back.CapacitySectors(), kSectors74);

    const std::string good = StateText(state);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string damaged[] = {
        "",
        replaced("minutes=74", "minutes=75"),
        replaced("medium=CD-R", "medium=DVD"),
        replaced("status=appendable", "status=open"),
        replaced("usedSectors=1234", "usedSectors=999999"),
        replaced("sessions=2", "sessions=two"),
        replaced("content=data", "content data"),
    };
    for (const std::string& text : damaged) {
        ImageState parsed = state;
        EXPECT_FALSE(ParseState(text, &parsed)) << text;
        EXPECT_EQ(StateText(parsed), good); // a refused text changes nothing
    }
}
