#include "platform/ComponentFile.h"

#include <gtest/gtest.h>

using platform::RegisterComponentFile;
using platform::RegisterComponentFileResult;

TEST(RegisterComponentFile, TrueOnlyWhenLoadedWithTheEntryAndANonNegativeResult)
{
    struct Case
    {
        const char* path;
        bool install;
        long result;
        bool ok;
    };
    const Case cases[] = {
        {"/no/such/library.so", true, -1, false},
        {"libc.so.6", true, -2, false}, // loads, but has no registration entry
        {COMPONENT_FIXTURE, true, long(int32_t(0x80040200u)), false},
        {COMPONENT_FIXTURE, false, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterComponentFileResult(c.path, c.install), c.result) << c.path;
        EXPECT_EQ(RegisterComponentFile(c.path, c.install), c.ok) << c.path;
    }
}
