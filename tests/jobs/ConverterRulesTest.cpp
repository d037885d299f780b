#include "core/Helpers.h"
#include "jobs/RunRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConverterRules, RoundingSendsHalvesToTheEvenNeighbour)
{
    const struct
    {
        int64_t numerator, denominator, expected;
    } cases[] = {{5, 2, 2},    {7, 2, 4},    {3, 2, 2},  {1, 2, 0},  {150, 3, 50},
                 {149, 3, 50}, {148, 3, 49}, {10, 4, 2}, {14, 4, 4}, {0, 7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator;
}

TEST(ConverterRules, OverallPercentOfARun)
{
    const struct
    {
        int job, count, percent, expected;
    } cases[] = {
        {1, 3, 50, 50},                  // 1/3 x 100 + 50/3
        {0, 1, 37, 37},  {1, 4, 50, 38}, // 25 + 12.5: the half goes to 38
        {0, 4, 10, 2},                   // 2.5 goes to 2
        {2, 3, 99, 100}, {0, 3, 0, 0},   {3, 4, 0, 75},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverallPercent(c.job, c.count, c.percent), c.expected)
            << c.job << " of " << c.count << " at " << c.percent;
}

TEST(ConverterRules, ControlPercentOfBytesRead)
{
    EXPECT_EQ(ControlPercent(50, 100), 50);
    EXPECT_EQ(ControlPercent(1, 8), 12); // 12.5
    EXPECT_EQ(ControlPercent(3, 8), 38); // 37.5
    EXPECT_EQ(ControlPercent(999, 1000), 100);
    EXPECT_EQ(ControlPercent(5, 0), 0);
}

TEST(ConverterRules, TextsAndPriorities)
{
    EXPECT_EQ(ConvertingText(7), QStringLiteral("Converting: 7 % done"));
    using platform::ThreadPriority;
    EXPECT_EQ(ControlPriorityFor(ThreadPriority::AboveNormal), 4);
    EXPECT_EQ(ControlPriorityFor(ThreadPriority::Normal), 3);
    EXPECT_EQ(ControlPriorityFor(ThreadPriority::BelowNormal), 2);
    EXPECT_EQ(ControlPriorityFor(ThreadPriority::Idle), 1);
    EXPECT_EQ(FinishedMessage(0, 3), QStringLiteral("Convert finished"));
    EXPECT_TRUE(FinishedMessage(2, 5).contains(QStringLiteral("2 of 5")));
}

TEST(ConverterRules, ExtensionsAndSourceDeletion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(WithoutExtension(QStringLiteral("/a.b/c")), QStringLiteral("/a.b/c"));
    EXPECT_EQ(WithoutExtension(QStringLiteral("/a/c.mp3")), QStringLiteral("/a/c"));

    const QString target = dir.filePath(QStringLiteral("song.flac"));
    const QString source = dir.filePath(QStringLiteral("song.wav"));
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::WriteOnly));
    sourceFile.write("RIFF");
    sourceFile.close();
    EXPECT_FALSE(MayDeleteSource(source, target)) << "missing target";
    QFile empty(target);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(MayDeleteSource(source, target)) << "empty target";
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("fLaC");
    empty.close();
    EXPECT_TRUE(MayDeleteSource(source, target));
    EXPECT_FALSE(MayDeleteSource(source, source)) << "the target is the source";
}
