#include "audio/cd/CoverArt.h"

#include "audio/cd/MusicBrainzLookup.h"
#include "platform/BoundedFetch.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

namespace audio::cd {

namespace {

QString Origin(const QUrl& url)
{
    return QStringLiteral("%1:%2")
        .arg(url.host())
        .arg(url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80));
}

bool IsHttp(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

CoverArtAnswer Refused(const QString& why)
{
    return {{}, QStringLiteral("Cover art: ") + why};
}

} // namespace

bool CoverHostListed(const QString& host, const QStringList& hosts)
{
    QString name = host.trimmed().toLower();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    if (name.isEmpty()) return false;
    for (QString entry : hosts) {
        entry = entry.trimmed().toLower();
        if (entry.endsWith(QLatin1Char('.'))) entry.chop(1);
        if (entry.isEmpty()) continue;
        if (name == entry || name.endsWith(QLatin1Char('.') + entry)) return true;
    }
    return false;
}

QString CoverImageType(const QByteArray& data)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (data.startsWith(png)) return QStringLiteral("image/png");
    if (data.startsWith(QByteArray("\xff\xd8\xff", 3))) return QStringLiteral("image/jpeg");
    return {};
}

CoverArtAnswer FetchFrontCover(const QString& releaseId, const CoverArtSource& source)
{
    // A release id is a UUID; anything else would steer the path.
    static const QRegularExpression idForm(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    if (!idForm.match(releaseId).hasMatch())
        return Refused(QStringLiteral("no release to ask for"));
    QString root = source.Url.trimmed();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    QUrl url = QUrl(root).resolved(QUrl(QStringLiteral("release/%1/front-500").arg(releaseId)));
    if (!IsHttp(url)) return Refused(QStringLiteral("%1 is not an http address").arg(source.Url));
    const int seconds = std::max(1, source.TimeoutSeconds);
    const QDeadlineTimer deadline(std::chrono::seconds{seconds});
    const platform::FetchHeaders headers{{"User-Agent", MusicBrainzUserAgent(source.Email)}};
    for (int redirects = 0;; ++redirects) {
        const platform::FetchResult got =
            platform::FetchBounded(url, deadline, kCoverMaxBytes, headers);
        if (got.Outcome == platform::FetchResult::kOk) {
            const QString type = CoverImageType(got.Body);
            if (type.isEmpty())
                return Refused(QStringLiteral("%1 sent no usable cover image").arg(Origin(url)));
            return {{got.Body, type}, {}};
        }
        if (got.Outcome == platform::FetchResult::kTooLarge)
            return Refused(
                QStringLiteral("the image from %1 is larger than 10 MB").arg(Origin(url)));
        if (got.Outcome == platform::FetchResult::kTimedOut)
            return Refused(
                QStringLiteral("no image from %1 within %2 s").arg(Origin(url)).arg(seconds));
        if (got.Outcome == platform::FetchResult::kHttpError && got.HttpStatus == 404)
            return Refused(
                QStringLiteral("the archive has no front cover of release %1").arg(releaseId));
        if (got.Location.isEmpty())
            return Refused(QStringLiteral("could not reach %1 (%2)").arg(Origin(url), got.Reason));
        if (redirects == kCoverMaxRedirects)
            return Refused(QStringLiteral("more than %1 redirects").arg(kCoverMaxRedirects));
        if (!IsHttp(got.Location))
            return Refused(QStringLiteral("a redirect to %1 is not an http address")
                               .arg(got.Location.toDisplayString()));
        if (!CoverHostListed(got.Location.host(), source.ImageHosts))
            return Refused(
                QStringLiteral("a redirect to %1 is refused: not a listed cover image host")
                    .arg(got.Location.host()));
        url = got.Location;
    }
}

} // namespace audio::cd
