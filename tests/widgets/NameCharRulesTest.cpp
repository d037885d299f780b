#include "widgets/NameCharRules.h"

#include <gtest/gtest.h>

namespace {

TEST(NameCharRules, ForbiddenNameCharactersAreDroppedAndTheCursorFollows)
{
    struct Case
    {
        QString text;
        int cursor;
        QString kept;
        int keptCursor;
    };
    const Case cases[] = {
        {"a:b", 2, "ab", 1}, // the colon just typed
        {"a:b", 3, "ab", 2}, // cursor behind the whole text
        {"ab:", 1, "ab", 1}, // removed behind the cursor: the cursor stays
        {"Merged", 6, "Merged", 6},
        {"\\/:*?\"<>|x", 10, "x", 1},
        {"a - b.", 6, "a - b.", 6}, // blanks, dashes and dots are fine
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        int cursor = c.cursor;
        EXPECT_EQ(DropForbiddenNameChars(text, cursor), c.kept != c.text) << c.text.toStdString();
        EXPECT_EQ(text.toStdString(), c.kept.toStdString());
        EXPECT_EQ(cursor, c.keptCursor) << c.text.toStdString();
    }
    for (const char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'})
        EXPECT_TRUE(IsForbiddenNameChar(QChar(c))) << c;
    EXPECT_FALSE(IsForbiddenNameChar(QChar('-')));
}

} // namespace
