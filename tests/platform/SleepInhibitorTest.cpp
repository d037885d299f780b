#include "platform/SleepInhibitor.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A machine without logind (no system bus here) must not stop the work that asks for the lock.
TEST(SleepInhibitor, WithoutASystemBusHoldsNothingAndDoesNotFail)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vireo-test-bus");
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    platform::SleepInhibitor lock("Testing");
    EXPECT_FALSE(lock.Held());
}

} // namespace
