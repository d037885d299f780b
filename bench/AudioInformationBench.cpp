// Lists files through TAudioInformation2 and through avformat_open_input +
// avformat_find_stream_info, and compares the time and the durations.
// Usage: audio-information-bench FILE...
#include "audio/AudioInformation2.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <QFileInfo>
#include <QMap>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Duration in ms as FFmpeg's stream information gives it.
qint64 StreamInfoDuration(const char* path)
{
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path, nullptr, nullptr) < 0) return 0;
    qint64 ms = 0;
    if (avformat_find_stream_info(input, nullptr) >= 0 && input->duration != AV_NOPTS_VALUE)
        ms = input->duration / 1000;
    avformat_close_input(&input);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    std::vector<const char*> files(argv + 1, argv + argc);
    if (files.empty()) {
        std::fprintf(stderr, "usage: audio-information-bench FILE...\n");
        return 2;
    }
    std::vector<qint64> ours(files.size()), theirs(files.size());
    // Two rounds each, alternating, so neither side profits from a warmer cache.
    double oursSeconds = 0, theirsSeconds = 0;
    for (int round = 0; round < 2; ++round) {
        auto start = Clock::now();
        audio::TAudioInformation2 information;
        for (size_t i = 0; i < files.size(); ++i) {
            information.OpenFile(QString::fromLocal8Bit(files[i]));
            ours[i] = information.Duration();
        }
        oursSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (size_t i = 0; i < files.size(); ++i)
            theirs[i] = StreamInfoDuration(files[i]);
        theirsSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    struct Tally
    {
        int files = 0, equal = 0;
        qint64 maxDifference = 0;
    };
    QMap<QString, Tally> byFormat;
    for (size_t i = 0; i < files.size(); ++i) {
        Tally& t = byFormat[QFileInfo(QString::fromLocal8Bit(files[i])).suffix().toLower()];
        ++t.files;
        const qint64 difference = std::llabs(ours[i] - theirs[i]);
        t.equal += difference <= 1;
        t.maxDifference = std::max(t.maxDifference, difference);
    }
    std::printf("%zu files: TAudioInformation2 %.3f s, avformat_find_stream_info %.3f s, "
                "speed-up %.1fx (goal >= 5)\n",
                files.size(), oursSeconds, theirsSeconds, theirsSeconds / oursSeconds);
    for (auto it = byFormat.begin(); it != byFormat.end(); ++it)
        std::printf(
            "  %-5s %4d files, %4d durations equal within 1 ms, largest difference %lld ms\n",
            qPrintable(it.key()), it->files, it->equal, static_cast<long long>(it->maxDifference));
    return 0;
}
