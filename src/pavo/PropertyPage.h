#pragma once

#include "com/Module.h"
#include "com/Unknown.h"

#include <atomic>

namespace pavo {

// A property page of a control: it holds no fields, so it is only an object with an identity.
class CPropertyPage : public com::IUnknown
{
public:
    com::HResult QueryInterface(const com::Guid& iid, void** object) override
    {
        if (!object) return com::kPointer;
        *object = nullptr;
        if (iid != com::kIidUnknown) return com::kNoInterface;
        AddRef();
        *object = static_cast<com::IUnknown*>(this);
        return com::kOk;
    }
    uint32_t AddRef() override { return ++count_; }
    uint32_t Release() override
    {
        const uint32_t left = --count_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~CPropertyPage() override = default;

private:
    com::ModuleLock alive_;
    std::atomic<uint32_t> count_{1};
};

class CPAVOPropPage final : public CPropertyPage
{
};

class CPAVOIPropPage final : public CPropertyPage
{
};

} // namespace pavo
