#pragma once

#include "audio/codec/Encoder.h"

#include <memory>

namespace audio::codec {

struct OggFormat
{
    int SampleRate = 44100;
    int Channels = 2;
    int Quality = 699; // quality step x 100 + 99, steps 0 (fastest, smallest) .. 9 (best)
};

// The one mapping of the ten quality steps onto libvorbis quality: step / 9, so step 0 is
// Vorbis 0.0 (about 64 kbps stereo) and step 9 is 1.0 (about 500 kbps). Values outside the
// steps are clamped.
float VorbisQuality(int qualitySetting);

// Ogg Vorbis through libvorbis, variable bit rate at the mapped quality.
std::unique_ptr<Encoder> CreateVorbisEncoder(const QString& path, const OggFormat& format,
                                             QString* error);

} // namespace audio::codec
