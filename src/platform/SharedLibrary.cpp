#include "platform/SharedLibrary.h"

#include <QFile>
#include <dlfcn.h>

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer takes what the globals of an unmapped library pointed to for lost memory; a
// library that stays mapped keeps those pointers in sight.
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif
} // namespace

bool SharedLibrary::Load(const QString& path)
{
    Unload();
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
    return handle_ != nullptr;
}

void SharedLibrary::Unload()
{
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* SharedLibrary::Resolve(const char* symbol) const
{
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

} // namespace platform
