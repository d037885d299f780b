#include "settings/CustomPattern.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Type = CustomRipPattern::CellType;

std::string S(const QString& text)
{
    return text.toStdString();
}

TEST(CustomRipPattern, AddingRules)
{
    struct Case
    {
        QStringList existing;
        QString candidate;
        bool added;
    };
    const Case cases[] = {
        {{}, "<Artist>", true},
        {{}, "   ", false},
        {{}, "", false},
        {{}, "\\", false},                // no leading folder separator
        {{"<Album>", "\\"}, "\\", false}, // no doubled one
        {{"<Album>"}, "\\", true},
        {{"<Album>"}, " - ", true},      // kept as typed, blanks included
        {{"<Album>"}, "<artist>", true}, // wrong case: separator text
    };
    for (const Case& c : cases) {
        CustomRipPattern pattern;
        for (const QString& cell : c.existing)
            ASSERT_TRUE(pattern.AddCell(cell));
        EXPECT_EQ(pattern.AddCell(c.candidate), c.added) << S(c.candidate);
        EXPECT_EQ(pattern.Cells().size(), c.existing.size() + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(S(pattern.Cells().last()), S(c.candidate));
        }
    }
}

TEST(CustomRipPattern, TypesInForceAndDisplayText)
{
    EXPECT_EQ(CustomRipPattern::TypeOf("<Number>"), Type::TrackInformation);
    EXPECT_EQ(CustomRipPattern::TypeOf("<number>"), Type::SeparatorText);
    EXPECT_EQ(CustomRipPattern::TypeOf("\\"), Type::Directory);
    EXPECT_EQ(S(CustomRipPattern::TypeText(Type::SeparatorText)), "Seperate Char");

    CustomRipPattern pattern;
    EXPECT_EQ(pattern.InForce(), QStringList{"<Title>"});
    EXPECT_EQ(S(pattern.DisplayText()), "<Title>");
    for (const char* cell : {"<Artist>", " - ", "<Album>", "\\", "<Number>", ". "})
        pattern.AddCell(cell);
    EXPECT_EQ(S(pattern.JoinedCells()), "<Artist> - <Album>\\<Number>. ");
    EXPECT_EQ(S(pattern.DisplayText()), "<Artist> - <Album>\\<Number>. <Title>");
    EXPECT_EQ(pattern.InForce().size(), 7);
    pattern.RemoveCell(1);
    pattern.RemoveCell(99);
    EXPECT_EQ(S(pattern.JoinedCells()), "<Artist><Album>\\<Number>. ");
}

TEST(CustomRipPattern, StoredFormRoundTripsAndLoadingSkipsBlankCells)
{
    QTemporaryDir dir;
    platform::IniFile ini(dir.filePath("ZULCfg.ini"));
    ini.SetContent("[CustomFilename]\nItemNumber=3\nItem0=<Artist>\nItem1=  \nItem2=<Album>\n");
    const CustomRipPattern loaded = CustomRipPattern::Load(ini);
    EXPECT_EQ(loaded.Cells(), QStringList({"<Artist>", "<Album>"}));

    platform::IniFile out(dir.filePath("other.ini"));
    loaded.Save(out);
    EXPECT_EQ(out.ReadInteger("CustomFilename", "ItemNumber", -1), 2);
    EXPECT_EQ(S(out.ReadString("CustomFilename", "Item1", "")), "<Album>");
    EXPECT_EQ(CustomRipPattern::Load(out), loaded);

    // A damaged count neither stalls nor invents cells.
    ini.SetContent("[CustomFilename]\nItemNumber=2000000000\nItem0=<Title>\n");
    EXPECT_EQ(CustomRipPattern::Load(ini).Cells(), QStringList{"<Title>"});
}

} // namespace
