#include "platform/MessageEvent.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

QEvent::Type MessageEvent::Type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam)
{
    QCoreApplication::postEvent(receiver, new MessageEvent(message, wParam, lParam));
}

void SendMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam)
{
    auto deliver = [=] {
        MessageEvent event(message, wParam, lParam);
        QCoreApplication::sendEvent(receiver, &event);
    };
    if (receiver->thread() == QThread::currentThread())
        deliver();
    else
        QMetaObject::invokeMethod(receiver, deliver, Qt::BlockingQueuedConnection);
}

} // namespace platform
