#pragma once

#include "audio/codec/Encoder.h"

#include <memory>

namespace audio::codec {

struct FlacFormat
{
    int SampleRate = 44100;
    int Channels = 2;
    int BitsPerSample = 16;   // 16 or 24
    int CompressionLevel = 5; // 0 (fastest) .. 12 (smallest), as the flac tool counts
};

// Opus always codes at 48 kHz; a writer resamples other rates to it.
constexpr int kOpusSampleRate = 48000;

struct OpusFormat
{
    int Channels = 2;
    int BitRate = 160; // kbit/s, variable rate around it
};

// FLAC in its native container through FFmpeg. A 16-bit FLAC takes 16-bit samples as they are
// (Takes16), so CD audio is stored bit for bit; STREAMINFO holds the length and MD5 at Finish().
std::unique_ptr<Encoder> CreateFlacEncoder(const QString& path, const FlacFormat& format,
                                           QString* error);

// Opus in Ogg through libopus in FFmpeg, at kOpusSampleRate. The header's pre-skip and the last
// page's granule position trim the codec's delay and padding, so the file decodes to exactly the
// frames written.
std::unique_ptr<Encoder> CreateOpusEncoder(const QString& path, const OpusFormat& format,
                                           QString* error);

} // namespace audio::codec
