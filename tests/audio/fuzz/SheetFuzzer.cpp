// libFuzzer target over the cue and toc sheet reader; build with -DVIREO_FUZZ=ON and clang.
#include "SheetFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSheetInput(data, size);
    return 0;
}
