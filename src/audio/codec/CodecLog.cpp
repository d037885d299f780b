#include "audio/codec/CodecLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace audio {
namespace {

// Longest piece of one FFmpeg message kept; FFmpeg's own callback keeps 1024.
constexpr int kPieceSize = 1024;

std::once_flag installed;

// FFmpeg may log from any thread, and a message can arrive in pieces: each thread gathers its
// own line and prints it with one call, so lines of two threads never mix.
void PrintLine(void* context, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level()) return;
    thread_local std::string line;
    thread_local int printPrefix = 1;
    char piece[kPieceSize];
    av_log_format_line2(context, level, format, arguments, piece, sizeof piece, &printPrefix);
    line += piece;
    size_t end;
    while ((end = line.find('\n')) != std::string::npos) {
        if (line.find_first_not_of(" \t\r") < end)
            std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, int(end),
                         line.c_str());
        line.erase(0, end + 1);
    }
}

void Install()
{
    std::call_once(installed, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&PrintLine);
    });
}

// Every program that links the audio layer routes FFmpeg's log before its first line runs.
const bool kInstalledAtStart = (Install(), true);

} // namespace

void SetCodecLog(bool verbose)
{
    Install();
    av_log_set_level(verbose ? AV_LOG_VERBOSE : AV_LOG_ERROR);
}

namespace codec {

void InstallCodecLog()
{
    Install();
}

} // namespace codec
} // namespace audio
