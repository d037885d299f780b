#pragma once

#include "com/ConnectionPoint.h"
#include "com/Module.h"

#include <atomic>
#include <optional>

namespace pavo {

// What both controls share: identity and reference counting, the dispatch interface Derived
// answers (Derived::kDispatchIid) and the connection point of its event interface
// (Derived::kEventIid). A control counts as alive in the library while it exists.
template <class Derived>
class ControlBase : public com::IDispatch, public com::IConnectionPointContainer
{
public:
    com::HResult QueryInterface(const com::Guid& iid, void** object) override
    {
        if (!object) return com::kPointer;
        *object = nullptr;
        if (iid == com::kIidUnknown || iid == com::kIidDispatch || iid == Derived::kDispatchIid)
            *object = static_cast<com::IDispatch*>(this);
        else if (iid == com::kIidConnectionPointContainer)
            *object = static_cast<com::IConnectionPointContainer*>(this);
        else
            return com::kNoInterface;
        AddRef();
        return com::kOk;
    }
    uint32_t AddRef() override { return ++count_; }
    uint32_t Release() override
    {
        const uint32_t left = --count_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    com::HResult FindConnectionPoint(const com::Guid& eventIid,
                                     com::IConnectionPoint** point) override
    {
        if (!point) return com::kPointer;
        *point = nullptr;
        if (eventIid != Derived::kEventIid) return com::kNoAdvise;
        events_.AddRef();
        *point = &events_;
        return com::kOk;
    }

protected:
    ControlBase() = default;
    virtual ~ControlBase() = default;

    static std::optional<QString> TextArg(const std::vector<com::Variant>& args, size_t index)
    {
        return index < args.size() ? args[index].ToString() : std::nullopt;
    }
    static std::optional<int32_t> Int32Arg(const std::vector<com::Variant>& args, size_t index)
    {
        return index < args.size() ? args[index].ToInt32() : std::nullopt;
    }
    static std::optional<int16_t> Int16Arg(const std::vector<com::Variant>& args, size_t index)
    {
        return index < args.size() ? args[index].ToInt16() : std::nullopt;
    }
    static void SetResult(com::Variant* result, com::Variant value)
    {
        if (result) *result = std::move(value);
    }

    com::EventSource events_{static_cast<com::IDispatch&>(*this)};

private:
    com::ModuleLock alive_;
    std::atomic<uint32_t> count_{1};
};

} // namespace pavo
