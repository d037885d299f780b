#include "audio/cd/LayoutBuilder.h"

#include "audio/AudioFile2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace audio::cd {

namespace {

// The two seconds before every disc's first track; a sheet that gives them as silence describes
// the usual disc, whose first track starts at sector 0.
constexpr int kStandardPregap = 150;

struct ModeSize
{
    const char* Mode;
    int Bytes;
};
// Cue modes, then cdrdao's.
constexpr ModeSize kModes[] = {
    {"AUDIO", 2352},      {"CDG", 2448},         {"MODE1/2048", 2048},  {"MODE1/2352", 2352},
    {"MODE2/2048", 2048}, {"MODE2/2324", 2324},  {"MODE2/2336", 2336},  {"MODE2/2352", 2352},
    {"CDI/2336", 2336},   {"CDI/2352", 2352},    {"MODE1", 2048},       {"MODE1_RAW", 2352},
    {"MODE2", 2336},      {"MODE2_FORM1", 2048}, {"MODE2_FORM2", 2324}, {"MODE2_FORM_MIX", 2336},
    {"MODE2_RAW", 2352},
};

QString Name(const LayoutFile& file)
{
    return QFileInfo(file.Path).fileName();
}

} // namespace

LayoutBuilder::LayoutBuilder(const QString& sheetPath)
{
    const QFileInfo info(sheetPath);
    layout_.Sheet = info.absoluteFilePath();
    folder_ = info.absolutePath();
}

int LayoutBuilder::SectorBytesOf(const QByteArray& mode)
{
    const QByteArray upper = mode.toUpper();
    for (const ModeSize& m : kModes)
        if (upper == m.Mode) return m.Bytes;
    return 0;
}

int LayoutBuilder::AddFile(const QByteArray& name, FileKind kind, int line)
{
    if (name.isEmpty()) throw SheetFault{line, QStringLiteral("FILE names no file")};
    if (name.contains('\0')) throw SheetFault{line, QStringLiteral("a file name holds a NUL byte")};
    const QString decoded = QFile::decodeName(name);
    const QString path = QDir(folder_).absoluteFilePath(decoded);
    const QFileInfo info(path);
    // A file named again (a toc names its file once per track) is the same file.
    for (size_t i = 0; i < layout_.Files.size(); ++i)
        if (layout_.Files[i].Path == info.absoluteFilePath() && layout_.Files[i].Kind == kind)
            return int(i);
    if (!info.exists())
        throw SheetFault{line, QStringLiteral("the file \"%1\" is missing").arg(decoded)};
    if (!info.isFile())
        throw SheetFault{line, QStringLiteral("\"%1\" is not a regular file").arg(decoded)};
    if (!info.isReadable())
        throw SheetFault{line, QStringLiteral("the file \"%1\" cannot be read").arg(decoded)};
    LayoutFile file;
    file.Path = info.absoluteFilePath();
    file.Kind = kind;
    file.Bytes = info.size();
    if (kind == FileKind::Decoded) {
        TAudioFile2 reader;
        reader.OpenFile(file.Path);
        if (reader.ErrorCode() != TAudioFile2::kNoError)
            throw SheetFault{line, QStringLiteral("the file \"%1\" cannot be decoded: %2")
                                       .arg(decoded, reader.ErrorText())};
        if (reader.FileSampleRate() != 44100 || reader.FileChannels() != 2)
            throw SheetFault{line, QStringLiteral("the file \"%1\" is %2 Hz with %3 channels; a "
                                                  "disc image holds 44100 Hz stereo")
                                       .arg(decoded)
                                       .arg(reader.FileSampleRate())
                                       .arg(reader.FileChannels())};
        file.Frames = reader.SampleCount();
    } else {
        file.Frames = file.Bytes / 4;
    }
    layout_.Files.push_back(file);
    return int(layout_.Files.size()) - 1;
}

int LayoutBuilder::FileSectors(int index, int sectorBytes) const
{
    const LayoutFile& file = File(index);
    const int64_t bytes = file.Kind == FileKind::Decoded ? file.Frames * 4 : file.Bytes;
    return int(std::min<int64_t>((bytes + sectorBytes - 1) / sectorBytes, kMaxDiscSectors + 1));
}

void LayoutBuilder::Grow(int sectors, int line)
{
    if (sectors > kMaxDiscSectors - cursor_)
        throw SheetFault{line, QStringLiteral("the disc would be longer than 24 hours")};
    cursor_ += sectors;
}

void LayoutBuilder::AppendSilence(int sectors, int line)
{
    if (sectors <= 0) return;
    LayoutPiece piece;
    piece.FirstSector = cursor_;
    piece.Sectors = sectors;
    Grow(sectors, line);
    layout_.Pieces.push_back(piece);
}

void LayoutBuilder::AppendFile(int file, int64_t byteOffset, int sectors, int sectorBytes, int line)
{
    if (sectors <= 0) return;
    const LayoutFile& f = File(file);
    const int64_t bytes = f.Kind == FileKind::Decoded ? f.Frames * 4 : f.Bytes;
    const int64_t lastSector = byteOffset + int64_t(sectors - 1) * sectorBytes;
    if (byteOffset < 0 || lastSector >= bytes)
        throw SheetFault{line, QStringLiteral("the file \"%1\" is shorter than the sheet says: "
                                              "%2 bytes of audio, the sheet reads up to byte %3")
                                   .arg(Name(f))
                                   .arg(bytes)
                                   .arg(byteOffset + int64_t(sectors) * sectorBytes)};
    LayoutPiece piece;
    piece.FirstSector = cursor_;
    piece.Sectors = sectors;
    piece.File = file;
    piece.ByteOffset = byteOffset;
    piece.SectorBytes = sectorBytes;
    Grow(sectors, line);
    layout_.Pieces.push_back(piece);
}

LayoutTrack& LayoutBuilder::BeginTrack(int number, const QByteArray& mode, int line)
{
    if (int(layout_.Tracks.size()) >= kMaxTracks)
        throw SheetFault{line, QStringLiteral("more than 99 tracks")};
    if (number < 1 || number > kMaxTracks)
        throw SheetFault{line, QStringLiteral("track number outside 1..99")};
    if (!layout_.Tracks.empty() && number <= layout_.Tracks.back().Number)
        throw SheetFault{line, QStringLiteral("track %1 comes after track %2")
                                   .arg(number, 2, 10, QLatin1Char('0'))
                                   .arg(layout_.Tracks.back().Number, 2, 10, QLatin1Char('0'))};
    if (SectorBytesOf(mode) == 0)
        throw SheetFault{
            line,
            QStringLiteral("unknown track mode \"%1\"").arg(QString::fromLatin1(mode.left(32)))};
    LayoutTrack track;
    track.Number = number;
    track.Session = session_;
    track.Mode = QString::fromLatin1(mode.toUpper());
    track.Audio = track.Mode == QLatin1String("AUDIO");
    track.PregapStart = cursor_;
    track.Start = -1;
    track.Line = line;
    layout_.Tracks.push_back(track);
    return layout_.Tracks.back();
}

void LayoutBuilder::SetSession(int session, int line)
{
    if (session < 1 || session > 99)
        throw SheetFault{line, QStringLiteral("session number outside 1..99")};
    if (session < session_)
        throw SheetFault{
            line, QStringLiteral("session %1 comes after session %2").arg(session).arg(session_)};
    session_ = session;
}

DiscLayout LayoutBuilder::Finish()
{
    std::vector<LayoutTrack>& tracks = layout_.Tracks;
    if (tracks.empty()) throw SheetFault{0, QStringLiteral("has no track")};
    for (const LayoutTrack& track : tracks)
        if (track.Start < 0)
            throw SheetFault{track.Line, QStringLiteral("track %1 has no INDEX 01")
                                             .arg(track.Number, 2, 10, QLatin1Char('0'))};
    std::vector<LayoutPiece>& pieces = layout_.Pieces;
    if (!pieces.empty() && pieces.front().File < 0 && tracks.front().PregapStart == 0) {
        const int drop = std::min({pieces.front().Sectors, kStandardPregap, tracks.front().Start});
        if (drop > 0) {
            pieces.front().Sectors -= drop;
            if (pieces.front().Sectors == 0) pieces.erase(pieces.begin());
            for (LayoutPiece& piece : pieces)
                piece.FirstSector = std::max(0, piece.FirstSector - drop);
            for (LayoutTrack& track : tracks) {
                track.PregapStart = std::max(0, track.PregapStart - drop);
                track.Start -= drop;
                for (int& index : track.Indexes)
                    index -= drop;
            }
            cursor_ -= drop;
        }
    }
    const LayoutTrack& first = tracks.front();
    if (first.Audio && first.Start > 0)
        for (const LayoutPiece& piece : pieces)
            if (piece.File >= 0 && piece.FirstSector < first.Start)
                layout_.HiddenTrackSectors = first.Start;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int end = i + 1 < tracks.size() ? tracks[i + 1].Start : cursor_;
        tracks[i].Sectors = end - tracks[i].Start;
        if (tracks[i].Sectors <= 0)
            throw SheetFault{tracks[i].Line, QStringLiteral("track %1 holds no sector")
                                                 .arg(tracks[i].Number, 2, 10, QLatin1Char('0'))};
    }
    layout_.Sectors = cursor_;
    return layout_;
}

} // namespace audio::cd
