#pragma once

#include "com/Unknown.h"
#include "com/Variant.h"

#include <vector>

namespace com {

using DispId = int32_t;

// The member identifier every control gives its about box.
constexpr DispId kDispIdAboutBox = -552;

enum class InvokeKind
{
    Method,
    PropertyGet,
    PropertyPut
};

inline constexpr Guid kIidDispatch{0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                   0x00,       0x00,   0x00,   0x00, 0x46};

// A member called by its identifier. Arguments come in declaration order; a property put gets
// the new value as its one argument. Event sinks implement this interface too.
class IDispatch : public IUnknown
{
public:
    static constexpr Guid kIid = kIidDispatch;

    virtual HResult Invoke(DispId member, InvokeKind kind, const std::vector<Variant>& args,
                           Variant* result) = 0;
};

} // namespace com
