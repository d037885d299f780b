#pragma once

#include "com/Module.h"
#include "com/Unknown.h"

#include <atomic>

namespace com {

// Reference counting and QueryInterface for an object that implements one interface (and
// IUnknown); the object counts as alive in its module while it exists. Objects start with one
// reference, which the creator owns.
template <class Interface> class Object : public Interface
{
public:
    HResult QueryInterface(const Guid& iid, void** object) override
    {
        if (!object) return kPointer;
        *object = nullptr;
        if (iid != kIidUnknown && iid != Interface::kIid) return kNoInterface;
        AddRef();
        *object = static_cast<Interface*>(this);
        return kOk;
    }
    uint32_t AddRef() override { return ++count_; }
    uint32_t Release() override
    {
        const uint32_t left = --count_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~Object() override = default;

private:
    ModuleLock alive_;
    std::atomic<uint32_t> count_{1};
};

} // namespace com
