#pragma once

#include <QString>

namespace platform {

// Keeps the system from sleeping while it lives: a logind "sleep:idle" delay lock held as the file
// descriptor logind hands out, released when the object goes. Where there is no logind (a
// container, a test machine without a system bus) it holds nothing and Held() says so; the work
// it guards goes on either way. Used on the thread that created it.
class SleepInhibitor
{
public:
    // why: the reason shown by the desktop, e.g. "Burning a disc".
    explicit SleepInhibitor(const QString& why);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform
