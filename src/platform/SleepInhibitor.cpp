#include "platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <unistd.h>

namespace platform {

SleepInhibitor::SleepInhibitor(const QString& why)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid()) return;
    manager.setTimeout(2000); // never hold up the work that asked for the lock
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"),
                     QStringLiteral("Vireo Audio Converter"), why, QStringLiteral("block"));
    // The reply's descriptor closes with the reply; keep a duplicate for the lock's lifetime.
    if (reply.isValid() && reply.value().isValid()) fd_ = ::dup(reply.value().fileDescriptor());
}

SleepInhibitor::~SleepInhibitor()
{
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
