#pragma once

#include <QString>

namespace platform {

// A per-user lock named after the executable's file name, held for the life of the process and
// dropped by the kernel when it ends (an abstract-namespace Unix socket). A copy of the program
// under another file name takes another lock.
class SingleInstanceLock
{
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock of that name.
    bool TryAcquire(const QString& name);

private:
    int socket_ = -1;
};

} // namespace platform
