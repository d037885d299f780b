#include "settings/CustomPattern.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace {

const char kSection[] = "CustomFilename";
const QString kDirectory = QStringLiteral("\\");
const QString kFinalTitle = QStringLiteral("<Title>");

// The settings file trims the blanks around a value, and separator cells such as " - " live by
// theirs: a cell with blanks at either end (or one that is quoted itself) is stored in double
// quotes, which loading takes off again, as private-profile readers do.
QString StoredCellText(const QString& cell)
{
    const bool quoted =
        cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"'));
    if (cell.trimmed() == cell && !quoted) return cell;
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString CellFromStored(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

const QStringList& CustomRipPattern::Tags()
{
    static const QStringList tags{"<Artist>", "<Album>", "<Title>", "<Number>"};
    return tags;
}

QString CustomRipPattern::TypeText(CellType type)
{
    switch (type) {
    case CellType::TrackInformation:
        return QStringLiteral("Track Information");
    case CellType::Directory:
        return QStringLiteral("Directory");
    case CellType::SeparatorText:
        break;
    }
    return QStringLiteral("Seperate Char");
}

CustomRipPattern::CellType CustomRipPattern::TypeOf(const QString& cell)
{
    if (Tags().contains(cell)) return CellType::TrackInformation; // exact spelling and case only
    if (cell == kDirectory) return CellType::Directory;
    return CellType::SeparatorText;
}

bool CustomRipPattern::AddCell(const QString& candidate)
{
    if (candidate.trimmed().isEmpty()) return false;
    if (candidate == kDirectory && (cells_.isEmpty() || cells_.last() == kDirectory)) return false;
    cells_ << candidate;
    return true;
}

void CustomRipPattern::RemoveCell(int position)
{
    if (position >= 0 && position < cells_.size()) cells_.removeAt(position);
}

QStringList CustomRipPattern::InForce() const
{
    return cells_ + QStringList{kFinalTitle};
}

QString CustomRipPattern::JoinedCells() const
{
    return cells_.join(QString());
}

QString CustomRipPattern::DisplayText() const
{
    return JoinedCells() + kFinalTitle;
}

CustomRipPattern CustomRipPattern::Load(const platform::IniFile& ini)
{
    CustomRipPattern pattern;
    // A count beyond the keys there are reads nothing more; capping it keeps a damaged file from
    // stalling start-up.
    const int count = std::min(ini.ReadInteger(kSection, QStringLiteral("ItemNumber"), 0),
                               int(ini.Keys(kSection).size()));
    for (int i = 0; i < count; ++i)
        pattern.AddCell(
            CellFromStored(ini.ReadString(kSection, QStringLiteral("Item%1").arg(i), QString())));
    return pattern;
}

void CustomRipPattern::Save(platform::IniFile& ini) const
{
    ini.WriteInteger(kSection, QStringLiteral("ItemNumber"), int(cells_.size()));
    for (int i = 0; i < cells_.size(); ++i)
        ini.WriteString(kSection, QStringLiteral("Item%1").arg(i), StoredCellText(cells_.at(i)));
}
