#include "platform/SharedLibrary.h"

#include <QFile>
#include <dlfcn.h>

namespace platform {

bool SharedLibrary::Load(const QString& path)
{
    Unload();
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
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
