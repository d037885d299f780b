#pragma once

#include "com/Unknown.h"

#include "platform/IniFile.h"

#include <QString>
#include <optional>

namespace com {

// One registered class: what creating it by class or program identifier needs, plus the facts
// a control container reads (type name, threading, type library, status bits, toolbox bitmap).
struct ClassRegistration
{
    Guid classId;
    QString progId;
    QString name;
    QString library;
    QString threadingModel = QStringLiteral("Apartment");
    Guid typeLibId;
    QString version;
    uint32_t miscStatus = 0;
    QString toolboxBitmap;
    bool control = false;
};

struct TypeLibRegistration
{
    Guid libId;
    QString version;
    QString helpString;
    QString helpFile;
    QString library;
};

// The registry file of the component layer, in private-profile form:
//   [CLSID\{...}] Name, ProgID, Library, ThreadingModel, TypeLib, Version, MiscStatus, ...
//   [ProgID\Name.Class.1] CLSID
//   [TypeLib\{...}\1.0] Name, HelpFile, Library
class ComponentRegistry
{
public:
    // $VIREO_COMPONENT_REGISTRY, else $XDG_DATA_HOME/VireoAudioConverter/components.ini.
    static QString DefaultPath();

    explicit ComponentRegistry(QString path = DefaultPath());

    bool Load();
    // Writes the file atomically, creating its folder when needed.
    bool Save();
    const QString& Path() const { return ini_.Path(); }

    void AddClass(const ClassRegistration& entry);
    // Removes the class and the program identifier that points at it.
    void RemoveClass(const Guid& classId);
    void AddTypeLib(const TypeLibRegistration& entry);
    void RemoveTypeLib(const Guid& libId, const QString& version);

    bool HasClass(const Guid& classId) const;
    bool HasTypeLib(const Guid& libId, const QString& version) const;
    std::optional<ClassRegistration> FindClass(const Guid& classId) const;
    std::optional<Guid> ClassOfProgId(const QString& progId) const;

private:
    platform::IniFile ini_;
};

QString GuidText(const Guid& guid);

} // namespace com
