#pragma once

#include <QString>

namespace platform {

// A loaded shared library, unloaded when the object goes.
class SharedLibrary
{
public:
    SharedLibrary() = default;
    explicit SharedLibrary(const QString& path) { Load(path); }
    ~SharedLibrary() { Unload(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    SharedLibrary(SharedLibrary&& other) noexcept : handle_(other.handle_)
    {
        other.handle_ = nullptr;
    }

    bool Load(const QString& path);
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }
    void* Resolve(const char* symbol) const;
    // Keeps the library loaded for the rest of the process (objects it made may outlive us).
    void Release() { handle_ = nullptr; }

private:
    void* handle_ = nullptr;
};

} // namespace platform
