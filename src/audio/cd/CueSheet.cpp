#include "audio/cd/SheetParsers.h"

#include <QFileInfo>
#include <QList>

namespace audio::cd {

namespace {

// One line of a cue sheet: its words, quoted ones without their quotes, and the text after the
// keyword as it stands.
struct CueLine
{
    int Number = 0;
    QList<QByteArray> Words;
    QByteArray Rest;
};

CueLine SplitLine(const QByteArray& text, int number)
{
    CueLine line;
    line.Number = number;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n) break;
        if (line.Words.size() == 1) line.Rest = text.mid(i).trimmed();
        QByteArray word;
        if (text[i] == '"') {
            const qsizetype close = text.indexOf('"', i + 1);
            if (close < 0) throw SheetFault{number, QStringLiteral("a quote is not closed")};
            word = text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != ' ' && text[i] != '\t')
                ++i;
            word = text.mid(start, i - start);
        }
        line.Words << word;
    }
    return line;
}

QString Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

class CueParser
{
public:
    explicit CueParser(LayoutBuilder& builder) : b_(builder) {}

    void Line(const CueLine& line)
    {
        const QByteArray key = line.Words[0].toUpper();
        line_ = line.Number;
        if (key == "FILE")
            File(line);
        else if (key == "TRACK")
            Track(line);
        else if (key == "INDEX")
            Index(line);
        else if (key == "PREGAP")
            pendingPregap_ = Msf(line, 1);
        else if (key == "POSTGAP")
            Need(key).PostgapSectors = Msf(line, 1);
        else if (key == "FLAGS")
            Flags(line);
        else if (key == "ISRC")
            Need(key).Isrc = QString::fromLatin1(Word(line, 1)).left(12);
        else if (key == "CATALOG")
            b_.Layout().Catalog = QString::fromLatin1(Word(line, 1)).left(13);
        else if (key == "CDTEXTFILE")
            b_.Layout().CdTextFile = SheetTextField(Word(line, 1));
        else if (key == "REM")
            Rem(line);
        else if (DiscText* text = TextOf())
            Text(key, line, *text);
    }

    void End()
    {
        FlushFile();
        if (LayoutTrack* track = b_.Current()) b_.AppendSilence(track->PostgapSectors, line_);
    }

private:
    QByteArray Word(const CueLine& line, int i) const
    {
        if (i >= line.Words.size())
            throw SheetFault{line.Number, QStringLiteral("%1 lacks a value")
                                              .arg(QString::fromLatin1(line.Words[0].toUpper()))};
        return line.Words[i];
    }

    int Msf(const CueLine& line, int i) const
    {
        const int sectors = ParseMsf(Word(line, i));
        if (sectors < 0)
            throw SheetFault{line.Number, QStringLiteral("\"%1\" is not a time mm:ss:ff")
                                              .arg(QString::fromLatin1(line.Words[i].left(32)))};
        return sectors;
    }

    LayoutTrack& Need(const QByteArray& key) const
    {
        LayoutTrack* track = b_.Current();
        if (!track)
            throw SheetFault{line_,
                             QStringLiteral("%1 before any TRACK").arg(QString::fromLatin1(key))};
        return *track;
    }

    // The sector size of the track that owns the file's audio from the last index on.
    int OwnerSectorBytes() const
    {
        const LayoutTrack* track =
            b_.Layout().Tracks.empty() ? nullptr : &b_.Layout().Tracks.back();
        if (track && !firstIndexDone_ && b_.Layout().Tracks.size() >= 2)
            track = &b_.Layout().Tracks[b_.Layout().Tracks.size() - 2];
        return SectorBytes(track);
    }

    int SectorBytes(const LayoutTrack* track) const
    {
        if (file_ >= 0 && b_.File(file_).Kind == FileKind::Decoded) return 2352;
        return track ? LayoutBuilder::SectorBytesOf(track->Mode.toLatin1()) : 2352;
    }

    void FlushFile()
    {
        if (file_ < 0) return;
        const int sectorBytes = OwnerSectorBytes();
        const int sectors = b_.FileSectors(file_, sectorBytes) - int(consumed_ / sectorBytes);
        b_.AppendFile(file_, consumed_, sectors, sectorBytes, line_);
        file_ = -1;
    }

    void File(const CueLine& line)
    {
        if (line.Words.size() < 2) Word(line, 1);
        FlushFile();
        // A bare name may hold blanks: all words but the last (the type) form it.
        QByteArray name = line.Words[1];
        QByteArray type = line.Words.size() >= 3 ? line.Words.last().toUpper() : QByteArray();
        if (line.Words.size() > 3 && !line.Rest.startsWith('"'))
            name = line.Rest.left(line.Rest.lastIndexOf(' ')).trimmed();
        const FileKind kind = type == "BINARY" || type.isEmpty() ? FileKind::Binary
                              : type == "MOTOROLA"               ? FileKind::Motorola
                                                                 : FileKind::Decoded;
        file_ = b_.AddFile(name, kind, line.Number);
        consumed_ = 0;
    }

    void Track(const CueLine& line)
    {
        if (file_ < 0) throw SheetFault{line.Number, QStringLiteral("TRACK before any FILE")};
        const int number = ParseCount(Word(line, 1));
        if (number < 0)
            throw SheetFault{line.Number, QStringLiteral("\"%1\" is not a track number")
                                              .arg(QString::fromLatin1(line.Words[1].left(32)))};
        b_.BeginTrack(number, Word(line, 2), line.Number);
        pendingPregap_ = 0;
        firstIndexDone_ = false;
        lastIndex_ = -1;
    }

    void Index(const CueLine& line)
    {
        LayoutTrack& track = Need("INDEX");
        if (file_ < 0) throw SheetFault{line.Number, QStringLiteral("INDEX before any FILE")};
        const int number = ParseCount(Word(line, 1));
        const int time = Msf(line, 2);
        const bool expected =
            lastIndex_ < 0 ? number == 0 || number == 1 : number == lastIndex_ + 1;
        if (number < 0 || number > 99 || !expected)
            throw SheetFault{line.Number, QStringLiteral("INDEX %1 out of order in track %2")
                                              .arg(QString::fromLatin1(line.Words[1].left(8)),
                                                   Two(track.Number))};
        const int sectorBytes = SectorBytes(&track);
        const int64_t at = int64_t(time) * sectorBytes;
        if (at < consumed_)
            throw SheetFault{line.Number, QStringLiteral("INDEX %1 at %2 lies before the index "
                                                         "ahead of it")
                                              .arg(Two(number), MsfText(time))};
        if (time >= b_.FileSectors(file_, sectorBytes))
            throw SheetFault{line.Number,
                             QStringLiteral("INDEX %1 at %2 lies past the end of \"%3\" (%4 long)")
                                 .arg(Two(number), MsfText(time),
                                      QFileInfo(b_.File(file_).Path).fileName(),
                                      MsfText(b_.FileSectors(file_, sectorBytes)))};
        const int ownerBytes = OwnerSectorBytes();
        b_.AppendFile(file_, consumed_, int((at - consumed_) / ownerBytes), ownerBytes,
                      line.Number);
        consumed_ = at;
        if (!firstIndexDone_) {
            const auto& tracks = b_.Layout().Tracks;
            if (tracks.size() >= 2)
                b_.AppendSilence(tracks[tracks.size() - 2].PostgapSectors, line.Number);
            track.PregapStart = b_.Cursor();
            firstIndexDone_ = true;
        }
        if (number == 1) {
            b_.AppendSilence(pendingPregap_, line.Number);
            track.Start = b_.Cursor();
        } else if (number >= 2) {
            track.Indexes.push_back(b_.Cursor());
        }
        lastIndex_ = number;
    }

    void Flags(const CueLine& line)
    {
        LayoutTrack& track = Need("FLAGS");
        for (int i = 1; i < line.Words.size(); ++i) {
            const QByteArray flag = line.Words[i].toUpper();
            track.CopyPermitted |= flag == "DCP";
            track.FourChannels |= flag == "4CH";
            track.PreEmphasis |= flag == "PRE";
            track.SerialCopy |= flag == "SCMS";
        }
    }

    void Rem(const CueLine& line)
    {
        if (line.Words.size() < 2) return;
        const QByteArray what = line.Words[1].toUpper();
        QByteArray value = line.Words.size() == 3 ? line.Words[2] : QByteArray();
        if (line.Words.size() > 3) value = line.Rest.mid(line.Words[1].size()).trimmed();
        DiscLayout& layout = b_.Layout();
        if (what == "SESSION") {
            b_.SetSession(ParseCount(value), line.Number);
        } else if (what == "GENRE") {
            layout.Genre = SheetTextField(value);
        } else if (what == "DATE") {
            layout.Date = SheetTextField(value);
        } else if (what == "COMMENT") {
            layout.Comment = SheetTextField(value);
        } else if (what == "DISCID") {
            layout.DiscId = SheetTextField(value);
        }
    }

    DiscText* TextOf()
    {
        LayoutTrack* track = b_.Current();
        return track ? &track->Text : &b_.Layout().Text;
    }

    static void Text(const QByteArray& key, const CueLine& line, DiscText& text)
    {
        if (line.Words.size() < 2) return;
        QString* field = key == "TITLE"        ? &text.Title
                         : key == "PERFORMER"  ? &text.Performer
                         : key == "SONGWRITER" ? &text.Songwriter
                         : key == "COMPOSER"   ? &text.Composer
                         : key == "ARRANGER"   ? &text.Arranger
                         : key == "MESSAGE"    ? &text.Message
                                               : nullptr;
        // An unknown keyword is skipped, as other readers of the format do.
        if (field) *field = SheetTextField(line.Rest.startsWith('"') ? line.Words[1] : line.Rest);
    }

    LayoutBuilder& b_;
    int line_ = 0;
    int file_ = -1;
    int64_t consumed_ = 0; // bytes of the current file placed on the disc
    int pendingPregap_ = 0;
    bool firstIndexDone_ = false;
    int lastIndex_ = -1;
};

} // namespace

void ParseCue(const QByteArray& sheet, LayoutBuilder& builder)
{
    CueParser parser(builder);
    int number = 0;
    for (QByteArray text : sheet.split('\n')) {
        ++number;
        if (text.endsWith('\r')) text.chop(1);
        const CueLine line = SplitLine(text, number);
        if (!line.Words.isEmpty()) parser.Line(line);
    }
    parser.End();
}

} // namespace audio::cd
