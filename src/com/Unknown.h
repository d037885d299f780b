#pragma once

#include <QUuid>
#include <cstdint>

// The base of the component layer: interface identifiers, result codes and the reference-counted
// root interface. Interfaces are plain abstract classes whose vtables are shared by the host and
// the libraries it loads, all compiled from these headers.
namespace com {

using Guid = QUuid;
using HResult = int32_t;

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kNotImplemented = HResult(0x80004001);
constexpr HResult kNoInterface = HResult(0x80004002);
constexpr HResult kPointer = HResult(0x80004003);
constexpr HResult kFail = HResult(0x80004005);
constexpr HResult kInvalidArgument = HResult(0x80070057);
constexpr HResult kNoAggregation = HResult(0x80040110);
constexpr HResult kClassNotAvailable = HResult(0x80040111);
constexpr HResult kClassNotRegistered = HResult(0x80040154);
constexpr HResult kInvalidClassString = HResult(0x800401F3);
constexpr HResult kLibraryNotFound = HResult(0x800401F8);
constexpr HResult kErrorInLibrary = HResult(0x800401F9);
constexpr HResult kMemberNotFound = HResult(0x80020003);
constexpr HResult kTypeMismatch = HResult(0x80020005);
constexpr HResult kBadParamCount = HResult(0x8002000E);
constexpr HResult kNoAdvise = HResult(0x80040200); // CONNECT_E_NOCONNECTION

inline bool Succeeded(HResult result)
{
    return result >= 0;
}
inline bool Failed(HResult result)
{
    return result < 0;
}

inline constexpr Guid kIidUnknown{0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00,
                                  0x00,       0x00,   0x00,   0x00, 0x46};

class IUnknown
{
public:
    static constexpr Guid kIid = kIidUnknown;

    virtual HResult QueryInterface(const Guid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

} // namespace com
