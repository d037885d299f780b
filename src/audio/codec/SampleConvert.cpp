#include "audio/codec/SampleConvert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace audio::codec {

#if defined(__SSE2__)
namespace {

// Four samples by the rule of FloatToInt16: maxps answers its second operand, the lower bound,
// for NaN, and the conversion rounds to nearest even as the rounding addition does.
inline __m128i ConvertFour(__m128 samples)
{
    const __m128 scaled = _mm_mul_ps(samples, _mm_set1_ps(32768.0f));
    const __m128 clipped =
        _mm_min_ps(_mm_max_ps(scaled, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f));
    return _mm_cvtps_epi32(clipped);
}

inline __m128i ConvertEight(const float* samples)
{
    return _mm_packs_epi32(ConvertFour(_mm_loadu_ps(samples)),
                           ConvertFour(_mm_loadu_ps(samples + 4)));
}

} // namespace
#endif

void ConvertFloatsToInt16(const float* in, size_t count, int16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), ConvertEight(in + i));
#endif
    for (; i < count; ++i)
        out[i] = FloatToInt16(in[i]);
}

void InterleavePlanesToInt16(const float* const* planes, int channels, size_t first, size_t frames,
                             int16_t* out)
{
    if (channels == 1) {
        ConvertFloatsToInt16(planes[0] + first, frames, out);
        return;
    }
    size_t i = 0;
#if defined(__SSE2__)
    if (channels == 2) {
        const float* left = planes[0] + first;
        const float* right = planes[1] + first;
        for (; i + 8 <= frames; i += 8) {
            const __m128i l = ConvertEight(left + i);
            const __m128i r = ConvertEight(right + i);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi16(l, r));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 8), _mm_unpackhi_epi16(l, r));
        }
    }
#endif
    for (; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * size_t(channels) + size_t(c)] = FloatToInt16(planes[c][first + i]);
}

} // namespace audio::codec
