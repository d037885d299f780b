#include "com/Create.h"

#include "com/ClassFactory.h"
#include "com/Ptr.h"
#include "com/Registry.h"
#include "platform/SharedLibrary.h"

#include <QFileInfo>
#include <map>
#include <mutex>

namespace com {

namespace {

// A library once loaded stays loaded until the process ends; even then it is unloaded only when it
// says it can be, since its objects and threads may still run while static objects go.
struct LoadedLibrary
{
    platform::SharedLibrary library;

    explicit LoadedLibrary(platform::SharedLibrary loaded) : library(std::move(loaded)) {}
    LoadedLibrary(LoadedLibrary&&) = default;
    ~LoadedLibrary()
    {
        if (!library.IsLoaded()) return;
        const auto canUnload =
            reinterpret_cast<DllCanUnloadNowFunction>(library.Resolve("DllCanUnloadNow"));
        if (!canUnload || canUnload() != kOk) library.Release();
    }
};

std::mutex libraryMutex;
std::map<QString, LoadedLibrary> loadedLibraries;

DllGetClassObjectFunction LoadLibraryEntry(const QString& path, QString* error)
{
    std::lock_guard lock(libraryMutex);
    auto it = loadedLibraries.find(path);
    if (it == loadedLibraries.end()) {
        platform::SharedLibrary library(path);
        if (!library.IsLoaded()) {
            if (error)
                *error = QStringLiteral("The component library %1 cannot be loaded").arg(path);
            return nullptr;
        }
        it = loadedLibraries.emplace(path, LoadedLibrary(std::move(library))).first;
    }
    const auto entry = reinterpret_cast<DllGetClassObjectFunction>(
        it->second.library.Resolve("DllGetClassObject"));
    if (!entry && error)
        *error = QStringLiteral("The component library %1 has no DllGetClassObject").arg(path);
    return entry;
}

void SetError(QString* error, const QString& text)
{
    if (error) *error = text;
}

} // namespace

HResult CreateInstance(const Guid& classId, const Guid& iid, void** object, QString* error)
{
    if (!object) return kPointer;
    *object = nullptr;
    ComponentRegistry registry;
    registry.Load();
    const auto entry = registry.FindClass(classId);
    if (!entry) {
        SetError(error, QStringLiteral("The class %1 is not registered in %2")
                            .arg(GuidText(classId), registry.Path()));
        return kClassNotRegistered;
    }
    if (!QFileInfo::exists(entry->library)) {
        SetError(error, QStringLiteral("The component library %1 of class %2 does not exist")
                            .arg(entry->library, GuidText(classId)));
        return kLibraryNotFound;
    }
    const DllGetClassObjectFunction getClassObject = LoadLibraryEntry(entry->library, error);
    if (!getClassObject) return kErrorInLibrary;
    Ptr<IClassFactory> factory;
    HResult result = getClassObject(&classId, &kIidClassFactory, factory.Out());
    if (Failed(result) || !factory) {
        SetError(error, QStringLiteral("The component library %1 does not make class %2")
                            .arg(entry->library, GuidText(classId)));
        return Failed(result) ? result : kClassNotAvailable;
    }
    result = factory->CreateInstance(iid, object);
    if (Failed(result))
        SetError(error, QStringLiteral("An object of class %1 could not be created (0x%2)")
                            .arg(GuidText(classId))
                            .arg(uint32_t(result), 8, 16, QLatin1Char('0')));
    return result;
}

HResult CreateInstance(const QString& progId, const Guid& iid, void** object, QString* error)
{
    if (!object) return kPointer;
    *object = nullptr;
    ComponentRegistry registry;
    registry.Load();
    const auto classId = registry.ClassOfProgId(progId);
    if (!classId) {
        SetError(error, QStringLiteral("The program identifier %1 is not registered in %2")
                            .arg(progId, registry.Path()));
        return kInvalidClassString;
    }
    return CreateInstance(*classId, iid, object, error);
}

} // namespace com
