#pragma once

#include <QString>
#include <vector>

// One row of a job list as the list moves see it: every column text, the check mark and the
// selection travel together.
struct PanelRow
{
    QString caption;
    QString format;
    QString duration;
    QString size;
    QString status;
    bool checked = true;
    bool selected = false;
};

// Selected rows first (in their order), then the others; the selection moves with the rows.
void MoveRowsToFirst(std::vector<PanelRow>& rows);
// Unselected rows first, then the selected ones.
void MoveRowsToLast(std::vector<PanelRow>& rows);
// Each selected row swaps with its neighbour above (walking down) or below (walking up), unless
// that neighbour is outside the list or selected too: a block touching the list's end stays.
void MoveRowsUp(std::vector<PanelRow>& rows);
void MoveRowsDown(std::vector<PanelRow>& rows);

// Seconds of a Duration text "hh : mm : ss" (characters 1-2, 6-7 and 11-12); unreadable parts
// count 0.
int DurationSecondsOfText(const QString& duration);

// "N file(s) in list, duration is approximately: " and the checked rows' total.
QString ConverterSummary(int rowCount, qint64 checkedSeconds);
// "N file(s) in list, M file(s) selected, selected duration is approximately: " and the total.
QString JoinerSummary(int rowCount, int checkedCount, qint64 checkedSeconds);

// What the folder list sorts by in one column: the texts themselves, compared without case, or
// for the size column the unit-first sort key.
QString FolderSortKey(int column, const QString& text);

// Geometry and timing of the two-line information strip.
inline constexpr int kInfoStripWidth = 478;
inline constexpr int kInfoStripHeight = 27;
inline constexpr int kInfoLabelHeight = 16;
inline constexpr int kInfoLineDistance = 30; // second line below the first
inline constexpr int kInfoHoldMs = 4000;
inline constexpr int kInfoTickMs = 30;

// The first line's offset that centres it in the strip (5 pixels).
constexpr int InfoCentreOffset()
{
    return (kInfoStripHeight - kInfoLabelHeight) / 2;
}

struct InfoTick
{
    int offset;
    bool stopTimer;
};
// One timer tick: hold the description in the centre for kInfoHoldMs, then scroll up a pixel per
// tick until the second line sits where the first was.
InfoTick NextInfoTick(qint64 elapsedMs, int offset);
