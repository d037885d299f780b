#include "support/Corpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the disc state fuzz corpus: every state the parser takes is in range and writes back.
TEST(DiscStateCorpus, EveryInputParsesInRangeAndRoundTrips)
{
    const int fed = testsupport::ReplayCorpus(
        QStringLiteral(VIREO_TEST_DATA "/discstate-corpus"),
        [](const uint8_t* data, size_t size) { EXPECT_EQ(LLVMFuzzerTestOneInput(data, size), 0); });
    EXPECT_GE(fed, 6);
}
