// libFuzzer target over the AccurateRip dBAR parser; build with -DVIREO_FUZZ=ON and clang.
#include "LookupFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDbarAnswer(data, size);
    return 0;
}
