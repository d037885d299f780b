#include "splitter/TrackBarRules.h"

#include <gtest/gtest.h>

using namespace trackbar;

TEST(TrackBarRules, PixelMaths)
{
    struct Case
    {
        qint64 t, max;
        int width, pixel;
    };
    const Case cases[] = {
        {0, 300000, 566, 16},     {300000, 300000, 566, 549}, {400000, 300000, 566, 549},
        {-5, 300000, 566, 16},    {150000, 300000, 566, 282}, // 266.5 rounds to even 266
        {10000, 30000, 566, 194}, {20000, 30000, 566, 371},   {1500, 1066, 566, 549},
        {533, 1066, 566, 282}, // 266.5 again, through the times
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionToPixel(c.t, 0, c.max, c.width), c.pixel) << c.t << " of " << c.max;
}

TEST(TrackBarRules, PixelToPositionClampsAndRoundsHalvesToEven)
{
    struct Case
    {
        int x;
        qint64 max, t;
    };
    const Case cases[] = {
        {-1, 30000, 0}, {0, 30000, 0},       {533, 30000, 30000}, {551, 30000, 30000},
        {1, 1066, 2},   {200, 30000, 11257}, {266, 30000, 14972}, {7, 266, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelToPosition(c.x, 0, c.max, 566), c.t) << c.x;
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
}

TEST(TrackBarRules, StepIsATenthOfTheMsPerColumn)
{
    EXPECT_EQ(StepFor(300000, 566), 54);
    EXPECT_EQ(StepFor(1000, 566), 0);
}

TEST(TrackBarRules, PointRules)
{
    TPosArray points;
    points.Reset(0, 30000);
    EXPECT_TRUE(points.Add(20000));
    EXPECT_TRUE(points.Add(10000));
    // A duplicate changes nothing.
    EXPECT_FALSE(points.Add(10000));
    ASSERT_EQ(points.Count(), 4);
    EXPECT_EQ(points[1].Time, 10000);
    EXPECT_EQ(points[2].Time, 20000);

    // Inside an unused section both halves are unused.
    points.SetUse(1, false);
    EXPECT_TRUE(points.Add(15000));
    EXPECT_FALSE(points[1].Use);
    EXPECT_FALSE(points[2].Use);
    EXPECT_TRUE(points[3].Use);

    // Deleting merges under the earlier section's flag; the ends cannot be deleted.
    EXPECT_FALSE(points.Delete(0, true));
    EXPECT_FALSE(points.Delete(points.LastIndex(), true));
    EXPECT_TRUE(points.Delete(3, true));
    EXPECT_EQ(points.Count(), 4);
    EXPECT_FALSE(points[2].Use);
    // Without keepFlag the earlier entry takes the deleted one's flag.
    points.SetUse(1, true);
    EXPECT_TRUE(points.Delete(2, false));
    EXPECT_FALSE(points[1].Use);

    // The last entry stays in use; Clear keeps the two ends.
    points.SetUse(points.LastIndex(), false);
    EXPECT_TRUE(points[points.LastIndex()].Use);
    points.Clear();
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points[0].Time, 0);
    EXPECT_EQ(points[1].Time, 30000);
}
