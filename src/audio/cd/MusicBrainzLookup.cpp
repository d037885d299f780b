#include "audio/cd/MusicBrainzLookup.h"

#include "platform/BoundedFetch.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>
#include <mutex>

namespace audio::cd {

namespace {

// The service allows one request a second per client; this process is one client.
void WaitForTurn(const QDeadlineTimer& deadline)
{
    static std::mutex mutex;
    static QDeadlineTimer nextTurn(0);
    std::lock_guard lock(mutex);
    const qint64 wait = std::min(nextTurn.remainingTime(), deadline.remainingTime());
    if (wait > 0) QThread::msleep(quint64(wait));
    nextTurn.setRemainingTime(1000);
}

} // namespace

QByteArray MusicBrainzUserAgent(const QString& email)
{
    QByteArray agent = "VireoAudioConverter/3.1";
    if (email.contains(QLatin1Char('@'))) agent += " ( " + email.toUtf8() + " )";
    return agent;
}

MusicBrainzAnswer LookUpMusicBrainz(const CdToc& toc, const MusicBrainzServer& server)
{
    MusicBrainzAnswer answer;
    answer.DiscId = MusicBrainzDiscId(toc);
    if (answer.DiscId.isEmpty()) {
        answer.Outcome = MusicBrainzAnswer::kNotFound;
        return answer;
    }
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, server.TimeoutSeconds)));
    QString root = server.Url.trimmed();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    QUrl url = QUrl(root).resolved(QUrl(QStringLiteral("discid/") + answer.DiscId));
    url.setQuery(QStringLiteral("inc=artist-credits+recordings+isrcs+labels+release-groups&fmt=json"),
                 QUrl::StrictMode);
    const QString where = QStringLiteral("%1:%2").arg(url.host()).arg(
        url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    const QByteArray agent = MusicBrainzUserAgent(server.Email);

    WaitForTurn(deadline);
    const platform::FetchResult got = platform::FetchBounded(
        url, deadline, kMusicBrainzMaxAnswerBytes,
        {{"User-Agent", agent}, {"Accept", "application/json"}});
    if (got.Outcome == platform::FetchResult::kHttpError && got.HttpStatus == 404) {
        answer.Outcome = MusicBrainzAnswer::kNotFound;
        return answer;
    }
    if (got.Outcome != platform::FetchResult::kOk) {
        answer.Failure =
            got.Outcome == platform::FetchResult::kTooLarge
                ? QStringLiteral("The MusicBrainz answer of %1 is larger than 1 MB.").arg(where)
                : QStringLiteral("Connection failed: could not reach %1 (%2)")
                      .arg(where, got.Outcome == platform::FetchResult::kTimedOut
                                      ? QStringLiteral("no answer within %1 s")
                                            .arg(std::max(1, server.TimeoutSeconds))
                                      : got.Reason);
        return answer;
    }
    std::optional<std::vector<MusicBrainzRelease>> releases =
        ParseMusicBrainzReleases(got.Body, answer.DiscId);
    if (!releases) {
        answer.Failure = QStringLiteral("The MusicBrainz answer of %1 is not usable.").arg(where);
        return answer;
    }
    answer.Outcome = releases->empty() ? MusicBrainzAnswer::kNotFound : MusicBrainzAnswer::kFound;
    answer.Releases = std::move(*releases);
    return answer;
}

std::vector<std::pair<QString, QString>> MusicBrainzTags(const MusicBrainzRelease& release,
                                                         int index, const QString& discId)
{
    std::vector<std::pair<QString, QString>> tags{
        {QStringLiteral("MUSICBRAINZ_ALBUMID"), release.Id},
        {QStringLiteral("MUSICBRAINZ_RELEASEGROUPID"), release.ReleaseGroupId},
        {QStringLiteral("MUSICBRAINZ_ALBUMARTISTID"), release.ArtistId},
        {QStringLiteral("MUSICBRAINZ_DISCID"), discId},
        {QStringLiteral("ALBUMARTIST"), release.Artist},
        {QStringLiteral("DISCNUMBER"), QString::number(release.DiscNumber)},
        {QStringLiteral("DISCTOTAL"), QString::number(release.DiscTotal)},
        {QStringLiteral("TRACKTOTAL"), QString::number(release.Tracks.size())},
        {QStringLiteral("BARCODE"), release.Barcode},
        {QStringLiteral("LABEL"), release.Label},
    };
    if (index >= 0 && size_t(index) < release.Tracks.size()) {
        tags.push_back({QStringLiteral("MUSICBRAINZ_TRACKID"), release.Tracks[size_t(index)].RecordingId});
        tags.push_back({QStringLiteral("MUSICBRAINZ_ARTISTID"), release.Tracks[size_t(index)].ArtistId});
    }
    return tags;
}

} // namespace audio::cd
