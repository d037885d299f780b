#include "platform/WorkerThread.h"

#include "platform/MessageEvent.h"

#include <QCoreApplication>

namespace platform {

WorkerThread::WorkerThread()
{
    // `this` lives on the creating (user-interface) thread, so the queued slot runs there.
    connect(this, &QThread::finished, this, &WorkerThread::Completed, Qt::QueuedConnection);
}

WorkerThread::~WorkerThread()
{
    wait();
}

void WorkerThread::SetPriority(ThreadPriority priority)
{
    priority_.store(priority);
    if (const pid_t id = threadId_.load()) ApplyThreadPriority(id, priority);
}

void WorkerThread::run()
{
    threadId_.store(CurrentThreadId());
    ApplyThreadPriority(threadId_.load(), priority_.load());
    Execute();
    threadId_.store(0);
}

void WorkerThread::Completed()
{
    // Messages the thread posted before it ended are delivered before the completion routine.
    QCoreApplication::sendPostedEvents(nullptr, MessageEvent::Type());
    if (onTerminate_) onTerminate_();
    if (freeOnTerminate_) deleteLater();
}

} // namespace platform
