// The FFmpeg functions the audio layer calls, for a program that loads FFmpeg when it first needs
// it rather than at start. Linking FFmpeg brings in some 150 libraries (its codecs, filters and
// network protocols), which cost the `vireo` command most of its start-up time and memory, while
// a rip to WAV or a burn of WAVs never calls FFmpeg at all. Each function here opens the FFmpeg
// library it belongs to on its first call (once per process, safe from any thread) and forwards
// to the real one; the signatures are checked against FFmpeg's headers by the compiler. A call to
// a function missing here fails the program's link, not its run.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {

#define VIREO_SONAME(name, major) "lib" name ".so." AV_STRINGIFY(major)

enum class Library
{
    AvUtil,
    AvCodec,
    AvFormat,
    AvFilter,
    SwResample,
};
constexpr size_t kLibraries = 5;

const char* SoName(Library library)
{
    switch (library) {
    case Library::AvUtil:
        return VIREO_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
    case Library::AvCodec:
        return VIREO_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
    case Library::AvFormat:
        return VIREO_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
    case Library::AvFilter:
        return VIREO_SONAME("avfilter", LIBAVFILTER_VERSION_MAJOR);
    case Library::SwResample:
        return VIREO_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    }
    return "";
}

// The log choices made before libavutil is loaded, applied when it is: the program sets them at
// start, and they must not be what loads it.
std::mutex logMutex;
int logLevel = AV_LOG_INFO;
void (*logCallback)(void*, int, const char*, va_list) = nullptr;
std::atomic_bool avUtilLoaded{false};

void* Load(Library library)
{
    void* handle = dlopen(SoName(library), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // As the dynamic loader would have failed at start with FFmpeg linked.
        std::fprintf(stderr, "%s: cannot load %s: %s\n", program_invocation_short_name,
                     SoName(library), dlerror());
        std::_Exit(127);
    }
    return handle;
}

void* Resolve(void* handle, const char* name)
{
    void* function = dlsym(handle, name);
    if (!function) {
        std::fprintf(stderr, "%s: FFmpeg lacks %s: %s\n", program_invocation_short_name, name,
                     dlerror());
        std::_Exit(127);
    }
    return function;
}

void* AvUtilHandle()
{
    static void* const handle = [] {
        void* loaded = Load(Library::AvUtil);
        const std::lock_guard lock(logMutex);
        reinterpret_cast<void (*)(int)>(Resolve(loaded, "av_log_set_level"))(logLevel);
        if (logCallback)
            reinterpret_cast<void (*)(void (*)(void*, int, const char*, va_list))>(
                Resolve(loaded, "av_log_set_callback"))(logCallback);
        avUtilLoaded.store(true);
        return loaded;
    }();
    return handle;
}

void* Handle(Library library)
{
    if (library == Library::AvUtil) return AvUtilHandle();
    static std::array<std::once_flag, kLibraries> loaded;
    static std::array<void*, kLibraries> handles{};
    const auto index = size_t(library);
    // Every other FFmpeg library calls libavutil, whose log choices must be in place first.
    std::call_once(loaded[index], [&] { handles[index] = (AvUtilHandle(), Load(library)); });
    return handles[index];
}

template <typename Function> Function* Real(Library library, const char* name)
{
    return reinterpret_cast<Function*>(Resolve(Handle(library), name));
}

} // namespace

// One forwarding definition: the library, the result, the name, the parameters and the arguments.
#define VIREO_ON_DEMAND(library, result, name, parameters, arguments)                              \
    extern "C" result name parameters                                                              \
    {                                                                                              \
        static auto* const real = Real<result parameters>(Library::library, #name);                \
        return real arguments;                                                                     \
    }

// libavutil
VIREO_ON_DEMAND(AvUtil, int, av_channel_layout_check, (const AVChannelLayout* l), (l))
VIREO_ON_DEMAND(AvUtil, int, av_channel_layout_compare,
                (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))
VIREO_ON_DEMAND(AvUtil, int, av_channel_layout_copy,
                (AVChannelLayout * d, const AVChannelLayout* s), (d, s))
VIREO_ON_DEMAND(AvUtil, void, av_channel_layout_default, (AVChannelLayout * l, int n), (l, n))
VIREO_ON_DEMAND(AvUtil, int, av_channel_layout_describe,
                (const AVChannelLayout* l, char* buf, size_t size), (l, buf, size))
VIREO_ON_DEMAND(AvUtil, void, av_channel_layout_uninit, (AVChannelLayout * l), (l))
VIREO_ON_DEMAND(AvUtil, AVFrame*, av_frame_alloc, (void), ())
VIREO_ON_DEMAND(AvUtil, void, av_frame_free, (AVFrame * *f), (f))
VIREO_ON_DEMAND(AvUtil, int, av_frame_get_buffer, (AVFrame * f, int align), (f, align))
VIREO_ON_DEMAND(AvUtil, int, av_frame_make_writable, (AVFrame * f), (f))
VIREO_ON_DEMAND(AvUtil, void, av_frame_unref, (AVFrame * f), (f))
VIREO_ON_DEMAND(AvUtil, int, av_get_bytes_per_sample, (enum AVSampleFormat f), (f))
VIREO_ON_DEMAND(AvUtil, enum AVSampleFormat, av_get_packed_sample_fmt, (enum AVSampleFormat f), (f))
VIREO_ON_DEMAND(AvUtil, int, av_sample_fmt_is_planar, (enum AVSampleFormat f), (f))
VIREO_ON_DEMAND(AvUtil, int, av_opt_set_sample_fmt,
                (void* obj, const char* name, enum AVSampleFormat f, int flags),
                (obj, name, f, flags))
VIREO_ON_DEMAND(AvUtil, int64_t, av_rescale_q, (int64_t a, AVRational b, AVRational c), (a, b, c))
VIREO_ON_DEMAND(AvUtil, char*, av_strdup, (const char* s), (s))
VIREO_ON_DEMAND(AvUtil, int, av_strerror, (int error, char* buf, size_t size), (error, buf, size))
VIREO_ON_DEMAND(AvUtil, void, av_vlog, (void* context, int level, const char* format, va_list list),
                (context, level, format, list))
VIREO_ON_DEMAND(AvUtil, int, av_log_format_line2,
                (void* context, int level, const char* format, va_list list, char* line, int size,
                 int* prefix),
                (context, level, format, list, line, size, prefix))

extern "C" void av_log(void* context, int level, const char* format, ...)
{
    va_list list;
    va_start(list, format);
    av_vlog(context, level, format, list);
    va_end(list);
}

extern "C" int av_log_get_level(void)
{
    if (avUtilLoaded.load()) {
        static auto* const real = Real<int(void)>(Library::AvUtil, "av_log_get_level");
        return real();
    }
    const std::lock_guard lock(logMutex);
    return logLevel;
}

extern "C" void av_log_set_level(int level)
{
    const std::lock_guard lock(logMutex);
    logLevel = level;
    if (avUtilLoaded.load()) Real<void(int)>(Library::AvUtil, "av_log_set_level")(level);
}

extern "C" void av_log_set_callback(void (*callback)(void*, int, const char*, va_list))
{
    const std::lock_guard lock(logMutex);
    logCallback = callback;
    if (avUtilLoaded.load())
        Real<void(void (*)(void*, int, const char*, va_list))>(Library::AvUtil,
                                                               "av_log_set_callback")(callback);
}

// libavcodec
VIREO_ON_DEMAND(AvCodec, int, av_get_bits_per_sample, (enum AVCodecID id), (id))
VIREO_ON_DEMAND(AvCodec, int, av_get_exact_bits_per_sample, (enum AVCodecID id), (id))
VIREO_ON_DEMAND(AvCodec, AVPacket*, av_packet_alloc, (void), ())
VIREO_ON_DEMAND(AvCodec, void, av_packet_free, (AVPacket * *p), (p))
VIREO_ON_DEMAND(AvCodec, void, av_packet_rescale_ts, (AVPacket * p, AVRational a, AVRational b),
                (p, a, b))
VIREO_ON_DEMAND(AvCodec, void, av_packet_unref, (AVPacket * p), (p))
VIREO_ON_DEMAND(AvCodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* c), (c))
VIREO_ON_DEMAND(AvCodec, const AVCodecDescriptor*, avcodec_descriptor_get, (enum AVCodecID id),
                (id))
VIREO_ON_DEMAND(AvCodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
VIREO_ON_DEMAND(AvCodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
VIREO_ON_DEMAND(AvCodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
VIREO_ON_DEMAND(AvCodec, void, avcodec_flush_buffers, (AVCodecContext * c), (c))
VIREO_ON_DEMAND(AvCodec, void, avcodec_free_context, (AVCodecContext * *c), (c))
VIREO_ON_DEMAND(AvCodec, const char*, avcodec_get_name, (enum AVCodecID id), (id))
VIREO_ON_DEMAND(AvCodec, int, avcodec_open2,
                (AVCodecContext * c, const AVCodec* codec, AVDictionary** options),
                (c, codec, options))
VIREO_ON_DEMAND(AvCodec, int, avcodec_parameters_from_context,
                (AVCodecParameters * p, const AVCodecContext* c), (p, c))
VIREO_ON_DEMAND(AvCodec, int, avcodec_parameters_to_context,
                (AVCodecContext * c, const AVCodecParameters* p), (c, p))
VIREO_ON_DEMAND(AvCodec, int, avcodec_receive_frame, (AVCodecContext * c, AVFrame* f), (c, f))
VIREO_ON_DEMAND(AvCodec, int, avcodec_receive_packet, (AVCodecContext * c, AVPacket* p), (c, p))
VIREO_ON_DEMAND(AvCodec, int, avcodec_send_frame, (AVCodecContext * c, const AVFrame* f), (c, f))
VIREO_ON_DEMAND(AvCodec, int, avcodec_send_packet, (AVCodecContext * c, const AVPacket* p), (c, p))

// libavformat
VIREO_ON_DEMAND(AvFormat, int, av_read_frame, (AVFormatContext * s, AVPacket* p), (s, p))
VIREO_ON_DEMAND(AvFormat, int, av_seek_frame,
                (AVFormatContext * s, int stream, int64_t timestamp, int flags),
                (s, stream, timestamp, flags))
VIREO_ON_DEMAND(AvFormat, int, av_write_frame, (AVFormatContext * s, AVPacket* p), (s, p))
VIREO_ON_DEMAND(AvFormat, int, av_write_trailer, (AVFormatContext * s), (s))
VIREO_ON_DEMAND(AvFormat, int, avformat_alloc_output_context2,
                (AVFormatContext * *s, const AVOutputFormat* format, const char* name,
                 const char* file),
                (s, format, name, file))
VIREO_ON_DEMAND(AvFormat, void, avformat_close_input, (AVFormatContext * *s), (s))
VIREO_ON_DEMAND(AvFormat, int, avformat_find_stream_info,
                (AVFormatContext * s, AVDictionary** options), (s, options))
VIREO_ON_DEMAND(AvFormat, void, avformat_free_context, (AVFormatContext * s), (s))
VIREO_ON_DEMAND(AvFormat, AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c),
                (s, c))
VIREO_ON_DEMAND(AvFormat, int, avformat_open_input,
                (AVFormatContext * *s, const char* url, const AVInputFormat* format,
                 AVDictionary** options),
                (s, url, format, options))
VIREO_ON_DEMAND(AvFormat, int, avformat_write_header, (AVFormatContext * s, AVDictionary** options),
                (s, options))
VIREO_ON_DEMAND(AvFormat, int, avio_closep, (AVIOContext * *s), (s))
VIREO_ON_DEMAND(AvFormat, int, avio_open, (AVIOContext * *s, const char* url, int flags),
                (s, url, flags))
VIREO_ON_DEMAND(AvFormat, int64_t, avio_size, (AVIOContext * s), (s))

// libavfilter
VIREO_ON_DEMAND(AvFilter, int, av_buffersink_get_frame, (AVFilterContext * c, AVFrame* f), (c, f))
VIREO_ON_DEMAND(AvFilter, int, av_buffersrc_add_frame_flags,
                (AVFilterContext * c, AVFrame* f, int flags), (c, f, flags))
VIREO_ON_DEMAND(AvFilter, const AVFilter*, avfilter_get_by_name, (const char* name), (name))
VIREO_ON_DEMAND(AvFilter, AVFilterGraph*, avfilter_graph_alloc, (void), ())
VIREO_ON_DEMAND(AvFilter, int, avfilter_graph_config, (AVFilterGraph * g, void* log), (g, log))
VIREO_ON_DEMAND(AvFilter, int, avfilter_graph_create_filter,
                (AVFilterContext * *c, const AVFilter* f, const char* name, const char* args,
                 void* opaque, AVFilterGraph* g),
                (c, f, name, args, opaque, g))
VIREO_ON_DEMAND(AvFilter, void, avfilter_graph_free, (AVFilterGraph * *g), (g))
VIREO_ON_DEMAND(AvFilter, int, avfilter_graph_parse_ptr,
                (AVFilterGraph * g, const char* filters, AVFilterInOut** inputs,
                 AVFilterInOut** outputs, void* log),
                (g, filters, inputs, outputs, log))
VIREO_ON_DEMAND(AvFilter, AVFilterInOut*, avfilter_inout_alloc, (void), ())
VIREO_ON_DEMAND(AvFilter, void, avfilter_inout_free, (AVFilterInOut * *i), (i))

// libswresample
VIREO_ON_DEMAND(SwResample, int, swr_alloc_set_opts2,
                (struct SwrContext * *s, AVChannelLayout* outLayout, enum AVSampleFormat outFormat,
                 int outRate, AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate,
                 int logOffset, void* log),
                (s, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, log))
VIREO_ON_DEMAND(SwResample, int, swr_build_matrix2,
                (const AVChannelLayout* in, const AVChannelLayout* out, double center,
                 double surround, double lfe, double maximum, double rematrix, double* matrix,
                 ptrdiff_t stride, enum AVMatrixEncoding encoding, void* log),
                (in, out, center, surround, lfe, maximum, rematrix, matrix, stride, encoding, log))
VIREO_ON_DEMAND(SwResample, int, swr_convert,
                (struct SwrContext * s, uint8_t** out, int outCount, const uint8_t** in,
                 int inCount),
                (s, out, outCount, in, inCount))
VIREO_ON_DEMAND(SwResample, void, swr_free, (struct SwrContext * *s), (s))
VIREO_ON_DEMAND(SwResample, int, swr_get_out_samples, (struct SwrContext * s, int n), (s, n))
VIREO_ON_DEMAND(SwResample, int, swr_init, (struct SwrContext * s), (s))
VIREO_ON_DEMAND(SwResample, int, swr_set_matrix,
                (struct SwrContext * s, const double* matrix, int stride), (s, matrix, stride))
