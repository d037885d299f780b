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
    __m256i evenMultipliers =
        _mm256_setr_epi64x(multiplier, multiplier + 2, multiplier + 4, multiplier + 6);
    __m256i oddMultipliers = _mm256_add_epi64(evenMultipliers, _mm256_set1_epi64x(1));
    __m256i lowSums = _mm256_setzero_si256(), highSums = _mm256_setzero_si256();
    size_t f = 0;
    for (; f + 8 <= frames; f += 8) {
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + 2 * f));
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

// The CRC-32 of `length` bytes (a multiple of 16, at least 64) by carry-less multiplication,
// folding four 128-bit lanes at a time, then Barrett's reduction; `crc` and the result are the
// register's bare value, not complemented. The constants are those of Intel's "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ" for the reflected polynomial 0xEDB88320.
#define VIREO_CLMUL __attribute__((target("pclmul,sse4.1")))

VIREO_CLMUL __m128i Load(const unsigned char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One lane moved 128 or 512 bits on (by the constants' distance) and added to the next data.
VIREO_CLMUL __m128i Fold(__m128i value, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(value, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(value, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

VIREO_CLMUL uint32_t FoldCrc32(const unsigned char* data, size_t length, uint32_t crc)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

    __m128i x1 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = Load(data + 16), x3 = Load(data + 32), x4 = Load(data + 48);
    data += 64;
    length -= 64;
    for (; length >= 64; data += 64, length -= 64) {
        x1 = Fold(x1, k1k2, Load(data));
        x2 = Fold(x2, k1k2, Load(data + 16));
        x3 = Fold(x3, k1k2, Load(data + 32));
        x4 = Fold(x4, k1k2, Load(data + 48));
    }
    x1 = Fold(Fold(Fold(x1, k3k4, x2), k3k4, x3), k3k4, x4);
    for (; length >= 16; data += 16, length -= 16)
        x1 = Fold(x1, k3k4, Load(data));

    // 128 bits to 64, then to 32.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00),
                       _mm_srli_si128(x1, 4));
    __m128i x2b = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x2b, low32), poly, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, x2b), 1));
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
const bool kHasClmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");

// zlib's CRC-32 is the reflected one of PNG (polynomial 0xEDB88320), as rippers log it; the
// folded one takes the whole 16-byte blocks where the processor can, zlib the rest.
uint32_t UpdateCrc32(uint32_t crc, const unsigned char* data, size_t length)
{
    if (kHasClmul && length >= 64) {
        const size_t blocks = length & ~size_t(15);
        crc = ~FoldCrc32(data, blocks, ~crc);
        data += blocks;
        length -= blocks;
    }
    return uint32_t(crc32_z(crc, data, length));
}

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
        crc_ = UpdateCrc32(crc_, reinterpret_cast<const unsigned char*>(samples), n * 4);
        AddAccurateRip(samples, n);
        samples += 2 * n;
        frames -= n;
    }
}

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
