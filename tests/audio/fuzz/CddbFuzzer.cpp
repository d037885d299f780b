// libFuzzer target over the CDDB answer parser; build with -DVIREO_FUZZ=ON and clang.
#include "LookupFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCddbAnswer(data, size);
    return 0;
}
