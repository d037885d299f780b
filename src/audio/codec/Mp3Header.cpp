#include "audio/codec/Mp3Header.h"

#include <cstring>

namespace audio::codec {
namespace {

// Decoder delay FFmpeg's MP3 decoder adds in front of the encoder's own delay.
constexpr int kDecoderDelay = 529;

struct FrameHeader
{
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;
    int bitRate = 0;
    int sampleRate = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    int frameBytes = 0;
};

uint32_t Be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::optional<FrameHeader> DecodeHeader(uint32_t h)
{
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    const int versionBits = (h >> 19) & 3;
    const int layerBits = (h >> 17) & 3;
    const int bitRateIndex = (h >> 12) & 15;
    const int rateIndex = (h >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitRates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    FrameHeader f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    const bool mpeg1 = f.version == 1;
    f.sampleRate = kRates[rateIndex] / (mpeg1 ? 1 : f.version == 2 ? 2 : 4);
    f.bitRate = kBitRates[mpeg1 ? 0 : 1][f.layer - 1][bitRateIndex] * 1000;
    f.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
    const int padding = (h >> 9) & 1;
    if (f.layer == 1) {
        f.samplesPerFrame = 384;
        f.frameBytes = (12 * f.bitRate / f.sampleRate + padding) * 4;
    } else {
        f.samplesPerFrame = (f.layer == 3 && !mpeg1) ? 576 : 1152;
        f.frameBytes = f.samplesPerFrame / 8 * f.bitRate / f.sampleRate + padding;
    }
    return f;
}

void ParseVbrHeader(const uint8_t* frame, size_t available, const FrameHeader& header,
                    Mp3Facts& facts)
{
    const size_t sideInfo =
        header.version == 1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    size_t at = 4 + sideInfo;
    if (at + 8 <= available &&
        (!std::memcmp(frame + at, "Xing", 4) || !std::memcmp(frame + at, "Info", 4))) {
        facts.IsVbr = frame[at] == 'X';
        const uint32_t flags = Be32(frame + at + 4);
        at += 8;
        if (flags & 1) {
            if (at + 4 > available) return;
            facts.Frames = Be32(frame + at);
            at += 4;
        }
        if (flags & 2) {
            if (at + 4 > available) return;
            facts.StreamBytes = Be32(frame + at);
            at += 4;
        }
        if (flags & 4) at += 100;
        if (flags & 8) at += 4;
        // LAME extension: 9-byte encoder text, then 12 bytes of values, then delay/padding.
        if (at + 24 <= available &&
            (!std::memcmp(frame + at, "LAME", 4) || !std::memcmp(frame + at, "Lavf", 4) ||
             !std::memcmp(frame + at, "Lavc", 4))) {
            const uint8_t* d = frame + at + 21;
            facts.HasLameTag = true;
            facts.EncoderDelay = (d[0] << 4) | (d[1] >> 4);
            facts.Padding = ((d[1] & 15) << 8) | d[2];
        }
        return;
    }
    at = 4 + 32;
    if (at + 18 <= available && !std::memcmp(frame + at, "VBRI", 4)) {
        facts.IsVbr = true;
        facts.StreamBytes = Be32(frame + at + 10);
        facts.Frames = Be32(frame + at + 14);
    }
}

} // namespace

int64_t Mp3Facts::SampleCount(int64_t fileSize) const
{
    if (Frames > 0) {
        const int64_t total = Frames * SamplesPerFrame;
        const int64_t trim = HasLameTag ? int64_t(EncoderDelay) + Padding : kDecoderDelay;
        return total > trim ? total - trim : 0;
    }
    if (BitRate <= 0 || fileSize <= FirstFrameOffset) return 0;
    return (fileSize - FirstFrameOffset) * 8 * SampleRate / BitRate;
}

std::optional<Mp3Facts> ParseMp3Start(const uint8_t* data, size_t size)
{
    size_t at = 0;
    if (size >= 10 && !std::memcmp(data, "ID3", 3)) {
        const size_t tagSize = (size_t(data[6] & 0x7F) << 21) | (size_t(data[7] & 0x7F) << 14) |
                               (size_t(data[8] & 0x7F) << 7) | size_t(data[9] & 0x7F);
        at = 10 + tagSize + ((data[5] & 0x10) ? 10 : 0);
    }
    // Accept a header only when the next frame starts with a matching header too, so stray
    // sync bytes in front of the audio are skipped.
    for (; at + 4 <= size; ++at) {
        if (data[at] != 0xFF) continue;
        const auto header = DecodeHeader(Be32(data + at));
        if (!header || header->layer != 3 || header->frameBytes < 24) continue;
        const size_t next = at + size_t(header->frameBytes);
        if (next + 4 <= size) {
            const auto following = DecodeHeader(Be32(data + next));
            if (!following || following->sampleRate != header->sampleRate ||
                following->layer != header->layer)
                continue;
        }
        Mp3Facts facts;
        facts.SampleRate = header->sampleRate;
        facts.Channels = header->channels;
        facts.SamplesPerFrame = header->samplesPerFrame;
        facts.BitRate = header->bitRate;
        facts.FirstFrameOffset = int64_t(at);
        ParseVbrHeader(data + at, size - at, *header, facts);
        return facts;
    }
    return std::nullopt;
}

} // namespace audio::codec
