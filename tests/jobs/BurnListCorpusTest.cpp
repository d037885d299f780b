#include "support/Corpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the burn list fuzz corpus: damaged, huge-count and odd lists load bounded and save back.
TEST(BurnListCorpus, EveryInputLoadsBoundedAndRoundTrips)
{
    const int fed = testsupport::ReplayCorpus(
        QStringLiteral(VIREO_TEST_DATA "/burnlist-corpus"),
        [](const uint8_t* data, size_t size) { EXPECT_EQ(LLVMFuzzerTestOneInput(data, size), 0); });
    EXPECT_GE(fed, 6);
}
