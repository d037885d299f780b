// libFuzzer target over the MusicBrainz JSON parser; build with -DVIREO_FUZZ=ON and clang.
#include "LookupFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMusicBrainzAnswer(data, size);
    return 0;
}
