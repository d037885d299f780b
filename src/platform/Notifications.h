#pragma once

#include <QString>

namespace platform {

// Shows a desktop notification (org.freedesktop.Notifications on the session bus) under the
// program's name and icon. Does not wait for the notification service; false, and nothing shown,
// when there is no session bus. Any thread that has an event loop.
bool Notify(const QString& summary, const QString& body);

} // namespace platform
