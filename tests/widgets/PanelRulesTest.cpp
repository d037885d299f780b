#include "widgets/PanelRules.h"

#include "core/Helpers.h"

#include <gtest/gtest.h>

namespace {

// Rows named "0".."n-1", the given ones selected.
std::vector<PanelRow> Rows(int count, std::vector<int> selected)
{
    std::vector<PanelRow> rows;
    for (int i = 0; i < count; ++i) {
        PanelRow row;
        row.caption = QString::number(i);
        row.status = QStringLiteral("s") + QString::number(i);
        row.checked = i % 2 == 0;
        rows.push_back(row);
    }
    for (int i : selected)
        rows[size_t(i)].selected = true;
    return rows;
}

QString Order(const std::vector<PanelRow>& rows)
{
    QString text;
    for (const PanelRow& row : rows)
        text += row.caption + (row.selected ? QStringLiteral("*") : QString());
    return text;
}

} // namespace

TEST(PanelRules, MovesFollowTheListButtons)
{
    struct Case
    {
        const char* name;
        void (*move)(std::vector<PanelRow>&);
        int count;
        std::vector<int> selected;
        const char* expected;
    };
    const Case cases[] = {
        {"up: block at the top stays", &MoveRowsUp, 5, {0, 1}, "0*1*234"},
        {"up: rows 1 and 3 go to 0 and 2", &MoveRowsUp, 5, {1, 3}, "1*03*24"},
        {"up: block below the top moves one place", &MoveRowsUp, 5, {2, 3}, "02*3*14"},
        {"up: nothing selected", &MoveRowsUp, 3, {}, "012"},
        {"down: block at the bottom stays", &MoveRowsDown, 5, {3, 4}, "0123*4*"},
        {"down: rows 1 and 3 go to 2 and 4", &MoveRowsDown, 5, {1, 3}, "021*43*"},
        {"down: last row alone stays", &MoveRowsDown, 3, {2}, "012*"},
        {"first: selected in their order, then the rest", &MoveRowsToFirst, 5, {1, 3}, "1*3*024"},
        {"first: all selected", &MoveRowsToFirst, 3, {0, 1, 2}, "0*1*2*"},
        {"last: the rest, then the selected", &MoveRowsToLast, 5, {0, 3}, "1240*3*"},
        {"last: empty list", &MoveRowsToLast, 0, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<PanelRow> rows = Rows(c.count, c.selected);
        c.move(rows);
        EXPECT_EQ(Order(rows), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(PanelRules, MovedRowsKeepEveryColumnAndTheirCheckMark)
{
    std::vector<PanelRow> rows = Rows(4, {2});
    MoveRowsToFirst(rows);
    ASSERT_EQ(rows[0].caption, QStringLiteral("2"));
    EXPECT_EQ(rows[0].status, QStringLiteral("s2"));
    EXPECT_TRUE(rows[0].checked);
    EXPECT_EQ(rows[2].caption, QStringLiteral("1"));
    EXPECT_FALSE(rows[2].checked);
}

TEST(PanelRules, DurationTextsReadBackAsSeconds)
{
    const struct
    {
        const char* text;
        int seconds;
    } cases[] = {
        {"00 : 04 : 13", 253}, {"01 : 00 : 01", 3601}, {"12 : 34 : 56", 45296}, {"", 0}, {"xx", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DurationSecondsOfText(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(PanelRules, SummaryTextsOfBothForms)
{
    // The duration part is the shared helper's; what is checked here is the wording around it
    // and which counts choose " file " or " files ".
    const auto time = [](qint64 seconds) { return FormatDurationShort(seconds * 1000); };
    const struct
    {
        QString actual, expected;
    } cases[] = {
        {ConverterSummary(0, 0),
         QStringLiteral("0 file in list, duration is approximately: ") + time(0)},
        {ConverterSummary(1, 253),
         QStringLiteral("1 file in list, duration is approximately: ") + time(253)},
        {ConverterSummary(3, 759),
         QStringLiteral("3 files in list, duration is approximately: ") + time(759)},
        {JoinerSummary(0, 0, 0),
         QStringLiteral("0 file in list, 0 file selected, selected duration is approximately: ") +
             time(0)},
        {JoinerSummary(3, 3, 759),
         QStringLiteral("3 files in list, 3 files selected, selected duration is "
                        "approximately: ") +
             time(759)},
        {JoinerSummary(3, 1, 253),
         QStringLiteral("3 files in list, 1 file selected, selected duration is approximately: ") +
             time(253)},
        {JoinerSummary(1, 1, 253),
         QStringLiteral("1 file in list, 1 file selected, selected duration is approximately: ") +
             time(253)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_TRUE(time(759).contains(QStringLiteral("12m 39s")));
}

TEST(PanelRules, InfoStripHoldsThenScrollsToTheSecondLine)
{
    EXPECT_EQ(InfoCentreOffset(), 5);
    // Within the hold the description sits in the centre, whatever the offset was.
    InfoTick tick = NextInfoTick(4000, -7);
    EXPECT_EQ(tick.offset, 5);
    EXPECT_FALSE(tick.stopTimer);

    int offset = 5;
    int ticks = 0;
    for (;; ++ticks) {
        tick = NextInfoTick(4001 + ticks * kInfoTickMs, offset);
        offset = tick.offset;
        if (tick.stopTimer) break;
    }
    // Thirty one-pixel steps bring the second line (30 below) to where the first was.
    EXPECT_EQ(offset, 5 - kInfoLineDistance);
    EXPECT_EQ(ticks + 1, kInfoLineDistance);
}

TEST(PanelRules, FolderSortKeys)
{
    EXPECT_EQ(FolderSortKey(0, QStringLiteral("abc.wav")), QStringLiteral("ABC.WAV"));
    EXPECT_EQ(FolderSortKey(2, QStringLiteral("00 : 01 : 02")), QStringLiteral("00 : 01 : 02"));
    // Sizes order by their unit first.
    EXPECT_LT(FolderSortKey(3, QStringLiteral("900.00 KB")),
              FolderSortKey(3, QStringLiteral("1.00 MB")));
}
