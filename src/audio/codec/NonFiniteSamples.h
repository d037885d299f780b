#pragma once
// Header only: the conversion component links no library of the program but uses it too.

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
}

#include <cmath>
#include <cstddef>

namespace audio::codec {

// A float file may hold NaN or infinite samples, which encoders refuse or abort on (LAME asserts):
// NaN becomes silence and an infinity the full scale of its sign. Returns how many were mended.
template <typename T> size_t MendNonFinite(T* samples, size_t count)
{
    size_t mended = 0;
    for (size_t i = 0; i < count; ++i) {
        if (std::isfinite(samples[i])) continue;
        samples[i] = std::isnan(samples[i]) ? T(0) : samples[i] > 0 ? T(1) : T(-1);
        ++mended;
    }
    return mended;
}

template <typename T> bool AllFinite(const AVFrame& frame, int planes, size_t perPlane)
{
    for (int p = 0; p < planes; ++p) {
        const auto* samples = reinterpret_cast<const T*>(frame.extended_data[p]);
        for (size_t i = 0; i < perPlane; ++i)
            if (!std::isfinite(samples[i])) return false;
    }
    return true;
}

template <typename T> size_t MendPlanes(AVFrame& frame, int planes, size_t perPlane)
{
    if (AllFinite<T>(frame, planes, perPlane)) return 0;
    // Decoders may hand out frames that share their buffer; only a private copy is changed.
    if (av_frame_make_writable(&frame) < 0) return 0;
    size_t mended = 0;
    for (int p = 0; p < planes; ++p)
        mended += MendNonFinite(reinterpret_cast<T*>(frame.extended_data[p]), perPlane);
    return mended;
}

// Mends a decoded frame of float or double samples in place; other formats hold no such values.
// The first frame mended of a file is noted in the codec log (shown with --verbose).
inline size_t MendNonFiniteFrame(AVFrame& frame, bool* noted, const char* fileName)
{
    const auto format = AVSampleFormat(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    const int planes = planar ? channels : 1;
    const size_t perPlane = size_t(frame.nb_samples) * size_t(planar ? 1 : channels);
    size_t mended = 0;
    if (format == AV_SAMPLE_FMT_FLT || format == AV_SAMPLE_FMT_FLTP)
        mended = MendPlanes<float>(frame, planes, perPlane);
    else if (format == AV_SAMPLE_FMT_DBL || format == AV_SAMPLE_FMT_DBLP)
        mended = MendPlanes<double>(frame, planes, perPlane);
    if (mended > 0 && !*noted) {
        *noted = true;
        av_log(nullptr, AV_LOG_VERBOSE,
               "%s: NaN or infinite samples are read as silence or full scale\n", fileName);
    }
    return mended;
}

} // namespace audio::codec
