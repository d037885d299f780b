#include "audio/cd/SheetParsers.h"

#include <QFileInfo>
#include <QList>

namespace audio::cd {

namespace {

struct TocToken
{
    QByteArray Text;
    bool Quoted = false;
    int Line = 0;
};

// Words, quoted strings (with cdrdao's \" \\ and \ooo escapes), and the braces on their own;
// "//" starts a comment that runs to the end of the line.
QList<TocToken> Tokens(const QByteArray& sheet)
{
    QList<TocToken> tokens;
    int line = 1;
    const qsizetype n = sheet.size();
    for (qsizetype i = 0; i < n;) {
        const char c = sheet[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
        } else if (c == '/' && i + 1 < n && sheet[i + 1] == '/') {
            while (i < n && sheet[i] != '\n')
                ++i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({QByteArray(1, c), false, line});
            ++i;
        } else if (c == '"') {
            TocToken token{{}, true, line};
            for (++i;; ++i) {
                if (i >= n || sheet[i] == '\n')
                    throw SheetFault{token.Line, QStringLiteral("a quote is not closed")};
                if (sheet[i] == '"') break;
                if (sheet[i] == '\\' && i + 1 < n) {
                    ++i;
                    if (sheet[i] >= '0' && sheet[i] <= '7') {
                        int value = 0;
                        for (int k = 0; k < 3 && i < n && sheet[i] >= '0' && sheet[i] <= '7';
                             ++k, ++i)
                            value = value * 8 + (sheet[i] - '0');
                        --i;
                        token.Text += char(value & 0xff);
                        continue;
                    }
                }
                token.Text += sheet[i];
            }
            ++i;
            tokens.push_back(token);
        } else {
            const qsizetype start = i;
            while (i < n && !QByteArrayView(" \t\r\n{}\",").contains(sheet[i]))
                ++i;
            tokens.push_back({sheet.mid(start, i - start), false, line});
        }
    }
    return tokens;
}

bool IsDecodedName(const QByteArray& name)
{
    static const QStringList kSuffixes{"wav", "flac", "mp3", "ogg", "ape", "wv"};
    return kSuffixes.contains(QFileInfo(QFile::decodeName(name)).suffix().toLower());
}

class TocParser
{
public:
    TocParser(const QList<TocToken>& tokens, LayoutBuilder& builder) : t_(tokens), b_(builder) {}

    void Parse()
    {
        while (More()) {
            const TocToken& token = Next();
            const QByteArray key = token.Text.toUpper();
            if (key == "CD_DA" || key == "CD_ROM" || key == "CD_ROM_XA" || key == "CD_I") continue;
            if (key == "CATALOG")
                b_.Layout().Catalog = QString::fromLatin1(String()).left(13);
            else if (key == "CD_TEXT")
                CdText(b_.Current() ? b_.Current()->Text : b_.Layout().Text);
            else if (key == "TRACK")
                Track(token.Line);
            else if (b_.Current())
                TrackItem(key, token.Line);
            else
                Unknown(token);
        }
        EndTrack();
    }

private:
    bool More() const { return i_ < t_.size(); }
    bool Peek(const char* word) const
    {
        return More() && !t_[i_].Quoted && t_[i_].Text.toUpper() == word;
    }
    const TocToken& Next()
    {
        if (!More())
            throw SheetFault{t_.isEmpty() ? 0 : t_.last().Line,
                             QStringLiteral("the sheet ends in the middle of an entry")};
        return t_[i_++];
    }
    [[noreturn]] static void Unknown(const TocToken& token)
    {
        throw SheetFault{
            token.Line,
            QStringLiteral("unexpected \"%1\"").arg(QString::fromLatin1(token.Text.left(32)))};
    }
    QByteArray String()
    {
        const TocToken& token = Next();
        if (!token.Quoted) throw SheetFault{token.Line, QStringLiteral("a quoted text is missing")};
        return token.Text;
    }
    // A time "mm:ss:ff" or a count of samples, in samples (stereo frames).
    int64_t Samples()
    {
        const TocToken& token = Next();
        if (token.Text.contains(':')) {
            const int sectors = ParseMsf(token.Text);
            if (sectors >= 0) return int64_t(sectors) * 588;
        } else if (const int samples = ParseCount(token.Text); samples >= 0) {
            return samples;
        }
        throw SheetFault{
            token.Line,
            QStringLiteral("\"%1\" is not a time").arg(QString::fromLatin1(token.Text.left(32)))};
    }
    bool AtTime() const
    {
        if (!More() || t_[i_].Quoted) return false;
        const QByteArray& text = t_[i_].Text;
        return !text.isEmpty() && (text[0] >= '0' && text[0] <= '9');
    }
    int Sectors(int64_t samples, int line) const
    {
        if (samples % 588 != 0)
            throw SheetFault{line, QStringLiteral("a length of %1 samples is not a whole number of "
                                                  "sectors")
                                       .arg(samples)};
        if (samples / 588 > LayoutBuilder::kMaxDiscSectors)
            throw SheetFault{line, QStringLiteral("the disc would be longer than 24 hours")};
        return int(samples / 588);
    }

    void Track(int line)
    {
        EndTrack();
        const QByteArray mode = Next().Text;
        // A toc has no track numbers: its tracks count from 1.
        b_.BeginTrack(number_ + 1, mode, line);
        ++number_;
        sectorBytes_ = LayoutBuilder::SectorBytesOf(mode);
        if (Peek("RW") || Peek("RW_RAW")) {
            Next();
            sectorBytes_ += 96;
        }
    }

    void EndTrack()
    {
        LayoutTrack* track = b_.Current();
        if (track && track->Start < 0) track->Start = track->PregapStart;
    }

    void TrackItem(const QByteArray& key, int line)
    {
        LayoutTrack& track = *b_.Current();
        if (key == "NO") {
            const QByteArray what = Next().Text.toUpper();
            if (what == "COPY")
                track.CopyPermitted = false;
            else if (what == "PRE_EMPHASIS")
                track.PreEmphasis = false;
            else
                Unknown(t_[i_ - 1]);
        } else if (key == "COPY") {
            track.CopyPermitted = true;
        } else if (key == "PRE_EMPHASIS") {
            track.PreEmphasis = true;
        } else if (key == "TWO_CHANNEL_AUDIO") {
            track.FourChannels = false;
        } else if (key == "FOUR_CHANNEL_AUDIO") {
            track.FourChannels = true;
        } else if (key == "ISRC") {
            track.Isrc = QString::fromLatin1(String()).left(12);
        } else if (key == "PREGAP") {
            if (track.Start >= 0) throw SheetFault{line, QStringLiteral("PREGAP after START")};
            b_.AppendSilence(Sectors(Samples(), line), line);
            track.Start = b_.Cursor();
        } else if (key == "SILENCE") {
            b_.AppendSilence(Sectors(Samples(), line), line);
        } else if (key == "ZERO") {
            if (More() && LayoutBuilder::SectorBytesOf(t_[i_].Text) > 0) Next();
            if (Peek("RW") || Peek("RW_RAW")) Next();
            b_.AppendSilence(Sectors(Samples(), line), line);
        } else if (key == "FILE" || key == "AUDIOFILE") {
            AudioFile(line);
        } else if (key == "DATAFILE") {
            DataFile(line);
        } else if (key == "START") {
            if (track.Start >= 0) throw SheetFault{line, QStringLiteral("a second START")};
            const int at = AtTime() ? track.PregapStart + Sectors(Samples(), line) : b_.Cursor();
            if (at > b_.Cursor())
                throw SheetFault{line, QStringLiteral("START lies past the track's audio")};
            track.Start = at;
        } else if (key == "INDEX") {
            const int start = track.Start >= 0 ? track.Start : track.PregapStart;
            const int at = start + Sectors(Samples(), line);
            const int previous = track.Indexes.empty() ? start : track.Indexes.back();
            if (at <= previous)
                throw SheetFault{line, QStringLiteral("INDEX out of order in track %1")
                                           .arg(track.Number, 2, 10, QLatin1Char('0'))};
            if (track.Indexes.size() >= 98)
                throw SheetFault{line, QStringLiteral("more than 99 indexes")};
            track.Indexes.push_back(at);
        } else {
            Unknown(t_[i_ - 1]);
        }
    }

    void AudioFile(int line)
    {
        const QByteArray name = String();
        bool swap = false;
        if (Peek("SWAP")) {
            Next();
            swap = true;
        }
        int64_t offset = 0;
        if (More() && t_[i_].Text.startsWith('#') && !t_[i_].Quoted) {
            offset = ParseCount(Next().Text.mid(1));
            if (offset < 0) throw SheetFault{line, QStringLiteral("a byte offset is not a number")};
        }
        const bool decoded = IsDecodedName(name);
        // cdrdao's raw audio is big-endian unless SWAP says otherwise.
        const FileKind kind = decoded ? FileKind::Decoded
                              : swap  ? FileKind::Binary
                                      : FileKind::Motorola;
        const int file = b_.AddFile(name, kind, line);
        const int64_t start = offset + Samples() * 4;
        Place(file, start, 2352, line);
    }

    void DataFile(int line)
    {
        const QByteArray name = String();
        int64_t offset = 0;
        if (More() && t_[i_].Text.startsWith('#') && !t_[i_].Quoted) {
            offset = ParseCount(Next().Text.mid(1));
            if (offset < 0) throw SheetFault{line, QStringLiteral("a byte offset is not a number")};
        }
        Place(b_.AddFile(name, FileKind::Binary, line), offset, sectorBytes_, line);
    }

    // The file's audio from `start`, for the length that follows or to the file's end.
    void Place(int file, int64_t start, int sectorBytes, int line)
    {
        const LayoutFile& f = b_.File(file);
        const int64_t bytes = f.Kind == FileKind::Decoded ? f.Frames * 4 : f.Bytes;
        int sectors = 0;
        if (AtTime()) {
            sectors = Sectors(Samples(), line);
        } else {
            if (start >= bytes)
                throw SheetFault{line, QStringLiteral("the file \"%1\" ends before the start the "
                                                      "sheet gives")
                                           .arg(QFileInfo(f.Path).fileName())};
            sectors = int(std::min<int64_t>((bytes - start + sectorBytes - 1) / sectorBytes,
                                            LayoutBuilder::kMaxDiscSectors + 1));
        }
        b_.AppendFile(file, start, sectors, sectorBytes, line);
    }

    // CD_TEXT { LANGUAGE_MAP { ... } LANGUAGE n { KEY "text" KEY { binary } ... } }: the texts
    // of the first language block.
    void CdText(DiscText& text)
    {
        Open();
        bool first = true;
        while (!Peek("}")) {
            const TocToken& token = Next();
            const QByteArray key = token.Text.toUpper();
            if (key == "LANGUAGE_MAP") {
                Skip();
            } else if (key == "LANGUAGE") {
                Next();
                Open();
                while (!Peek("}")) {
                    const QByteArray field = Next().Text.toUpper();
                    if (Peek("{")) {
                        Skip();
                        continue;
                    }
                    const QString value = SheetTextField(String());
                    if (!first) continue;
                    if (field == "TITLE") text.Title = value;
                    if (field == "PERFORMER") text.Performer = value;
                    if (field == "SONGWRITER") text.Songwriter = value;
                    if (field == "COMPOSER") text.Composer = value;
                    if (field == "ARRANGER") text.Arranger = value;
                    if (field == "MESSAGE") text.Message = value;
                    if (field == "GENRE" && &text == &b_.Layout().Text) b_.Layout().Genre = value;
                }
                Next();
                first = false;
            } else {
                Unknown(token);
            }
        }
        Next();
    }

    void Open()
    {
        const TocToken& token = Next();
        if (token.Text != "{" || token.Quoted) Unknown(token);
    }

    // A braced block, nested ones included.
    void Skip()
    {
        Open();
        for (int depth = 1; depth > 0;) {
            const TocToken& token = Next();
            if (token.Quoted) continue;
            if (token.Text == "{") ++depth;
            if (token.Text == "}") --depth;
        }
    }

    const QList<TocToken>& t_;
    LayoutBuilder& b_;
    qsizetype i_ = 0;
    int number_ = 0;
    int sectorBytes_ = 2352;
};

} // namespace

void ParseToc(const QByteArray& sheet, LayoutBuilder& builder)
{
    const QList<TocToken> tokens = Tokens(sheet);
    TocParser(tokens, builder).Parse();
}

} // namespace audio::cd
