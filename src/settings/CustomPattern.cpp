#include "settings/CustomPattern.h"

#include "platform/IniFile.h"

#include <algorithm>

namespace {

const char kSection[] = "CustomFilename";
const QString kDirectory = QStringLiteral("\\");
const QString kFinalTitle = QStringLiteral("<Title>");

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
        pattern.AddCell(ini.ReadString(kSection, QStringLiteral("Item%1").arg(i), QString()));
    return pattern;
}

void CustomRipPattern::Save(platform::IniFile& ini) const
{
    ini.WriteInteger(kSection, QStringLiteral("ItemNumber"), int(cells_.size()));
    for (int i = 0; i < cells_.size(); ++i)
        ini.WriteString(kSection, QStringLiteral("Item%1").arg(i), cells_.at(i));
}
