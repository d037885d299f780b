#pragma once

#include <QString>

namespace platform {

// Loads the library at path, calls its exported "DllRegisterServer" (install) or
// "DllUnregisterServer", and unloads it. True only when the library loaded, the entry exists and
// its result is not negative.
bool RegisterComponentFile(const QString& path, bool install);

// The result code of that call: the entry's own result, or a negative code when the library did
// not load (-1) or lacks the entry (-2).
long RegisterComponentFileResult(const QString& path, bool install);

} // namespace platform
