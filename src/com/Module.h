#pragma once

// Counts what keeps a component library in use: live objects and server locks. Each library that
// links the component layer has its own count, which its DllCanUnloadNow reports.
namespace com {

void ModuleAddRef();
void ModuleRelease();
bool ModuleCanUnload();

// Holds one count for as long as it lives (an object, a running conversion).
class ModuleLock
{
public:
    ModuleLock() { ModuleAddRef(); }
    ~ModuleLock() { ModuleRelease(); }
    ModuleLock(const ModuleLock&) : ModuleLock() {}
    ModuleLock& operator=(const ModuleLock&) = default;
};

} // namespace com
