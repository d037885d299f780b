#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Rules of the main window's play list that need no widget: row states, sorting, the context
// menu's enabling, rename and status texts.

enum PlayListColumn
{
    kColumnFileName = 0,
    kColumnFormat = 1,
    kColumnDuration = 2,
    kColumnSize = 3,
    kColumnStatus = 4,
    kColumnCount = 5
};

struct PlayListColumnSpec
{
    const char* Header;
    int Width;
    Qt::Alignment Alignment;
};
const std::array<PlayListColumnSpec, kColumnCount>& PlayListColumns();

// A row's state is the number of blanks in front of its Duration text.
enum class RowState
{
    Idle = 0,
    Playing = 1,
    Converting = 3
};

// Reads the state from a Duration text; counts other than 1 and 3 read as idle.
RowState RowStateOf(const QString& durationText);
// The Duration text with the state's blanks in front.
QString WithRowState(const QString& durationText, RowState state);
// A row that plays and converts at once shows as converting, so "Cancel" stays reachable.
RowState CombinedRowState(bool playing, bool converting);
// The row background of a state; nullopt keeps the default look (idle rows, and rows with fewer
// than two cells below the caption).
std::optional<QColor> RowBackground(RowState state, int cellsBelowCaption);

// True when row a sorts before row b by the column: case-insensitive text comparison, sizes by
// SizeSortKey. Rows are the cell texts, caption first.
bool PlayListLess(int column, const QStringList& a, const QStringList& b);

// The nine entries of the play list's context menu, in menu order (the separator not counted).
enum PlayListMenuItem
{
    kMenuConvertWAV = 0,
    kMenuConvertMP3,
    kMenuConvertOGG,
    kMenuConvertWMA,
    kMenuConvertOPUS,
    kMenuCancel,
    kMenuEmail,
    kMenuRename,
    kMenuDelete,
    kMenuItemCount
};
// The format name a convert entry carries ("WAV", "MP3", "OGG", "WMA").
QString ConvertItemFormat(int item);

using MenuEnabling = std::array<bool, kMenuItemCount>;
// Which entries are enabled when the menu opens. rowFormat is the Format cell of the selected row.
MenuEnabling PlayListMenuEnabling(bool rowSelected, RowState state, bool conversionRuns,
                                  const QString& rowFormat);

// The caption a rename gives: the edited text with the extension of the old caption in place of
// its own. Empty when the edited text cannot name a file in the same folder.
QString RenamedCaption(const QString& editedText, const QString& oldCaption);

QString ConvertingStatusText(int percent);
// "Playing " and the time played.
QString PlayingStatusText(qint64 milliseconds);

// A toolbar button's hint with its shortcut: the hint, or the button's text where it has none,
// followed by the keys in brackets ("Options (Ctrl+,)").
QString HintWithShortcut(const QString& hint, const QString& text, const QString& keys);
