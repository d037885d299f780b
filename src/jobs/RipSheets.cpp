#include "jobs/RipSheets.h"

#include "audio/cd/CdDisc.h"
#include "audio/cd/CueText.h"

#include <QRegularExpression>
#include <cstdio>
#include <string>

namespace {

using audio::cd::AppendCueField;
using audio::cd::CueText;
using audio::cd::MsfText;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

bool IsCatalog(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{13}$"));
    return digits.match(text).hasMatch() && text != QStringLiteral("0000000000000");
}

bool IsIsrc(const QString& text)
{
    static const QRegularExpression isrc(QStringLiteral("^[A-Z0-9]{12}$"));
    return isrc.match(text).hasMatch();
}

// A FILE name is a path, not a text: it is never cut, and a quote or a line break in it would end
// the field.
bool FitsQuotes(const QString& file)
{
    for (const QChar c : file)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control) return false;
    return !file.isEmpty();
}

} // namespace

std::optional<QString> RipCueSheet(const RipSheetDisc& disc,
                                   const std::vector<RipSheetTrack>& tracks)
{
    std::string out;
    // A single word stands without quotes, as other programs write it.
    if (const std::string genre = CueText(Utf8(disc.Genre)); !genre.empty())
        out += "REM GENRE " + (genre.find(' ') == std::string::npos ? genre : '"' + genre + '"') +
               "\n";
    if (disc.Year > 0) out += "REM DATE " + std::to_string(disc.Year) + "\n";
    out += "REM COMMENT \"Vireo Audio Converter\"\n";
    if (IsCatalog(disc.Catalog)) out += "CATALOG " + Utf8(disc.Catalog) + "\n";
    AppendCueField(out, "", "PERFORMER", Utf8(disc.Artist));
    AppendCueField(out, "", "TITLE", Utf8(disc.Title));
    for (size_t i = 0; i < tracks.size(); ++i) {
        const RipSheetTrack& track = tracks[i];
        if (!FitsQuotes(track.File)) return std::nullopt;
        const bool gapInPrevious = i > 0 && track.FollowsPrevious && track.Pregap > 0 &&
                                   track.Pregap <= tracks[i - 1].Sectors;
        const std::string file = "FILE \"" + Utf8(track.File) + "\" WAVE\n";
        if (!gapInPrevious) out += file;
        char number[40]; // room for any size_t the format can be given
        std::snprintf(number, sizeof number, "  TRACK %02zu AUDIO\n", i + 1);
        out += number;
        AppendCueField(out, "    ", "TITLE", Utf8(track.Title));
        AppendCueField(out, "    ", "PERFORMER", Utf8(track.Artist));
        if (IsIsrc(track.Isrc)) out += "    ISRC " + Utf8(track.Isrc) + "\n";
        if (gapInPrevious) {
            out += "    INDEX 00 " + MsfText(tracks[i - 1].Sectors - track.Pregap) + "\n";
            out += file;
        } else if (track.Pregap > 0) {
            out += "    PREGAP " + MsfText(track.Pregap) + "\n";
        }
        out += "    INDEX 01 " + MsfText(0) + "\n";
    }
    return QString::fromStdString(out);
}

QString RipPlayList(const std::vector<RipSheetTrack>& tracks)
{
    QString out = QStringLiteral("#EXTM3U\n");
    for (const RipSheetTrack& track : tracks) {
        const qint64 seconds =
            (track.Sectors + audio::cd::kSectorsPerSecond / 2) / audio::cd::kSectorsPerSecond;
        QString name = track.Title.simplified();
        if (!track.Artist.trimmed().isEmpty()) name = track.Artist.simplified() + " - " + name;
        out += QStringLiteral("#EXTINF:%1,%2\n%3\n").arg(seconds).arg(name, track.File);
    }
    return out;
}
