#pragma once

#include "audio/codec/Encoder.h"

#include <memory>

namespace audio::codec {

struct Mp3Format
{
    int SampleRate = 44100;
    int BitRate = 128; // kbit/s, constant bit rate
    int Channels = 2;
    bool ConstantBitrate = true;
    int VBRMaxBitrate = 320; // kbit/s
    bool WriteVBRHeader = false;
    int VBRQuality = 4;     // 0 best .. 9
    int EncoderQuality = 2; // 0 best .. 9 fastest
};

// MP3 through LAME. A constant-bit-rate file always carries the LAME "Info" header and a
// variable one carries its "Xing" header when asked, so decoders trim the encoder delay and
// padding and the file plays gapless at its exact length.
std::unique_ptr<Encoder> CreateLameEncoder(const QString& path, const Mp3Format& format,
                                           QString* error);

} // namespace audio::codec
