#include "widgets/PanelRules.h"

#include "core/Helpers.h"

#include <utility>

namespace {

void Reorder(std::vector<PanelRow>& rows, bool selectedFirst)
{
    std::vector<PanelRow> scratch;
    scratch.reserve(rows.size());
    for (bool pass : {selectedFirst, !selectedFirst})
        for (const PanelRow& row : rows)
            if (row.selected == pass) scratch.push_back(row);
    rows = std::move(scratch);
}

void Exchange(std::vector<PanelRow>& rows, long a, long b)
{
    const long count = long(rows.size());
    if (a < 0 || b < 0 || a >= count || b >= count) return;
    if (rows[a].selected && rows[b].selected) return;
    std::swap(rows[a], rows[b]);
}

int Digits(const QString& text, int from)
{
    bool ok = false;
    const int value = text.mid(from, 2).toInt(&ok, 10);
    return ok ? value : 0;
}

QString FileWord(int count)
{
    return count < 2 ? QStringLiteral(" file ") : QStringLiteral(" files ");
}

} // namespace

void MoveRowsToFirst(std::vector<PanelRow>& rows)
{
    Reorder(rows, true);
}

void MoveRowsToLast(std::vector<PanelRow>& rows)
{
    Reorder(rows, false);
}

void MoveRowsUp(std::vector<PanelRow>& rows)
{
    for (long i = 0; i < long(rows.size()); ++i)
        if (rows[i].selected) Exchange(rows, i, i - 1);
}

void MoveRowsDown(std::vector<PanelRow>& rows)
{
    for (long i = long(rows.size()) - 1; i >= 0; --i)
        if (rows[i].selected) Exchange(rows, i, i + 1);
}

int DurationSecondsOfText(const QString& duration)
{
    return Digits(duration, 0) * 3600 + Digits(duration, 5) * 60 + Digits(duration, 10);
}

QString ConverterSummary(int rowCount, qint64 checkedSeconds)
{
    return QString::number(rowCount) + FileWord(rowCount) +
           QStringLiteral("in list, duration is approximately: ") +
           FormatDurationShort(checkedSeconds * 1000);
}

QString JoinerSummary(int rowCount, int checkedCount, qint64 checkedSeconds)
{
    const QString second = rowCount < 2 ? FileWord(rowCount) : FileWord(checkedCount);
    return QString::number(rowCount) + FileWord(rowCount) + QStringLiteral("in list, ") +
           QString::number(checkedCount) + second +
           QStringLiteral("selected, selected duration is approximately: ") +
           FormatDurationShort(checkedSeconds * 1000);
}

QString FolderSortKey(int column, const QString& text)
{
    return (column == 3 ? SizeSortKey(text) : text).toUpper();
}

InfoTick NextInfoTick(qint64 elapsedMs, int offset)
{
    const int centre = InfoCentreOffset();
    const int next = elapsedMs <= kInfoHoldMs ? centre : offset - 1;
    return {next, centre >= next + kInfoLineDistance};
}
