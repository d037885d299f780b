#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the burn list fuzz corpus: damaged, huge-count and odd lists load bounded and save back.
TEST(BurnListCorpus, EveryInputLoadsBoundedAndRoundTrips)
{
    testsupport::ReplayFuzzCorpus(QStringLiteral("burnlist-corpus"), &LLVMFuzzerTestOneInput, 6);
}
