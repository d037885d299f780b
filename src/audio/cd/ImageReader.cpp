#include "audio/cd/ImageReader.h"

#include "audio/AudioFile2.h"
#include "audio/cd/CdDisc.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace audio::cd {

struct ImageReader::Source
{
    QFile raw;
    TAudioFile2 decoded;
    int64_t nextFrame = -1; // where the decoder stands
    std::vector<int16_t> buffer;
};

ImageReader::ImageReader(DiscLayout layout) : layout_(std::move(layout))
{
    sources_.resize(layout_.Files.size());
}

ImageReader::~ImageReader() = default;

ImageReader::Source* ImageReader::SourceOf(int file)
{
    std::unique_ptr<Source>& source = sources_[size_t(file)];
    if (source) return source.get();
    const LayoutFile& f = layout_.Files[size_t(file)];
    // The file may have been replaced since the sheet was read; a FIFO is never opened.
    if (!QFileInfo(f.Path).isFile()) {
        error_ = QStringLiteral("%1 is not a regular file").arg(f.Path);
        return nullptr;
    }
    auto made = std::make_unique<Source>();
    if (f.Kind == FileKind::Decoded) {
        made->decoded.OpenFile(f.Path);
        if (made->decoded.ErrorCode() != TAudioFile2::kNoError) {
            error_ = QStringLiteral("%1: %2").arg(f.Path, made->decoded.ErrorText());
            return nullptr;
        }
        made->nextFrame = 0;
    } else {
        made->raw.setFileName(f.Path);
        // Sectors are read in blocks straight into the caller's buffer, past Qt's own.
        if (!made->raw.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            error_ = QStringLiteral("%1: %2").arg(f.Path, made->raw.errorString());
            return nullptr;
        }
    }
    source = std::move(made);
    return source.get();
}

bool ImageReader::ReadPiece(const LayoutPiece& piece, int sector, int count, int16_t* out)
{
    const size_t samples = size_t(count) * kSectorBytes / 2;
    if (piece.File < 0) {
        std::fill_n(out, samples, int16_t(0));
        return true;
    }
    Source* source = SourceOf(piece.File);
    if (!source) return false;
    const LayoutFile& file = layout_.Files[size_t(piece.File)];
    const int64_t offset =
        piece.ByteOffset + int64_t(sector - piece.FirstSector) * piece.SectorBytes;
    if (file.Kind == FileKind::Decoded) {
        std::fill_n(out, samples, int16_t(0));
        const int64_t frame = offset / 4;
        if (frame != source->nextFrame) {
            source->decoded.Seek(frame);
            source->nextFrame = frame;
        }
        int64_t want = int64_t(count) * kFramesPerSector;
        int16_t* to = out;
        while (want > 0) {
            const qint64 got = source->decoded.ReadSamples16(want, source->buffer);
            if (got <= 0) break; // the last sector of the file, filled up with silence
            std::copy_n(source->buffer.begin(), size_t(got) * 2, to);
            to += got * 2;
            want -= got;
            source->nextFrame += got;
        }
        return true;
    }
    if (!source->raw.seek(offset)) {
        error_ = QStringLiteral("%1: %2").arg(file.Path, source->raw.errorString());
        return false;
    }
    auto* bytes = reinterpret_cast<char*>(out);
    const qint64 size = qint64(samples) * 2;
    if (piece.SectorBytes == kSectorBytes) {
        // Audio sectors lie back to back: one read, silence past the file's end.
        qint64 done = 0;
        for (qint64 got = 1; done < size && got > 0; done += got) {
            got = source->raw.read(bytes + done, size - done);
            if (got < 0) {
                error_ = QStringLiteral("%1: %2").arg(file.Path, source->raw.errorString());
                return false;
            }
        }
        std::fill(bytes + done, bytes + size, char(0));
    } else {
        std::fill(bytes, bytes + size, char(0));
        for (int s = 0; s < count; ++s) {
            // A data sector shorter than 2352 bytes is read into the front of its sector.
            const int take = std::min(piece.SectorBytes, kSectorBytes);
            const qint64 got = source->raw.read(bytes + ptrdiff_t(s) * kSectorBytes, take);
            if (got < 0) {
                error_ = QStringLiteral("%1: %2").arg(file.Path, source->raw.errorString());
                return false;
            }
            if (piece.SectorBytes > take) source->raw.skip(piece.SectorBytes - take);
            if (got < take) break;
        }
    }
    if (file.Kind == FileKind::Motorola)
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t(uint16_t(uint16_t(out[i]) << 8 | uint16_t(out[i]) >> 8));
    return true;
}

bool ImageReader::Read(int first, int count, int16_t* out)
{
    const auto after = std::upper_bound(
        layout_.Pieces.begin(), layout_.Pieces.end(), first,
        [](int sector, const LayoutPiece& piece) { return sector < piece.FirstSector; });
    auto piece = after == layout_.Pieces.begin() ? after : after - 1;
    int sector = first;
    int16_t* to = out;
    while (count > 0) {
        if (piece == layout_.Pieces.end() || sector < piece->FirstSector ||
            sector >= piece->FirstSector + piece->Sectors) {
            // Outside every piece (past the disc's end): silence.
            std::fill_n(to, size_t(count) * kSectorBytes / 2, int16_t(0));
            return true;
        }
        const int n = std::min(count, piece->FirstSector + piece->Sectors - sector);
        if (!ReadPiece(*piece, sector, n, to)) return false;
        sector += n;
        count -= n;
        to += ptrdiff_t(n) * kSectorBytes / 2;
        ++piece;
    }
    return true;
}

} // namespace audio::cd
