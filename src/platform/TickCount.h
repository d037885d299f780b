#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Milliseconds on a monotonic clock; only differences mean anything.
inline int64_t TickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace platform
