// The library's four exports: class factories, the unload check and self-registration.
#include "com/ClassFactory.h"
#include "com/Registry.h"
#include "pavo/PAVOCtrl.h"
#include "pavo/PAVOICtrl.h"
#include "pavo/PavoInterface.h"
#include "pavo/PropertyPage.h"

#include <QFileInfo>
#include <dlfcn.h>

#define PAVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace pavo {

namespace {

struct ClassInfo
{
    const com::Guid* classId;
    const char* progId;
    const char* name; // the type name
    int bitmap;       // toolbox bitmap number, 0 for the property pages
    uint32_t miscStatus;
};

const ClassInfo kClasses[] = {
    {&kClsidPAVO, kProgIdPAVO, "PAVO Control", 1, kMiscStatusPAVO},
    {&kClsidPAVOI, kProgIdPAVOI, "PAVOI Control", 2, kMiscStatusPAVOI},
    {&kClsidPAVOPropPage, kProgIdPAVOPropPage, "PAVO Property Page", 0, 0},
    {&kClsidPAVOIPropPage, kProgIdPAVOIPropPage, "PAVOI Property Page", 0, 0},
};

QString OwnLibraryPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnLibraryPath), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

template <class T> com::HResult MakeFactory(const com::Guid& iid, void** object)
{
    auto* factory = new com::ClassFactory<T>();
    const com::HResult result = factory->QueryInterface(iid, object);
    factory->Release();
    return result;
}

} // namespace

} // namespace pavo

using namespace pavo;

PAVO_EXPORT com::HResult DllGetClassObject(const com::Guid* classId, const com::Guid* iid,
                                           void** object)
{
    if (!classId || !iid || !object) return com::kPointer;
    *object = nullptr;
    if (*classId == kClsidPAVO) return MakeFactory<CPAVOCtrl>(*iid, object);
    if (*classId == kClsidPAVOI) return MakeFactory<CPAVOICtrl>(*iid, object);
    if (*classId == kClsidPAVOPropPage) return MakeFactory<CPAVOPropPage>(*iid, object);
    if (*classId == kClsidPAVOIPropPage) return MakeFactory<CPAVOIPropPage>(*iid, object);
    return com::kClassNotAvailable;
}

PAVO_EXPORT com::HResult DllCanUnloadNow()
{
    return com::ModuleCanUnload() ? com::kOk : com::kFalse;
}

PAVO_EXPORT int32_t DllRegisterServer()
{
    const QString library = OwnLibraryPath();
    com::ComponentRegistry registry;
    if (library.isEmpty() || !registry.Load()) return kSelfRegTypeLibError;
    const QString version = QString::fromLatin1(kLibVersion);
    registry.AddTypeLib({kLibId, version, QString::fromLatin1(kLibHelpString),
                         QString::fromLatin1(kLibHelpFile), library});
    if (!registry.Save()) return kSelfRegTypeLibError;
    for (const ClassInfo& info : kClasses) {
        com::ClassRegistration entry;
        entry.classId = *info.classId;
        entry.progId = QString::fromLatin1(info.progId);
        entry.name = QString::fromLatin1(info.name);
        entry.library = library;
        entry.typeLibId = kLibId;
        entry.version = version;
        entry.control = info.bitmap != 0;
        entry.miscStatus = info.miscStatus;
        if (entry.control) entry.toolboxBitmap = library + QStringLiteral(",%1").arg(info.bitmap);
        registry.AddClass(entry);
        if (!registry.Save()) return kSelfRegClassError;
    }
    return com::kOk;
}

PAVO_EXPORT int32_t DllUnregisterServer()
{
    com::ComponentRegistry registry;
    if (!registry.Load()) return kSelfRegTypeLibError;
    registry.RemoveTypeLib(kLibId, QString::fromLatin1(kLibVersion));
    if (!registry.Save()) return kSelfRegTypeLibError;
    for (const ClassInfo& info : kClasses)
        registry.RemoveClass(*info.classId);
    if (!registry.Save()) return kSelfRegClassError;
    return com::kOk;
}
