#include "com/ConnectionPoint.h"

#include <algorithm>

namespace com {

HResult EventSource::QueryInterface(const Guid& iid, void** object)
{
    if (!object) return kPointer;
    *object = nullptr;
    if (iid != kIidUnknown && iid != kIidConnectionPoint) return kNoInterface;
    AddRef();
    *object = static_cast<IConnectionPoint*>(this);
    return kOk;
}

HResult EventSource::Advise(IDispatch* sink, uint32_t* cookie)
{
    if (!sink || !cookie) return kPointer;
    sink->AddRef();
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, Ptr<IDispatch>::Attach(sink));
    return kOk;
}

HResult EventSource::Unadvise(uint32_t cookie)
{
    Ptr<IDispatch> removed;
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(sinks_.begin(), sinks_.end(),
                                 [cookie](const auto& entry) { return entry.first == cookie; });
    if (it == sinks_.end()) return kNoAdvise;
    removed = std::move(it->second);
    sinks_.erase(it);
    return kOk;
}

void EventSource::Fire(DispId event, const std::vector<Variant>& args)
{
    std::vector<Ptr<IDispatch>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : sinks_)
            targets.push_back(entry.second);
    }
    for (const auto& sink : targets)
        sink->Invoke(event, InvokeKind::Method, args, nullptr);
}

} // namespace com
