#pragma once

#include <QEvent>
#include <QObject>

namespace platform {

// Window-message numbers of the user range, as workers and windows exchange them.
constexpr int kWmUser = 1024;

// A window message: number, wParam, lParam. Windows receive it in customEvent().
class MessageEvent : public QEvent
{
public:
    MessageEvent(int message, qint64 wParam, qint64 lParam)
        : QEvent(Type()), message_(message), wParam_(wParam), lParam_(lParam)
    {
    }
    static QEvent::Type Type();

    int Message() const { return message_; }
    qint64 WParam() const { return wParam_; }
    qint64 LParam() const { return lParam_; }

private:
    int message_;
    qint64 wParam_;
    qint64 lParam_;
};

// Queues the message for the receiver's thread; safe from any thread.
void PostMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam);
// Delivers the message and returns once the receiver has handled it; from another thread the
// caller blocks until the receiver's thread has run the handler.
void SendMessage(QObject* receiver, int message, qint64 wParam, qint64 lParam);

} // namespace platform
