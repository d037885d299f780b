#include "com/Module.h"

#include <atomic>

namespace com {

namespace {
std::atomic<long> moduleCount{0};
}

void ModuleAddRef()
{
    ++moduleCount;
}

void ModuleRelease()
{
    --moduleCount;
}

bool ModuleCanUnload()
{
    return moduleCount.load() == 0;
}

} // namespace com
