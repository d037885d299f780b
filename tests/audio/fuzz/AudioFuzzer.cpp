// libFuzzer target over the audio reader; build with -DVIREO_FUZZ=ON and clang.
#include "AudioFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzAudioInput(data, size);
    return 0;
}
