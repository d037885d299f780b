#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

int NiceValueFor(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::Idle:
        return 19;
    case ThreadPriority::Lowest:
        return 10;
    case ThreadPriority::BelowNormal:
        return 5;
    case ThreadPriority::Normal:
        return 0;
    case ThreadPriority::AboveNormal:
        return -5;
    case ThreadPriority::Highest:
        return -10;
    case ThreadPriority::TimeCritical:
        return -20;
    }
    return 0;
}

int ApplyThreadPriority(pid_t threadId, ThreadPriority priority)
{
    int nice = NiceValueFor(priority);
    errno = 0;
    const int old = getpriority(PRIO_PROCESS, id_t(threadId));
    if (errno != 0) return 0;
    if (setpriority(PRIO_PROCESS, id_t(threadId), nice) == 0) return nice;
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) == 0) {
        // RLIMIT_NICE r allows nice values down to 20 - r.
        const int lowest = 20 - int(std::min<rlim_t>(limit.rlim_cur, 40));
        nice = std::max(nice, lowest);
        if (setpriority(PRIO_PROCESS, id_t(threadId), nice) == 0) return nice;
    }
    return old;
}

pid_t CurrentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

} // namespace platform
