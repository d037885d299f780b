#include "pavo/FormatTable.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace pavo {

namespace {

struct FormatEntry
{
    AVCodecID codec; // AV_CODEC_ID_NONE: the container's default audio codec
    int defaultBitRate;
    int defaultSampleRate;
};

constexpr std::array<FormatEntry, kLastFormatId> kFormats{{
    {AV_CODEC_ID_AAC, 64000, 24000},        // 1 .3g2
    {AV_CODEC_ID_AAC, 64000, 24000},        // 2 .3gp
    {AV_CODEC_ID_AAC, 128000, 32000},       // 3 .aac
    {AV_CODEC_ID_MP3, 128000, 32000},       // 4 .mp3
    {AV_CODEC_ID_MP2, 128000, 32000},       // 5 .mp2
    {AV_CODEC_ID_AC3, 128000, 32000},       // 6 .ac3
    {AV_CODEC_ID_AAC, 128000, 32000},       // 7 .m4a
    {AV_CODEC_ID_PCM_S16LE, 128000, 32000}, // 8 .wav
    {AV_CODEC_ID_NONE, 128000, 32000},      // 9 .aiff
    {AV_CODEC_ID_NONE, 128000, 32000},      // 10 .au
    {AV_CODEC_ID_NONE, 128000, 32000},      // 11 .flac
    {AV_CODEC_ID_NONE, 128000, 32000},      // 12 .ogg
    {AV_CODEC_ID_NONE, 128000, 32000},      // 13 .wma
}};

constexpr int kExplicitValueFloor = 1000;

} // namespace

EncoderRequest RequestFor(const ConversionSettings& settings, const AVOutputFormat& container)
{
    EncoderRequest request;
    if (settings.formatId < kFirstFormatId || settings.formatId > kLastFormatId) return request;
    const FormatEntry& entry = kFormats[size_t(settings.formatId - kFirstFormatId)];
    request.codec = entry.codec != AV_CODEC_ID_NONE ? entry.codec : container.audio_codec;
    request.bitRate =
        settings.bitRate > kExplicitValueFloor ? settings.bitRate : entry.defaultBitRate;
    request.sampleRate =
        settings.sampleRate > kExplicitValueFloor ? settings.sampleRate : entry.defaultSampleRate;
    request.channels = settings.channels == 1 || settings.channels == 2 ? settings.channels : 2;
    return request;
}

AVCodecID CodecForSourceWidth(const AVOutputFormat& container, AVCodecID codec, int sourceBits)
{
    const bool aiff = std::strcmp(container.name, "aiff") == 0;
    return aiff && sourceBits > 16 && codec == AV_CODEC_ID_PCM_S16BE ? AV_CODEC_ID_PCM_S24BE
                                                                     : codec;
}

int NearestSupportedRate(const AVCodec& encoder, int rate)
{
    if (!encoder.supported_samplerates || !encoder.supported_samplerates[0]) return rate;
    int best = encoder.supported_samplerates[0];
    for (const int* candidate = encoder.supported_samplerates; *candidate; ++candidate) {
        const int distance = std::abs(*candidate - rate);
        const int bestDistance = std::abs(best - rate);
        if (distance < bestDistance || (distance == bestDistance && *candidate > best))
            best = *candidate;
    }
    return best;
}

AVSampleFormat ChooseSampleFormat(const AVCodec& encoder, AVSampleFormat decoded)
{
    if (!encoder.sample_fmts) return AV_SAMPLE_FMT_S16;
    bool takesS16 = false;
    for (const AVSampleFormat* format = encoder.sample_fmts; *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        if (*format == decoded) return decoded;
        takesS16 = takesS16 || *format == AV_SAMPLE_FMT_S16;
    }
    return takesS16 ? AV_SAMPLE_FMT_S16 : encoder.sample_fmts[0];
}

bool WantsGlobalHeader(const AVOutputFormat& container)
{
    for (const char* name : {"mp4", "m4a", "mov", "3g2", "3gp"})
        if (std::strcmp(container.name, name) == 0) return true;
    // Other containers of the MP4 family (ipod for .m4a) and every container that asks for it.
    return (container.flags & AVFMT_GLOBALHEADER) != 0;
}

} // namespace pavo
