#include "AudioFuzzEntry.h"

#include "audio/AudioFile2.h"
#include "audio/AudioInformation2.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <algorithm>

extern "C" {
#include <libavutil/log.h>
}

namespace {
// Bounds the work per input: a damaged file must not keep the reader busy for long.
constexpr int kMaxReads = 256;
constexpr qint64 kReadFrames = 4096;
} // namespace

void FuzzAudioInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
    // An in-memory file, so the reader opens it by name like any other.
    const int fd = memfd_create("audio-fuzz-input", MFD_CLOEXEC);
    if (fd < 0) return;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    audio::TAudioInformation2 information;
    information.OpenFile(path);
    (void)information.Description();

    audio::TAudioFile2 reader;
    reader.OpenFile(path, 0, 1);
    if (reader.ErrorCode() == 0) {
        qint64 frames = 0;
        for (int i = 0; i < kMaxReads; ++i) {
            const audio::SampleArray samples = reader.ReadSamples(kReadFrames);
            if (samples.IsEmpty()) break;
            frames += qint64(samples.FrameCount());
        }
        const qint64 count = std::max<qint64>(reader.SampleCount(), 1);
        for (const qint64 target : {count / 2, qint64(0), count + 10, frames / 3, count - 1}) {
            reader.Seek(target, 3);
            reader.ReadSamples(kReadFrames);
        }
        reader.ReadSamples(kReadFrames);
    }
    reader.CloseFile();
    reader.CloseFile();
    close(fd);
}
