#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace audio {

// Fills `out` with up to `frames` interleaved float frames; returns how many it wrote, fewer only
// when no more data is queued.
using RenderFunction = std::function<int(float* out, int frames)>;

// One sound output. Its player creates it on the user-interface thread and hands it to the
// player's audio thread, which alone starts, pumps, stops and destroys it.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // Opens the output for interleaved float frames; false when no sound can come out.
    // bufferMs 0 leaves the buffer length to the output.
    virtual bool Start(int sampleRate, int channels, int bufferMs) = 0;
    virtual void Stop() = 0;
    // Hands the output as many rendered frames as it can take now.
    virtual void Pump(const RenderFunction& render) = 0;
    // Frames that have sounded since Start.
    virtual int64_t SoundedFrames() const = 0;
    // True once the output has broken down after a successful Start.
    virtual bool Failed() const = 0;
    // Linear gain 0..1.
    virtual void SetVolume(float volume) = 0;
    virtual QString Description() const = 0;
};

} // namespace audio
