#include "widgets/RunNotice.h"

#include "platform/Notifications.h"

#include <QWidget>

void NotifyRunEnded(const QWidget* window, const QString& summary, const QString& body)
{
    if (window && window->isActiveWindow()) return;
    platform::Notify(summary, body);
}
