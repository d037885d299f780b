#include "audio/codec/WavData.h"

#include <algorithm>
#include <cstring>

namespace audio::codec {

namespace {

// A WAV of ours or any tool's holds a handful of chunks ahead of its samples.
constexpr int kMaxChunks = 256;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(Get16(p)) | (uint32_t(Get16(p + 2)) << 16);
}

} // namespace

std::optional<WavData> FindWavPcm16(const ReadAt& read, int64_t fileBytes)
{
    uint8_t riff[12];
    if (read(0, riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    bool format = false;
    WavData data;
    int64_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= fileBytes; ++chunk) {
        uint8_t head[8];
        if (read(at, head, 8) != 8) return std::nullopt;
        const int64_t size = Get32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[26] = {};
            const int64_t got = read(at + 8, fmt, std::min<int64_t>(size, sizeof fmt));
            if (size < 16 || got < 16) return std::nullopt;
            uint16_t tag = Get16(fmt);
            // The extensible form names its sample format in the first bytes of a GUID.
            if (tag == kFormatExtensible && size >= 26 && got >= 26) tag = Get16(fmt + 24);
            if (tag != kFormatPcm || Get16(fmt + 14) != 16) return std::nullopt;
            data.Channels = Get16(fmt + 2);
            data.SampleRate = int(Get32(fmt + 4));
            // The block must be the frame of packed 16-bit samples, else bytes are no frames.
            if (data.Channels <= 0 || data.SampleRate <= 0 || Get16(fmt + 12) != 2 * data.Channels)
                return std::nullopt;
            format = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!format) return std::nullopt;
            data.Offset = at + 8;
            data.Bytes = std::min(size, fileBytes - data.Offset);
            data.Frames = data.Bytes / (2 * data.Channels);
            return data;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace audio::codec
