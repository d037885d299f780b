#include "jobs/BurnProjectFile.h"

#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("BurnProject");

// A count that a hand-edited file could make absurd; more entries than this are not read.
constexpr int kMostItems = 100000;

} // namespace

bool SaveBurnProject(const QString& path, int position, const QStringList& items)
{
    platform::IniFile file(path, platform::kBurnListDocument, platform::Links::Follow);
    if (!file.Load()) return false;
    file.WriteInteger(kSection, QStringLiteral("Project"), position);
    file.WriteInteger(kSection, QStringLiteral("ItemCount"), int(items.size()));
    for (int k = 0; k < items.size(); ++k)
        file.WriteString(kSection, QStringLiteral("Item%1").arg(k + 1), items[k]);
    return file.Save();
}

namespace {

BurnProjectFile ReadProject(const platform::IniFile& file)
{
    BurnProjectFile project;
    project.Position = file.ReadInteger(kSection, QStringLiteral("Project"), 0);
    const int count =
        std::min(file.ReadInteger(kSection, QStringLiteral("ItemCount"), 0), kMostItems);
    for (int k = 1; k <= count; ++k)
        project.Items << file.ReadString(kSection, QStringLiteral("Item%1").arg(k), QString());
    return project;
}

} // namespace

BurnProjectFile LoadBurnProject(const QString& path)
{
    platform::IniFile file(path, platform::kBurnListDocument, platform::Links::Follow);
    if (!file.Load()) {
        BurnProjectFile project;
        project.Error = file.LoadError();
        return project;
    }
    return ReadProject(file);
}

BurnProjectFile ParseBurnProject(const QByteArray& content)
{
    platform::IniFile file(QStringLiteral("parsed.vpl"));
    file.SetContent(content);
    return ReadProject(file);
}
