#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace platform {

namespace {
// Milliseconds; -1 would let the service choose, which some keep on screen until clicked.
constexpr int kShownMs = 8000;
} // namespace

bool Notify(const QString& summary, const QString& body)
{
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
