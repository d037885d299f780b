#pragma once

#include "com/Unknown.h"

#include <QString>

namespace com {

// The exports a component library offers the loader.
using DllGetClassObjectFunction = HResult (*)(const Guid* classId, const Guid* iid, void** object);
using DllCanUnloadNowFunction = HResult (*)();

// Creates an object of a class in the registry (ComponentRegistry::DefaultPath()): finds its
// library, loads it once for the rest of the process (objects and threads it made may outlive
// any one caller), asks its class factory for the object and returns the interface iid. On
// failure *error, when given, says what went wrong in words a user can act on.
HResult CreateInstance(const Guid& classId, const Guid& iid, void** object,
                       QString* error = nullptr);

// The same by program identifier, such as "PAVO.PAVOCtrl.1".
HResult CreateInstance(const QString& progId, const Guid& iid, void** object,
                       QString* error = nullptr);

} // namespace com
