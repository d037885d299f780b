#include "dialogs/ConfirmLayout.h"

#include <gtest/gtest.h>

TEST(ConfirmLayout, MessageModeCentresTheOkButtonInAtLeast220Pixels)
{
    struct Case
    {
        int labelWidth, labelHeight, width, height, labelLeft, okLeft;
    };
    const Case cases[] = {
        {150, 13, 220, 134, 33, 70}, // short text: the minimum width
        {190, 13, 220, 134, 13, 70}, // 190 + 30 is exactly the minimum
        {400, 16, 430, 137, 13, 175},
    };
    for (const Case& c : cases) {
        const ConfirmLayout layout = ComputeConfirmLayout(c.labelWidth, c.labelHeight, true, 1280);
        EXPECT_EQ(layout.Title, "Message");
        EXPECT_EQ(layout.SecondCaption, "&Ok");
        EXPECT_FALSE(layout.FirstVisible);
        EXPECT_EQ(layout.WindowWidth, c.width) << c.labelWidth;
        EXPECT_EQ(layout.WindowHeight, c.height);
        EXPECT_EQ(layout.ButtonTop, c.height - 46);
        EXPECT_EQ(layout.LabelLeft, c.labelLeft);
        EXPECT_EQ(layout.SecondLeft, c.okLeft);
        EXPECT_EQ(layout.WindowLeft, (1280 - c.width) / 2);
    }
}

TEST(ConfirmLayout, QuestionModeCentresYesAndNoAsAPairTenPixelsApart)
{
    struct Case
    {
        int labelWidth, width, labelLeft, yesLeft;
    };
    const Case cases[] = {
        {100, 220, 60, 25}, {300, 340, 20, 85}, {301, 341, 20, 85}, // odd widths truncate
    };
    for (const Case& c : cases) {
        const ConfirmLayout layout = ComputeConfirmLayout(c.labelWidth, 13, false, 1024);
        EXPECT_EQ(layout.Title, "Confirm");
        EXPECT_EQ(layout.SecondCaption, "&No");
        EXPECT_TRUE(layout.FirstVisible);
        EXPECT_EQ(layout.WindowWidth, c.width) << c.labelWidth;
        EXPECT_EQ(layout.LabelLeft, c.labelLeft);
        EXPECT_EQ(layout.FirstLeft, c.yesLeft);
        EXPECT_EQ(layout.SecondLeft, c.yesLeft + kConfirmButtonWidth + 10);
        EXPECT_EQ(layout.WindowLeft, (1024 - c.width) / 2);
    }
}
