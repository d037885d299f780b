#pragma once

#include <sys/types.h>

namespace platform {

enum class ThreadPriority
{
    Idle,
    Lowest,
    BelowNormal,
    Normal,
    AboveNormal,
    Highest,
    TimeCritical
};

// The nice value that stands for a priority: above normal -5, below normal +5, idle +19.
int NiceValueFor(ThreadPriority priority);

// Sets the kernel thread's nice value; a raise the user may not make is cut to the highest
// allowed (RLIMIT_NICE). Returns the nice value really set, or the old one on failure.
int ApplyThreadPriority(pid_t threadId, ThreadPriority priority);

// Kernel id of the calling thread.
pid_t CurrentThreadId();

} // namespace platform
