#include "audio/cd/CddbAnswerParser.h"

#include "audio/cd/SheetText.h"

#include <QList>
#include <QStringList>

namespace audio::cd {

namespace {

// The lines of an answer, without their line ends, up to the terminating "." (or the end).
QList<QByteArray> AnswerLines(const QByteArray& answer)
{
    QList<QByteArray> lines;
    for (QByteArray line : answer.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line == ".") break;
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Protocol level 6 speaks UTF-8; a server that sends Latin-1 still gives readable text, as with
// sheets.
QString Utf8(const QByteArray& bytes)
{
    return SheetTextField(bytes);
}

int StatusCode(const QByteArray& line)
{
    if (line.size() < 3) return 0;
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    return ok && (line.size() == 3 || line[3] == ' ' || line[3] == '-') ? code : 0;
}

} // namespace

QString CddbQueryCommand(const CdToc& toc)
{
    const std::vector<CdTrack> tracks = TocTracks(toc);
    QStringList fields{QStringLiteral("cddb"), QStringLiteral("query"),
                       QStringLiteral("%1").arg(CddbDiscId(toc), 8, 16, QLatin1Char('0')),
                       QString::number(tracks.size())};
    for (const CdTrack& track : tracks)
        fields << QString::number(track.FirstLsn + kLeadInSectors);
    fields << QString::number((toc.LeadOutLsn + kLeadInSectors) / kSectorsPerSecond);
    return fields.join(QLatin1Char(' '));
}

CddbQueryReply ParseCddbQueryReply(const QByteArray& answer)
{
    CddbQueryReply reply;
    if (answer.size() > kCddbMaxAnswerBytes) {
        reply.Failure = QStringLiteral("The CDDB answer is larger than 1 MB.");
        return reply;
    }
    const QList<QByteArray> lines = AnswerLines(answer);
    const QByteArray first = lines.value(0);
    const auto take = [&](const QByteArray& match) {
        const QList<QByteArray> words = match.simplified().split(' ');
        if (words.size() < 2 || words[0].isEmpty()) return false;
        reply.Category = Utf8(words[0]);
        reply.DiscId = Utf8(words[1]);
        return true;
    };
    switch (StatusCode(first)) {
    case 200: // one exact match: "200 category discid artist / title"
        if (take(first.mid(4))) {
            reply.Outcome = CddbQueryReply::kMatch;
            reply.Matches = 1;
            return reply;
        }
        break;
    case 210: // a list of matches until "."
    case 211:
        reply.Matches = int(lines.size()) - 1;
        if (reply.Matches > kCddbMaxMatches) {
            reply.Failure = QStringLiteral("The CDDB answer lists more than %1 matches.")
                                .arg(kCddbMaxMatches);
            return reply;
        }
        if (reply.Matches == 0) {
            reply.Outcome = CddbQueryReply::kNoMatch;
            return reply;
        }
        if (take(lines[1])) {
            reply.Outcome = CddbQueryReply::kMatch;
            return reply;
        }
        break;
    case 202:
        reply.Outcome = CddbQueryReply::kNoMatch;
        return reply;
    default:
        break;
    }
    reply.Failure = QStringLiteral("The CDDB server answered \"%1\".")
                        .arg(Utf8(first.left(80)).trimmed());
    return reply;
}

CddbEntryTexts ParseCddbEntry(const QByteArray& answer, int trackCount)
{
    CddbEntryTexts entry;
    if (answer.size() > kCddbMaxAnswerBytes || trackCount < 0 || trackCount > 99) return entry;
    QList<QByteArray> lines = AnswerLines(answer);
    if (!lines.isEmpty() && StatusCode(lines.first()) != 0) {
        if (StatusCode(lines.first()) != 210) return entry;
        lines.removeFirst();
    }
    // A field may be continued over several lines of the same key.
    QByteArray title, year, genre;
    std::vector<QByteArray> tracks(static_cast<size_t>(trackCount));
    bool named = false;
    for (const QByteArray& line : lines) {
        if (line.startsWith('#')) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1);
        if (key == "DTITLE") {
            title += value;
            named = true;
        } else if (key == "DYEAR") {
            year += value;
        } else if (key == "DGENRE") {
            genre += value;
        } else if (key.startsWith("TTITLE")) {
            bool ok = false;
            const int index = key.mid(6).toInt(&ok);
            if (ok && index >= 0 && index < trackCount) tracks[size_t(index)] += value;
        }
    }
    if (!named) return entry;
    entry.Valid = true;
    // "Artist / Title"; without the separator the entry names the artist as the title too.
    const QString both = Utf8(title).trimmed();
    const qsizetype slash = both.indexOf(QLatin1String(" / "));
    entry.Artist = (slash < 0 ? both : both.left(slash)).trimmed();
    entry.Title = (slash < 0 ? both : both.mid(slash + 3)).trimmed();
    entry.Genre = Utf8(genre).trimmed();
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    entry.Year = ok && y > 0 && y < 10000 ? y : 0;
    for (const QByteArray& text : tracks)
        entry.TrackTitles.push_back(Utf8(text).trimmed());
    return entry;
}

} // namespace audio::cd
