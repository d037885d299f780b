// One input through the image recorder's state parser: a text it takes holds values in range,
// and the text written for that state parses back to the same state.
#include "burnengine/ImageState.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    burnengine::ImageState state;
    if (!burnengine::ParseState(std::string(reinterpret_cast<const char*>(data), size), &state))
        return 0;
    if (state.sessions < 0 || state.sessions > 99 || state.usedSectors < 0 ||
        state.usedSectors > state.CapacitySectors() ||
        int64_t(state.lastSessionStart) > state.CapacitySectors())
        std::abort();
    burnengine::ImageState again;
    if (!burnengine::ParseState(burnengine::StateText(state), &again) ||
        again.code != state.code || again.minutes != state.minutes ||
        again.status != state.status || again.content != state.content ||
        again.sessions != state.sessions || again.usedSectors != state.usedSectors ||
        again.lastSessionStart != state.lastSessionStart)
        std::abort();
    return 0;
}
