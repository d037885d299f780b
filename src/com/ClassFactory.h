#pragma once

#include "com/Module.h"
#include "com/Unknown.h"

#include <atomic>
#include <new>

namespace com {

inline constexpr Guid kIidClassFactory{0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                       0x00,       0x00,   0x00,   0x00, 0x46};

class IClassFactory : public IUnknown
{
public:
    virtual HResult CreateInstance(const Guid& iid, void** object) = 0;
    virtual HResult LockServer(bool lock) = 0;
};

// The factory of a class T that is default-constructible, starts with one reference and answers
// QueryInterface itself.
template <class T> class ClassFactory final : public IClassFactory
{
public:
    HResult QueryInterface(const Guid& iid, void** object) override
    {
        if (!object) return kPointer;
        *object = nullptr;
        if (iid != kIidUnknown && iid != kIidClassFactory) return kNoInterface;
        AddRef();
        *object = static_cast<IClassFactory*>(this);
        return kOk;
    }
    uint32_t AddRef() override { return ++count_; }
    uint32_t Release() override
    {
        const uint32_t left = --count_;
        if (left == 0) delete this;
        return left;
    }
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

private:
    ModuleLock alive_;
    std::atomic<uint32_t> count_{1};
};

} // namespace com
