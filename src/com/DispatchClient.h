#pragma once

#include "com/ConnectionPoint.h"
#include "com/Dispatch.h"
#include "com/Ptr.h"

#include <QString>
#include <functional>
#include <memory>

namespace com {

class CallbackSink;

// The host's end of one control: creates it by class identifier, calls its members by identifier
// and receives its events through a handler. A control that cannot be created leaves the client
// unavailable with a text the caller can show; calls on it then do nothing and give no value.
// Threads: the client is used on one thread; the event handler runs on whatever thread the
// control raises its events (for a conversion, its own thread).
class DispatchClient
{
public:
    using EventHandler = std::function<void(DispId event, const std::vector<Variant>& args)>;

    // missingText is the message shown when the class is not registered, and begins the one shown
    // when its library fails.
    DispatchClient(const Guid& classId, const Guid& eventIid, const QString& missingText);
    // The same by program identifier.
    DispatchClient(const QString& progId, const Guid& eventIid, const QString& missingText);
    ~DispatchClient();
    DispatchClient(const DispatchClient&) = delete;
    DispatchClient& operator=(const DispatchClient&) = delete;

    bool IsAvailable() const { return bool(control_); }
    const QString& ErrorText() const { return errorText_; }

    Variant Call(DispId member, const std::vector<Variant>& args = {});
    Variant Get(DispId property);
    void Put(DispId property, const Variant& value);

    // Set before anything can raise an event; handler calls are serialised with Detach.
    void SetEventHandler(EventHandler handler);

private:
    void Connect(HResult created, const Guid& eventIid, const QString& missingText,
                 const QString& detail);

    Ptr<IDispatch> control_;
    Ptr<IConnectionPoint> connectionPoint_;
    uint32_t cookie_ = 0;
    Ptr<CallbackSink> sink_;
    QString errorText_;
};

} // namespace com
