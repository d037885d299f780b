#pragma once

#include <QObject>
#include <functional>

// A job's end is always heard from the event loop: an end met inside Start() (the first track
// cannot be created) is held back until Start() has returned, as every later end comes from a
// worker's queued message. So a caller that starts its loop after Start() still hears it.
class EndReport
{
public:
    explicit EndReport(QObject* job) : job_(job) {}

    // Lives for the length of Start().
    class Starting
    {
    public:
        explicit Starting(EndReport& report) : report_(report) { report_.starting_ = true; }
        ~Starting() { report_.starting_ = false; }
        Starting(const Starting&) = delete;
        Starting& operator=(const Starting&) = delete;

    private:
        EndReport& report_;
    };

    // Runs `emitEnd` now, or from the event loop when Start() is still running.
    void Send(std::function<void()> emitEnd) const
    {
        if (starting_)
            QMetaObject::invokeMethod(job_, std::move(emitEnd), Qt::QueuedConnection);
        else
            emitEnd();
    }

private:
    QObject* job_;
    bool starting_ = false;
};
