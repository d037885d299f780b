#include "jobs/BundledControl.h"

#include "com/Registry.h"
#include "pavo/PavoInterface.h"
#include "platform/ComponentFile.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace {

QString BundledLibrary()
{
    return platform::ProgramFolder() + QString::fromLatin1(pavo::kLibraryFileName);
}

} // namespace

const com::Guid& RegisteredControl(const com::Guid& classId)
{
    com::ComponentRegistry registry;
    registry.Load();
    const auto entry = registry.FindClass(classId);
    if (entry && QFileInfo(entry->library).isFile()) return classId;
    const QString library = BundledLibrary();
    if (QFileInfo(library).isFile()) platform::RegisterComponentFile(library, true);
    return classId;
}

QString MissingControlText(const QString& purpose)
{
    return QStringLiteral("Vireo Audio Converter cannot %1: its conversion library %2 is missing "
                          "from %3 or cannot be loaded. Install the program again (or build it "
                          "again), then retry.")
        .arg(purpose, QString::fromLatin1(pavo::kLibraryFileName), platform::ProgramFolder());
}
