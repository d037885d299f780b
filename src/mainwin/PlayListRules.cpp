#include "mainwin/PlayListRules.h"

#include "core/Helpers.h"

const std::array<PlayListColumnSpec, kColumnCount>& PlayListColumns()
{
    static const std::array<PlayListColumnSpec, kColumnCount> columns = {{
        {"File name", 155, Qt::AlignLeft | Qt::AlignVCenter},
        {"Format", 48, Qt::AlignLeft | Qt::AlignVCenter},
        {"Duration", 86, Qt::AlignRight | Qt::AlignVCenter},
        {"Size", 70, Qt::AlignRight | Qt::AlignVCenter},
        {"Status", 140, Qt::AlignCenter},
    }};
    return columns;
}

RowState RowStateOf(const QString& durationText)
{
    switch (LeadingBlankCount(durationText)) {
    case 1:
        return RowState::Playing;
    case 3:
        return RowState::Converting;
    default:
        return RowState::Idle;
    }
}

QString WithRowState(const QString& durationText, RowState state)
{
    return SetLeadingBlanks(durationText, int(state));
}

RowState CombinedRowState(bool playing, bool converting)
{
    if (converting) return RowState::Converting;
    return playing ? RowState::Playing : RowState::Idle;
}

std::optional<QColor> RowBackground(RowState state, int cellsBelowCaption)
{
    if (cellsBelowCaption < 2) return std::nullopt;
    switch (state) {
    case RowState::Playing:
        return QColor(204, 255, 221);
    case RowState::Converting:
        return QColor(170, 187, 255);
    case RowState::Idle:
        break;
    }
    return std::nullopt;
}

bool PlayListLess(int column, const QStringList& a, const QStringList& b)
{
    const auto cell = [column](const QStringList& row) {
        const QString text = column < row.size() ? row[column] : QString();
        return column == kColumnSize ? SizeSortKey(text) : text;
    };
    return QString::compare(cell(a), cell(b), Qt::CaseInsensitive) < 0;
}

QString ConvertItemFormat(int item)
{
    static const char* const formats[] = {"WAV", "MP3", "OGG", "WMA", "OPUS"};
    return item >= kMenuConvertWAV && item <= kMenuConvertOPUS
               ? QString::fromLatin1(formats[item - kMenuConvertWAV])
               : QString();
}

MenuEnabling PlayListMenuEnabling(bool rowSelected, RowState state, bool conversionRuns,
                                  const QString& rowFormat)
{
    MenuEnabling enabled{};
    if (!rowSelected) return enabled;
    for (int item = kMenuConvertWAV; item <= kMenuConvertOPUS; ++item)
        enabled[item] = !conversionRuns && ConvertItemFormat(item) != rowFormat;
    enabled[kMenuCancel] = state == RowState::Converting;
    enabled[kMenuRename] = state == RowState::Idle;
    enabled[kMenuDelete] = state == RowState::Idle;
    enabled[kMenuEmail] = true;
    return enabled;
}

QString RenamedCaption(const QString& editedText, const QString& oldCaption)
{
    // A separator would move the file out of the listed folder, "." and ".." name no file.
    if (editedText.contains(QLatin1Char('/')) || editedText.contains(QChar(0))) return {};
    const int oldDot = oldCaption.lastIndexOf(QLatin1Char('.'));
    const QString extension = oldDot >= 0 ? oldCaption.mid(oldDot) : QString();
    const int dot = editedText.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= 0 ? editedText.left(dot) : editedText;
    if (stem.trimmed().isEmpty() || stem == QLatin1String(".")) return {};
    return stem + extension;
}

QString ConvertingStatusText(int percent)
{
    return QStringLiteral("Converting ") + QString::number(percent) + QStringLiteral("% done");
}

QString PlayingStatusText(qint64 milliseconds)
{
    return QStringLiteral("Playing ") + FormatDuration(milliseconds);
}

QString HintWithShortcut(const QString& hint, const QString& text, const QString& keys)
{
    const QString base = hint.isEmpty() ? text : hint;
    return keys.isEmpty() ? base : QStringLiteral("%1 (%2)").arg(base, keys);
}
