#include "audio/cd/CdChecksums.h"

#include "audio/cd/CdDisc.h"

#include <algorithm>
#include <immintrin.h>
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

namespace {

// The AccurateRip sums of frames whose multipliers run from `multiplier` up: v1 adds the low
// halves of the 64-bit products word * multiplier, v2 their low and high halves.
void SumPlain(const int16_t* samples, size_t frames, uint32_t multiplier, uint32_t& v1,
              uint32_t& v2)
{
    for (size_t f = 0; f < frames; ++f) {
        const uint32_t word =
            uint32_t(uint16_t(samples[2 * f])) | (uint32_t(uint16_t(samples[2 * f + 1])) << 16);
        const uint64_t product = uint64_t(word) * (multiplier + f);
        v1 += uint32_t(product);
        v2 += uint32_t(product) + uint32_t(product >> 32);
    }
}

// The same, eight frames at a time: a frame's two samples are its little-endian 32-bit word.
__attribute__((target("avx2"))) void SumAvx2(const int16_t* samples, size_t frames,
                                             uint32_t multiplier, uint32_t& v1, uint32_t& v2)
{
    const __m256i lowMask = _mm256_set1_epi64x(0xFFFFFFFF);
    const __m256i step = _mm256_set1_epi64x(8);
    __m256i evenMultipliers = _mm256_setr_epi64x(multiplier, multiplier + 2, multiplier + 4,
                                                 multiplier + 6);
    __m256i oddMultipliers = _mm256_add_epi64(evenMultipliers, _mm256_set1_epi64x(1));
    __m256i lowSums = _mm256_setzero_si256(), highSums = _mm256_setzero_si256();
    size_t f = 0;
    for (; f + 8 <= frames; f += 8) {
        const __m256i words =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + 2 * f));
        const __m256i even = _mm256_mul_epu32(words, evenMultipliers);
        const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(words, 32), oddMultipliers);
        lowSums = _mm256_add_epi64(lowSums, _mm256_and_si256(even, lowMask));
        lowSums = _mm256_add_epi64(lowSums, _mm256_and_si256(odd, lowMask));
        highSums = _mm256_add_epi64(highSums, _mm256_srli_epi64(even, 32));
        highSums = _mm256_add_epi64(highSums, _mm256_srli_epi64(odd, 32));
        evenMultipliers = _mm256_add_epi64(evenMultipliers, step);
        oddMultipliers = _mm256_add_epi64(oddMultipliers, step);
    }
    alignas(32) uint64_t low[4], high[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(low), lowSums);
    _mm256_store_si256(reinterpret_cast<__m256i*>(high), highSums);
    const uint32_t lowTotal = uint32_t(low[0] + low[1] + low[2] + low[3]);
    v1 += lowTotal;
    v2 += lowTotal + uint32_t(high[0] + high[1] + high[2] + high[3]);
    SumPlain(samples + 2 * f, frames - f, multiplier + uint32_t(f), v1, v2);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");

} // namespace

void TrackChecksums::AddAccurateRip(const int16_t* samples, size_t frames)
{
    // Only the frames whose multiplier lies in [from_, to_] count. A track's multipliers fit 32
    // bits: a CD holds fewer than 2^32 frames.
    const int64_t first = std::max<int64_t>(position_, from_);
    const int64_t last = std::min<int64_t>(position_ + int64_t(frames) - 1, to_);
    if (first <= last) {
        const int16_t* from = samples + 2 * (first - position_);
        const auto count = size_t(last - first + 1);
        if (kHasAvx2)
            SumAvx2(from, count, uint32_t(first), v1_, v2_);
        else
            SumPlain(from, count, uint32_t(first), v1_, v2_);
    }
    position_ += int64_t(frames);
}

} // namespace audio::cd
