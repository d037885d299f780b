#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Replays the INI fuzz corpus through the fuzz entry, so every build checks it without clang.
TEST(IniCorpus, EveryInputParsesAndRoundTrips)
{
    testsupport::ReplayFuzzCorpus(QStringLiteral("ini-corpus"), &LLVMFuzzerTestOneInput, 1);
}
