#include "SheetFuzzEntry.h"

#include "audio/cd/ImageReader.h"
#include "audio/cd/SheetReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Bounds the reading per layout: the reader's work, not the disc's length, is under test.
constexpr int kReadsPerLayout = 8;
constexpr int kSectorsPerRead = 4;

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

// The folder the sheets are read in, made once: files for FILE lines to find.
const QString& Folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        const QByteArray sectors(30 * 2352, '\x11');
        Write(dir.filePath("a.bin"), sectors);
        QDir(dir.path()).mkpath("sub");
        Write(dir.filePath("sub/c.raw"), sectors.left(7 * 2352 + 100));
        // A 44.1 kHz stereo 16-bit WAV header for 4096 bytes of samples.
        const QByteArray wav("RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00"
                             "\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00"
                             "data\x00\x10\x00\x00",
                             44);
        Write(dir.filePath("b.wav"), wav + QByteArray(4096, '\x22'));
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

void ReadSome(const audio::cd::DiscLayout& layout)
{
    audio::cd::ImageReader reader(layout);
    std::vector<int16_t> buffer(size_t(kSectorsPerRead) * 1176);
    for (int i = 0; i < kReadsPerLayout; ++i) {
        const int first =
            layout.Sectors > 0 ? int((int64_t(layout.Sectors) * i) / kReadsPerLayout) : 0;
        if (!reader.Read(first, kSectorsPerRead, buffer.data())) break;
    }
}

} // namespace

void FuzzSheetInput(const uint8_t* data, size_t size)
{
    av_log_set_level(AV_LOG_QUIET);
    const QByteArray sheet(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"sheet.cue", "sheet.toc"}) {
        const audio::cd::SheetResult result =
            audio::cd::ParseSheet(sheet, QDir(Folder()).filePath(QLatin1String(name)));
        if (result.Layout) ReadSome(*result.Layout);
    }
}
