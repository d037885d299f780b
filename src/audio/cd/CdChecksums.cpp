#include "audio/cd/CdChecksums.h"

#include "audio/cd/CdDisc.h"

#include <array>

namespace audio::cd {

namespace {

// The reflected CRC-32 of zlib and PNG (polynomial 0xEDB88320).
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

TrackChecksums::TrackChecksums(int64_t totalFrames, bool firstTrack, bool lastTrack)
    : from_(firstTrack ? 5 * kFramesPerSector : 1),
      to_(lastTrack ? totalFrames - 5 * kFramesPerSector : totalFrames)
{
}

void TrackChecksums::Add(const int16_t* samples, size_t frames)
{
    const auto& table = CrcTable();
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    for (size_t i = 0; i < frames * 4; ++i)
        crc_ = table[(crc_ ^ bytes[i]) & 0xFF] ^ (crc_ >> 8);
    for (size_t f = 0; f < frames; ++f, ++position_) {
        if (position_ < from_ || position_ > to_) continue;
        const uint32_t word =
            uint32_t(uint16_t(samples[2 * f])) | (uint32_t(uint16_t(samples[2 * f + 1])) << 16);
        const uint64_t product = uint64_t(word) * uint64_t(position_);
        v1_ += uint32_t(product);
        v2_ += uint32_t(product) + uint32_t(product >> 32);
    }
}

} // namespace audio::cd
