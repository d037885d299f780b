#include "widgets/RunNotice.h"

#include <QWidget>

void NotifyRunEnded(const QWidget* window, const DesktopNotifier& notify, const QString& summary,
                    const QString& body)
{
    if (window && window->isActiveWindow()) return;
    notify(summary, body);
}
