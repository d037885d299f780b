#include "ArgumentRules.h"
#include "ProgressLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ParseTime, TakesMillisecondsAndMinutesWithSeconds)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"83500", 83500},
        {"0", 0},
        {"1:23", 83000},
        {"01:23.5", 83500},
        {"1:23.05", 83050},
        {"83:00.250", 4980250},
        {" 2:00 ", 120000},
        {"0:00.001", 1},
        {"1:60", std::nullopt},
        {"1:5", std::nullopt},
        {"1:23.4567", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"1:23:45", std::nullopt},
        {"", std::nullopt},
        {"ten", std::nullopt},
        {"9999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTime(c.text), c.expected) << c.text;
}

TEST(ExpandSources, AFolderWithRecursiveGivesItsAudioFilesSortedAndWithoutAnError)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("b/deep");
    for (const char* name : {"b/deep/z.FLAC", "b/a.wav", "b/notes.txt", "b/cover.jpg", "c.mp3"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString error;
    const auto files = ExpandSources(
        {dir.filePath("b"), dir.filePath("c.mp3"), dir.filePath("missing.ogg")}, true, &error);
    ASSERT_TRUE(files) << error.toStdString();
    EXPECT_EQ(*files, (QStringList{dir.filePath("b/a.wav"), dir.filePath("b/deep/z.FLAC"),
                                   dir.filePath("c.mp3"), dir.filePath("missing.ogg")}));
    EXPECT_FALSE(ExpandSources({dir.filePath("b")}, false, &error));
    EXPECT_TRUE(error.contains("is a folder (give -r")) << error.toStdString();
}

TEST(ProgressText, ShowsSpeedAndTimeLeftOnceThereIsProgress)
{
    struct Case
    {
        ProgressItem item;
        const char* expected;
    };
    const Case cases[] = {
        {{"a.wav", 0, 0, 30000}, "a.wav   0 %"},
        {{"a.wav", 0, 5000, 30000}, "a.wav   0 %"},
        {{"a.wav", 50, 5000, 30000}, "a.wav  50 %  3.0x  ETA 0:05"},
        {{"a.wav", 25, 1000, 0}, "a.wav  25 %  ETA 0:03"},
        {{"long", 10, 60000, 7200000}, "long  10 %  12x  ETA 9:00"},
        {{"long", 1, 36000, 0}, "long   1 %  ETA 59:24"},
        {{"b", 100, 2000, 60000}, "b 100 %  30x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressText(c.item), QString(c.expected)) << c.expected;
}

TEST(ProgressLineText, JoinsTheItemsAndNeverFillsTheLastColumn)
{
    std::map<int, ProgressItem> items{{0, {"one.wav", 10, 0, 0}}, {1, {"two.wav", 20, 0, 0}}};
    EXPECT_EQ(ProgressLineText(items, 80), QString("one.wav  10 % | two.wav  20 %"));
    const QString cut = ProgressLineText(items, 20);
    EXPECT_EQ(cut.size(), 19);
    EXPECT_TRUE(cut.endsWith("...")) << cut.toStdString();
}

TEST(RunSummaryText, CountsAndTime)
{
    EXPECT_EQ(DurationText(0), "0:00");
    EXPECT_EQ(DurationText(61499), "1:01");
    EXPECT_EQ(DurationText(3723000), "1:02:03");
    EXPECT_EQ(RunSummaryText(3, 1, 2, 42000), "3 done, 1 failed, 2 skipped in 0:42");
}

} // namespace
