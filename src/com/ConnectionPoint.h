#pragma once

#include "com/Dispatch.h"
#include "com/Ptr.h"

#include <mutex>
#include <utility>
#include <vector>

namespace com {

inline constexpr Guid kIidConnectionPoint{0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00,
                                          0xAA,       0x00,   0x34,   0x1D, 0x07};
inline constexpr Guid kIidConnectionPointContainer{0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00,
                                                   0xAA,       0x00,   0x34,   0x1D, 0x07};

// Where a client hands in its event sink. Advise keeps a reference to the sink until Unadvise.
class IConnectionPoint : public IUnknown
{
public:
    virtual HResult Advise(IDispatch* sink, uint32_t* cookie) = 0;
    virtual HResult Unadvise(uint32_t cookie) = 0;
};

class IConnectionPointContainer : public IUnknown
{
public:
    virtual HResult FindConnectionPoint(const Guid& eventIid, IConnectionPoint** point) = 0;
};

// The connection point of one object's event interface. It lives inside its owner and shares the
// owner's reference count. Sinks are advised on the client's thread while events may be raised
// on another (a conversion thread), so the sink list is guarded; a sink is called outside the
// lock, holding its own reference, so it may unadvise from inside its handler.
class EventSource final : public IConnectionPoint
{
public:
    explicit EventSource(IUnknown& owner) : owner_(owner) {}

    HResult QueryInterface(const Guid& iid, void** object) override;
    uint32_t AddRef() override { return owner_.AddRef(); }
    uint32_t Release() override { return owner_.Release(); }
    HResult Advise(IDispatch* sink, uint32_t* cookie) override;
    HResult Unadvise(uint32_t cookie) override;

    // Calls every advised sink with the event's identifier and arguments.
    void Fire(DispId event, const std::vector<Variant>& args);

private:
    IUnknown& owner_;
    std::mutex mutex_;
    std::vector<std::pair<uint32_t, Ptr<IDispatch>>> sinks_;
    uint32_t nextCookie_ = 1;
};

} // namespace com
