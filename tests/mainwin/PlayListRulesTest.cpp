#include "mainwin/PlayListRules.h"
#include "mainwin/PlayerRules.h"

#include <gtest/gtest.h>

namespace {

QStringList Row(const QString& name, const QString& size, const QString& duration = "00 : 00 : 01")
{
    return {name, "WAV", duration, size, " "};
}

} // namespace

TEST(PlayListRules, RowStateIsTheBlankCountOfTheDuration)
{
    struct Case
    {
        QString text;
        RowState state;
    };
    const Case cases[] = {
        {"00 : 03 : 10", RowState::Idle},
        {" 00 : 03 : 10", RowState::Playing},
        {"   00 : 03 : 10", RowState::Converting},
        {"  00 : 03 : 10", RowState::Idle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowStateOf(c.text), c.state) << c.text.toStdString();
    for (RowState state : {RowState::Idle, RowState::Playing, RowState::Converting}) {
        const QString marked = WithRowState("   00 : 00 : 05", state);
        EXPECT_EQ(RowStateOf(marked), state);
        EXPECT_EQ(marked.trimmed(), QString("00 : 00 : 05"));
    }
    EXPECT_EQ(CombinedRowState(true, true), RowState::Converting);
    EXPECT_EQ(CombinedRowState(true, false), RowState::Playing);
    EXPECT_EQ(CombinedRowState(false, false), RowState::Idle);
}

TEST(PlayListRules, RowColoursFollowTheState)
{
    EXPECT_EQ(RowBackground(RowState::Playing, 4), QColor(204, 255, 221));
    EXPECT_EQ(RowBackground(RowState::Converting, 4), QColor(170, 187, 255));
    EXPECT_FALSE(RowBackground(RowState::Idle, 4));
    EXPECT_FALSE(RowBackground(RowState::Playing, 1));
}

TEST(PlayListRules, SizesSortByUnitThenValueAndNamesWithoutCase)
{
    const QStringList bytes = Row("z.wav", " 900 Bytes");
    const QStringList kilo = Row("a.wav", "   2 KB");
    const QStringList mega = Row("M.wav", "   3 MB");
    const QStringList bigKilo = Row("b.wav", " 999 KB");
    EXPECT_TRUE(PlayListLess(kColumnSize, bytes, kilo));
    EXPECT_TRUE(PlayListLess(kColumnSize, kilo, bigKilo));
    EXPECT_TRUE(PlayListLess(kColumnSize, bigKilo, mega));
    EXPECT_FALSE(PlayListLess(kColumnSize, mega, bytes));
    EXPECT_TRUE(PlayListLess(kColumnFileName, kilo, mega)); // "a" < "M" without case
    EXPECT_TRUE(PlayListLess(kColumnFileName, mega, bytes));
    // A playing row's blank sorts it before idle rows in the Duration column.
    EXPECT_TRUE(PlayListLess(kColumnDuration, Row("x", "", " 00 : 09 : 00"), Row("y", "")));
}

TEST(PlayListRules, MenuEnablingFollowsTheRowState)
{
    struct Case
    {
        bool selected;
        RowState state;
        bool conversionRuns;
        QString format;
        MenuEnabling expected; // WAV MP3 OGG WMA OPUS Cancel Email Rename Delete
    };
    const Case cases[] = {
        {false, RowState::Idle, false, "WAV", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {true, RowState::Idle, false, "WAV", {0, 1, 1, 1, 1, 0, 1, 1, 1}},
        {true, RowState::Idle, false, "MP3", {1, 0, 1, 1, 1, 0, 1, 1, 1}},
        {true, RowState::Playing, false, "OGG", {1, 1, 0, 1, 1, 0, 1, 0, 0}},
        {true, RowState::Idle, false, "OPUS", {1, 1, 1, 1, 0, 0, 1, 1, 1}},
        {true, RowState::Converting, true, "WMA", {0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {true, RowState::Idle, true, "WAV", {0, 0, 0, 0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayListMenuEnabling(c.selected, c.state, c.conversionRuns, c.format), c.expected)
            << c.format.toStdString() << " state " << int(c.state);
    EXPECT_EQ(ConvertItemFormat(kMenuConvertOGG), QString("OGG"));
    EXPECT_EQ(ConvertItemFormat(kMenuConvertOPUS), QString("OPUS"));
    EXPECT_TRUE(ConvertItemFormat(kMenuCancel).isEmpty());
}

TEST(PlayListRules, RenameKeepsTheOldExtension)
{
    struct Case
    {
        QString edited;
        QString old;
        QString expected;
    };
    const Case cases[] = {
        {"new.txt", "song.mp3", "new.mp3"},
        {"new", "song.mp3", "new.mp3"},
        {"two.parts.wav", "a.WAV", "two.parts.WAV"},
        {"../elsewhere", "a.wav", ""},
        {"sub/name.wav", "a.wav", ""},
        {"", "a.wav", ""},
        {".wav", "a.wav", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenamedCaption(c.edited, c.old), c.expected) << c.edited.toStdString();
}

TEST(PlayListRules, StatusTexts)
{
    EXPECT_EQ(ConvertingStatusText(42), QString("Converting 42% done"));
    EXPECT_EQ(PlayingStatusText(83'000), QString("Playing 00 : 01 : 23"));
}

TEST(PlayerRules, PresetsSetTheNegatedGainsInThousandths)
{
    const EqualizerPositions custom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const EqualizerPositions pop = {-273, -4091, -4636, -3545, -1909, 0,
                                    0,    -1909, -1909, -4091, -3545, -3000};
    EXPECT_EQ(PresetPositions(kPresetPop, custom), pop);
    EXPECT_EQ(PresetPositions(kPresetDisco, custom)[0], 13364);
    EXPECT_EQ(PresetPositions(kPresetNews, custom)[11], 6818);
    EXPECT_EQ(PresetPositions(kPresetFlat, custom), EqualizerPositions{});
    EXPECT_EQ(PresetPositions(kPresetCustom, custom), custom);
    EXPECT_EQ(EqualizerPresetNames().size(), kPresetCount);
    EXPECT_EQ(EqualizerPresetNames()[kPresetFlat], QString("Flat"));
    const auto gains = EqualizerGains(pop);
    EXPECT_FLOAT_EQ(gains[1], 4.091f);
    EXPECT_FLOAT_EQ(gains[11], 3.0f);
}

TEST(PlayerRules, ProgressArithmetic)
{
    struct Case
    {
        qint64 played, start, total;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0},   // unknown length
        {500, 0, 0, 0}, // unknown length while playing
        {0, 0, 44100, 0},
        {22050, 0, 44100, 500},
        {1, 0, 2000, 1},                         // 0.5 rounds up
        {10, 44100, 44100, 1000},                // past the end stays at the end
        {5'000'000'000, 0, 10'000'000'000, 500}, // long files, no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPosition(c.played, c.start, c.total), c.expected) << c.played;
    EXPECT_EQ(ProgressFrame(500, 44101), 22051);
    EXPECT_EQ(ProgressFrame(0, 44100), 0);
    EXPECT_EQ(VolumeForSlider(0), 65535);
    EXPECT_EQ(VolumeForSlider(65535), 0);
    EXPECT_EQ(SliderForVolume(VolumeForSlider(1234)), 1234);
}
