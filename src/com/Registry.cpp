#include "com/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace com {

namespace {

QString ClassSection(const Guid& classId)
{
    return QStringLiteral("CLSID\\") + GuidText(classId);
}

QString ProgIdSection(const QString& progId)
{
    return QStringLiteral("ProgID\\") + progId;
}

QString TypeLibSection(const Guid& libId, const QString& version)
{
    return QStringLiteral("TypeLib\\") + GuidText(libId) + QLatin1Char('\\') + version;
}

} // namespace

QString GuidText(const Guid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

QString ComponentRegistry::DefaultPath()
{
    const QString overridden = qEnvironmentVariable("VIREO_COMPONENT_REGISTRY");
    if (!overridden.isEmpty()) return overridden;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/VireoAudioConverter/components.ini");
}

ComponentRegistry::ComponentRegistry(QString path) : ini_(std::move(path)) {}

bool ComponentRegistry::Load()
{
    return ini_.Load();
}

bool ComponentRegistry::Save()
{
    const QString folder = QFileInfo(ini_.Path()).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    return ini_.Save();
}

void ComponentRegistry::AddClass(const ClassRegistration& entry)
{
    const QString section = ClassSection(entry.classId);
    ini_.EraseSection(section);
    ini_.WriteString(section, QStringLiteral("Name"), entry.name);
    ini_.WriteString(section, QStringLiteral("ProgID"), entry.progId);
    ini_.WriteString(section, QStringLiteral("Library"), entry.library);
    ini_.WriteString(section, QStringLiteral("ThreadingModel"), entry.threadingModel);
    if (!entry.typeLibId.isNull())
        ini_.WriteString(section, QStringLiteral("TypeLib"), GuidText(entry.typeLibId));
    if (!entry.version.isEmpty())
        ini_.WriteString(section, QStringLiteral("Version"), entry.version);
    if (entry.control) {
        ini_.WriteBool(section, QStringLiteral("Control"), true);
        ini_.WriteString(section, QStringLiteral("MiscStatus"),
                         QStringLiteral("0x%1").arg(entry.miscStatus, 0, 16));
        ini_.WriteString(section, QStringLiteral("ToolboxBitmap"), entry.toolboxBitmap);
    }
    if (!entry.progId.isEmpty())
        ini_.WriteString(ProgIdSection(entry.progId), QStringLiteral("CLSID"),
                         GuidText(entry.classId));
}

void ComponentRegistry::RemoveClass(const Guid& classId)
{
    const QString section = ClassSection(classId);
    const QString progId = ini_.ReadString(section, QStringLiteral("ProgID"), QString());
    if (!progId.isEmpty() && ClassOfProgId(progId) == classId)
        ini_.EraseSection(ProgIdSection(progId));
    ini_.EraseSection(section);
}

void ComponentRegistry::AddTypeLib(const TypeLibRegistration& entry)
{
    const QString section = TypeLibSection(entry.libId, entry.version);
    ini_.EraseSection(section);
    ini_.WriteString(section, QStringLiteral("Name"), entry.helpString);
    ini_.WriteString(section, QStringLiteral("HelpFile"), entry.helpFile);
    ini_.WriteString(section, QStringLiteral("Library"), entry.library);
}

void ComponentRegistry::RemoveTypeLib(const Guid& libId, const QString& version)
{
    ini_.EraseSection(TypeLibSection(libId, version));
}

bool ComponentRegistry::HasClass(const Guid& classId) const
{
    return ini_.HasKey(ClassSection(classId), QStringLiteral("Library"));
}

bool ComponentRegistry::HasTypeLib(const Guid& libId, const QString& version) const
{
    return ini_.HasKey(TypeLibSection(libId, version), QStringLiteral("Library"));
}

std::optional<ClassRegistration> ComponentRegistry::FindClass(const Guid& classId) const
{
    if (!HasClass(classId)) return std::nullopt;
    const QString section = ClassSection(classId);
    const auto text = [&](const char* key) {
        return ini_.ReadString(section, QString::fromLatin1(key), QString());
    };
    ClassRegistration entry;
    entry.classId = classId;
    entry.name = text("Name");
    entry.progId = text("ProgID");
    entry.library = text("Library");
    entry.threadingModel = text("ThreadingModel");
    entry.typeLibId = Guid::fromString(text("TypeLib"));
    entry.version = text("Version");
    entry.control = ini_.ReadBool(section, QStringLiteral("Control"), false);
    entry.miscStatus = text("MiscStatus").toUInt(nullptr, 0);
    entry.toolboxBitmap = text("ToolboxBitmap");
    return entry;
}

std::optional<Guid> ComponentRegistry::ClassOfProgId(const QString& progId) const
{
    const Guid classId = Guid::fromString(
        ini_.ReadString(ProgIdSection(progId), QStringLiteral("CLSID"), QString()));
    if (classId.isNull()) return std::nullopt;
    return classId;
}

} // namespace com
