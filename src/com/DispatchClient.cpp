#include "com/DispatchClient.h"

#include "com/ConnectionPoint.h"
#include "com/Create.h"
#include "com/Object.h"

#include <mutex>

namespace com {

// The sink advised to the control. Its handler may be called on another thread while the client
// goes away; Detach waits for a running call and stops later ones.
class CallbackSink final : public Object<IDispatch>
{
public:
    HResult Invoke(DispId member, InvokeKind kind, const std::vector<Variant>& args,
                   Variant* result) override
    {
        std::lock_guard lock(mutex_);
        if (handler_) handler_(member, args);
        return kOk;
    }
    void SetHandler(DispatchClient::EventHandler handler)
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

private:
    std::mutex mutex_;
    DispatchClient::EventHandler handler_;
};

DispatchClient::DispatchClient(const Guid& classId, const Guid& eventIid,
                               const QString& missingText)
{
    QString detail;
    const HResult result = CreateInstance(classId, kIidDispatch, control_.Out(), &detail);
    Connect(result, eventIid, missingText, detail);
}

DispatchClient::DispatchClient(const QString& progId, const Guid& eventIid,
                               const QString& missingText)
{
    QString detail;
    const HResult result = CreateInstance(progId, kIidDispatch, control_.Out(), &detail);
    Connect(result, eventIid, missingText, detail);
}

void DispatchClient::Connect(HResult result, const Guid& eventIid, const QString& missingText,
                             const QString& detail)
{
    if (Failed(result)) {
        control_.Reset();
        // An unregistered class is all missingText says; a library that failed adds its reason.
        const bool unregistered = result == kClassNotRegistered || result == kInvalidClassString;
        errorText_ = unregistered
                         ? missingText
                         : missingText + QStringLiteral(" (") + detail + QStringLiteral(")");
        return;
    }
    Ptr<IConnectionPointContainer> container =
        control_.Query<IConnectionPointContainer>(kIidConnectionPointContainer);
    Ptr<IConnectionPoint> point;
    if (container && Succeeded(container->FindConnectionPoint(eventIid, point.OutTyped()))) {
        sink_ = Ptr<CallbackSink>::Attach(new CallbackSink);
        if (Succeeded(point->Advise(sink_.Get(), &cookie_))) connectionPoint_ = point;
    }
}

DispatchClient::~DispatchClient()
{
    if (sink_) sink_->SetHandler(nullptr);
    if (connectionPoint_) connectionPoint_->Unadvise(cookie_);
}

Variant DispatchClient::Call(DispId member, const std::vector<Variant>& args)
{
    Variant result;
    if (control_) control_->Invoke(member, InvokeKind::Method, args, &result);
    return result;
}

Variant DispatchClient::Get(DispId property)
{
    Variant result;
    if (control_) control_->Invoke(property, InvokeKind::PropertyGet, {}, &result);
    return result;
}

void DispatchClient::Put(DispId property, const Variant& value)
{
    if (control_) control_->Invoke(property, InvokeKind::PropertyPut, {value}, nullptr);
}

void DispatchClient::SetEventHandler(EventHandler handler)
{
    if (sink_) sink_->SetHandler(std::move(handler));
}

} // namespace com
