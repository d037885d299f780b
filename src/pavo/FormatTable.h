#pragma once

#include "pavo/ConversionSettings.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pavo {

constexpr int kFirstFormatId = 1;
constexpr int kLastFormatId = 13;

// The encoder settings a format number asks for. codec is AV_CODEC_ID_NONE for a number outside
// the table, which leaves the stream without a codec.
struct EncoderRequest
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    int64_t bitRate = 0;
    int sampleRate = 0;
    int channels = 0;
};

// The codec, bit rate, sample rate and channels for the stored settings and the container the
// output name chose: stored bit rate and sample rate when above 1000, else the format's
// defaults; channels 1 or 2, anything else 2.
EncoderRequest RequestFor(const ConversionSettings& settings, const AVOutputFormat& container);

// An AIFF's 16-bit PCM becomes 24-bit PCM for a source of more than 16 bits, so the target keeps
// the source's resolution; every other codec stays (FLAC follows the decoder's sample format).
AVCodecID CodecForSourceWidth(const AVOutputFormat& container, AVCodecID codec, int sourceBits);

// The rate nearest to rate that the encoder takes (the higher one on a tie); rate itself when the
// encoder names no list.
int NearestSupportedRate(const AVCodec& encoder, int rate);

// The decoder's sample format when the encoder takes it, else signed 16-bit, else the encoder's
// first format.
AVSampleFormat ChooseSampleFormat(const AVCodec& encoder, AVSampleFormat decoded);

// Containers whose streams carry the codec set-up in a global header.
bool WantsGlobalHeader(const AVOutputFormat& container);

} // namespace pavo
