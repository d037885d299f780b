#include "platform/ComponentFile.h"

#include "platform/SharedLibrary.h"

#include <cstdint>

namespace platform {

long RegisterComponentFileResult(const QString& path, bool install)
{
    SharedLibrary library(path);
    if (!library.IsLoaded()) return -1;
    using Entry = int32_t (*)();
    const auto entry = reinterpret_cast<Entry>(
        library.Resolve(install ? "DllRegisterServer" : "DllUnregisterServer"));
    if (!entry) return -2;
    return entry();
}

bool RegisterComponentFile(const QString& path, bool install)
{
    return RegisterComponentFileResult(path, install) >= 0;
}

} // namespace platform
