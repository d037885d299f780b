#include "support/Corpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the INI fuzz corpus through the fuzz entry, so every build checks it without clang.
TEST(IniCorpus, EveryInputParsesAndRoundTrips)
{
    const int fed = testsupport::ReplayCorpus(
        QStringLiteral(VIREO_TEST_DATA "/ini-corpus"),
        [](const uint8_t* data, size_t size) { EXPECT_EQ(LLVMFuzzerTestOneInput(data, size), 0); });
    EXPECT_GE(fed, 1);
}
