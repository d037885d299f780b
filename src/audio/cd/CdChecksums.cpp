#include "audio/cd/CdChecksums.h"

#include "audio/cd/CdDisc.h"

#include <algorithm>
#include <zlib.h>

namespace audio::cd {

namespace {

// Both sums walk the block a sector at a time, so each sector is read from memory once and then
// served from the cache to the second sum.
constexpr size_t kFramesPerPass = kFramesPerSector;

} // namespace

TrackChecksums::TrackChecksums(int64_t totalFrames, bool firstTrack, bool lastTrack)
    : from_(firstTrack ? 5 * kFramesPerSector : 1),
      to_(lastTrack ? totalFrames - 5 * kFramesPerSector : totalFrames)
{
}

void TrackChecksums::Add(const int16_t* samples, size_t frames)
{
    while (frames > 0) {
        const size_t n = std::min(frames, kFramesPerPass);
        // zlib's CRC-32 is the reflected one of PNG (polynomial 0xEDB88320), as rippers log it.
        crc_ = uint32_t(crc32_z(crc_, reinterpret_cast<const Bytef*>(samples), n * 4));
        AddAccurateRip(samples, n);
        samples += 2 * n;
        frames -= n;
    }
}

void TrackChecksums::AddAccurateRip(const int16_t* samples, size_t frames)
{
    // Only the frames whose multiplier lies in [from_, to_] count; the loop runs over them alone
    // so that it has no test per frame and the compiler can widen it.
    const int64_t first = std::max<int64_t>(position_, from_);
    const int64_t last = std::min<int64_t>(position_ + int64_t(frames) - 1, to_);
    uint32_t v1 = v1_, v2 = v2_;
    for (int64_t p = first; p <= last; ++p) {
        const size_t f = size_t(p - position_);
        const uint32_t word =
            uint32_t(uint16_t(samples[2 * f])) | (uint32_t(uint16_t(samples[2 * f + 1])) << 16);
        const uint64_t product = uint64_t(word) * uint64_t(p);
        v1 += uint32_t(product);
        v2 += uint32_t(product) + uint32_t(product >> 32);
    }
    v1_ = v1;
    v2_ = v2;
    position_ += int64_t(frames);
}

} // namespace audio::cd
