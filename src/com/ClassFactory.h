#pragma once

#include "com/Module.h"
#include "com/Object.h"

#include <new>

namespace com {

inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                       0x00,       0x00,   0x00,   0x00, 0x46};

class IClassFactory : public IUnknown
{
public:
    static constexpr Guid kIid = kIidClassFactory;

    virtual HResult CreateInstance(const Guid& iid, void** object) = 0;
    virtual HResult LockServer(bool lock) = 0;
};

// The factory of a class T that is default-constructible, starts with one reference and answers
// QueryInterface itself.
template <class T> class ClassFactory final : public Object<IClassFactory>
{
public:
    HResult CreateInstance(const Guid& iid, void** object) override
    {
        if (!object) return kPointer;
        *object = nullptr;
        T* instance = new (std::nothrow) T();
        if (!instance) return HResult(0x8007000E); // E_OUTOFMEMORY
        const HResult result = instance->QueryInterface(iid, object);
        instance->Release();
        return result;
    }
    HResult LockServer(bool lock) override
    {
        if (lock)
            ModuleAddRef();
        else
            ModuleRelease();
        return kOk;
    }
};

} // namespace com
