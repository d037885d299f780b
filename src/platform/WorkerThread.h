#pragma once

#include "platform/ThreadPriority.h"

#include <QThread>
#include <atomic>
#include <functional>

namespace platform {

// Base of every long job. Created on the user-interface thread, which keeps the object; Execute()
// runs on the new thread and reads Terminated() once per block. The completion routine runs on
// the user-interface thread after the thread has ended and after every message it posted has been
// delivered; with FreeOnTerminate the object deletes itself right after that routine.
class WorkerThread : public QThread
{
    Q_OBJECT
public:
    WorkerThread();
    ~WorkerThread() override;

    void Start() { start(); }
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }

    void SetFreeOnTerminate(bool free) { freeOnTerminate_ = free; }
    void SetOnTerminate(std::function<void()> routine) { onTerminate_ = std::move(routine); }
    // For an owner that goes before the thread ends: no completion routine, stop, wait.
    void Abandon()
    {
        SetOnTerminate({});
        Terminate();
        wait();
    }

    // Takes effect at once on a running thread, else when it starts.
    void SetPriority(ThreadPriority priority);
    ThreadPriority Priority() const { return priority_.load(); }

protected:
    virtual void Execute() = 0;

private:
    void run() final;
    void Completed();

    std::atomic<bool> terminated_{false};
    std::atomic<ThreadPriority> priority_{ThreadPriority::Normal};
    std::atomic<pid_t> threadId_{0};
    bool freeOnTerminate_ = false;
    std::function<void()> onTerminate_;
};

} // namespace platform
