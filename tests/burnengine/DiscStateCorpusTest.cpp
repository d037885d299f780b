#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the disc state fuzz corpus: every state the parser takes is in range and writes back.
TEST(DiscStateCorpus, EveryInputParsesInRangeAndRoundTrips)
{
    testsupport::ReplayFuzzCorpus(QStringLiteral("discstate-corpus"), &LLVMFuzzerTestOneInput, 6);
}
