#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace platform {

namespace {
NotificationHook& Hook()
{
    static NotificationHook hook;
    return hook;
}
// Milliseconds; -1 would let the service choose, which some keep on screen until clicked.
constexpr int kShownMs = 8000;
} // namespace

void SetNotificationHook(NotificationHook hook)
{
    Hook() = std::move(hook);
}

bool Notify(const QString& summary, const QString& body)
{
    if (Hook()) {
        Hook()(summary, body);
        return true;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vireo-audio-converter"));
    call << QStringLiteral("Vireo Audio Converter") << uint(0)
         << QStringLiteral("vireo-audio-converter") << summary << body << QStringList() << hints
         << kShownMs;
    // Sent without waiting for the reply: a missing or slow service never holds up the caller.
    return bus.send(call);
}

} // namespace platform
