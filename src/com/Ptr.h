#pragma once

#include "com/Unknown.h"

#include <utility>

namespace com {

// Owns one reference to an interface.
template <class T> class Ptr
{
public:
    Ptr() = default;
    // Takes over a reference the caller already holds.
    static Ptr Attach(T* raw)
    {
        Ptr p;
        p.raw_ = raw;
        return p;
    }
    Ptr(const Ptr& other) : raw_(other.raw_)
    {
        if (raw_) raw_->AddRef();
    }
    Ptr(Ptr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~Ptr() { Reset(); }

    void Reset()
    {
        if (raw_) std::exchange(raw_, nullptr)->Release();
    }
    T* Get() const { return raw_; }
    T* operator->() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }
    // For out parameters: releases what is held and hands out the slot.
    void** Out() { return reinterpret_cast<void**>(OutTyped()); }
    T** OutTyped()
    {
        Reset();
        return &raw_;
    }

    template <class U> Ptr<U> Query(const Guid& iid) const
    {
        Ptr<U> other;
        if (raw_) raw_->QueryInterface(iid, other.Out());
        return other;
    }

private:
    T* raw_ = nullptr;
};

} // namespace com
