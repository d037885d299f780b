#include "platform/IniFile.h"
#include "settings/CustomPattern.h"

#include <gtest/gtest.h>

namespace {

// The settings file trims values; separator cells keep their blanks through a save and a load.
TEST(CustomRipPatternStore, CellsKeepTheirBlanksThroughTheFile)
{
    struct Case
    {
        QString cell;
        QString stored; // the value text in the file
    };
    const Case cases[] = {
        {" - ", "\" - \""}, {". ", "\". \""},       {" x", "\" x\""}, {"<Artist>", "<Artist>"},
        {"a b", "a b"},     {"\"q\"", "\"\"q\"\""}, // a quoted cell from the tag list stays quoted
        {"\"", "\""},
    };
    for (const Case& c : cases) {
        CustomRipPattern pattern;
        ASSERT_TRUE(pattern.AddCell("<Album>"));
        ASSERT_TRUE(pattern.AddCell(c.cell));
        platform::IniFile ini("unused.ini");
        pattern.Save(ini);
        platform::IniFile reread("unused.ini");
        reread.SetContent(ini.Content());
        EXPECT_EQ(reread.ReadString("CustomFilename", "Item1", {}).toStdString(),
                  c.stored.toStdString());
        EXPECT_EQ(CustomRipPattern::Load(reread), pattern) << c.cell.toStdString();
    }
}

} // namespace
