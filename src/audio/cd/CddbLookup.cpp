#include "audio/cd/CddbLookup.h"

#include "audio/cd/CddbAnswerParser.h"
#include "platform/BoundedFetch.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace audio::cd {

namespace {

// The words of a protocol command as the CGI takes them: '+' between words.
QString CgiWords(const QString& text)
{
    QStringList words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << QString::fromLatin1(QUrl::toPercentEncoding(word));
    return words.join(QLatin1Char('+'));
}

QUrl CommandUrl(const CddbServer& server, const QString& command)
{
    const QString email = server.Email.contains(QLatin1Char('@'))
                              ? server.Email
                              : QString::fromLatin1(kAnonymousCddbUser);
    const QString hello = email.section(QLatin1Char('@'), 0, 0) + QLatin1Char(' ') +
                          email.section(QLatin1Char('@'), 1) + QLatin1Char(' ') +
                          server.ClientName + QLatin1Char(' ') + server.ClientVersion;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(server.Host);
    url.setPort(server.Port);
    url.setPath(server.Path.startsWith(QLatin1Char('/')) ? server.Path
                                                         : QLatin1Char('/') + server.Path);
    url.setQuery(QStringLiteral("cmd=%1&hello=%2&proto=6").arg(CgiWords(command), CgiWords(hello)),
                 QUrl::StrictMode);
    return url;
}

// The cache file of an entry, when the server's names for it are safe as file names.
QString CacheFile(const CddbServer& server, const CddbQueryReply& match)
{
    static const QRegularExpression category(QStringLiteral("^[a-z]{1,20}$"));
    static const QRegularExpression id(QStringLiteral("^[0-9a-f]{8}$"));
    if (server.CacheFolder.isEmpty() || !category.match(match.Category).hasMatch() ||
        !id.match(match.DiscId).hasMatch())
        return {};
    return QDir(server.CacheFolder).filePath(match.Category + QLatin1Char('/') + match.DiscId);
}

QByteArray ReadCached(const QString& path)
{
    // Checked before opening, as opening a FIFO would wait for a writer.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kCddbMaxAnswerBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(kCddbMaxAnswerBytes);
}

void WriteCached(const QString& path, const QByteArray& entry)
{
    if (path.isEmpty() || !QDir().mkpath(path.section(QLatin1Char('/'), 0, -2))) return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(entry) == entry.size()) file.commit();
}

QString Unreachable(const CddbServer& server, const QString& reason)
{
    return QStringLiteral("Connection failed: could not reach %1:%2 (%3)")
        .arg(server.Host)
        .arg(server.Port)
        .arg(reason);
}

} // namespace

QString CddbCacheFolder()
{
    return platform::CacheFolder() + QStringLiteral("cddb/");
}

CddbAnswer LookUpDisc(const CdToc& toc, const CddbServer& server,
                      const std::function<void(int)>& stage)
{
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, server.TimeoutSeconds)));
    CddbAnswer answer;
    const auto report = [&](int s) {
        if (stage) stage(s);
    };
    const auto fetch = [&](const QString& command, QByteArray* body) {
        const platform::FetchResult got = platform::FetchBounded(
            CommandUrl(server, command), deadline, kCddbMaxAnswerBytes);
        if (got.Outcome == platform::FetchResult::kOk) {
            *body = got.Body;
            return true;
        }
        if (got.Outcome == platform::FetchResult::kTooLarge) {
            answer.Status = CddbAnswer::kRefused;
            answer.Failure = QStringLiteral("The CDDB answer of %1:%2 is larger than 1 MB.")
                                 .arg(server.Host)
                                 .arg(server.Port);
        } else {
            answer.Status = CddbAnswer::kConnectionFailed;
            answer.Failure = Unreachable(server, got.Outcome == platform::FetchResult::kTimedOut
                                                     ? QStringLiteral("no answer within %1 s")
                                                           .arg(std::max(1, server.TimeoutSeconds))
                                                     : got.Reason);
        }
        return false;
    };

    report(CddbAnswer::kConnecting);
    report(CddbAnswer::kQuerying);
    const int trackCount = int(TocTracks(toc).size());
    QByteArray body;
    if (!fetch(CddbQueryCommand(toc), &body)) return answer;
    const CddbQueryReply match = ParseCddbQueryReply(body);
    if (match.Outcome == CddbQueryReply::kNoMatch) {
        answer.Status = CddbAnswer::kNoEntry;
        return answer;
    }
    if (match.Outcome == CddbQueryReply::kRefused) {
        answer.Status = CddbAnswer::kRefused;
        answer.Failure = match.Failure;
        return answer;
    }

    const QString cacheFile = CacheFile(server, match);
    QByteArray entryText = ReadCached(cacheFile);
    CddbEntryTexts entry = ParseCddbEntry(entryText, trackCount);
    if (!entry.Valid) {
        if (!fetch(QStringLiteral("cddb read %1 %2").arg(match.Category, match.DiscId), &body))
            return answer;
        entry = ParseCddbEntry(body, trackCount);
        if (!entry.Valid) {
            answer.Status = CddbAnswer::kNoEntry;
            return answer;
        }
        WriteCached(cacheFile, body);
    }
    answer.Status = CddbAnswer::kLoaded;
    answer.Artist = entry.Artist;
    answer.Title = entry.Title;
    answer.Genre = entry.Genre.isEmpty() ? match.Category : entry.Genre;
    answer.Year = entry.Year;
    answer.TrackTitles = std::move(entry.TrackTitles);
    return answer;
}

} // namespace audio::cd
