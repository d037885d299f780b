#pragma once

#include "audio/codec/Encoder.h"

#include <memory>

namespace audio::codec {

struct WavFormat
{
    int SampleRate = 44100;
    int Channels = 2;
    int BitsPerSample = 16; // 8 (unsigned), 16 or 24 (signed)
};

// PCM WAV; the RIFF and data sizes are written at Finish().
std::unique_ptr<Encoder> CreateWavEncoder(const QString& path, const WavFormat& format,
                                          QString* error);

} // namespace audio::codec
