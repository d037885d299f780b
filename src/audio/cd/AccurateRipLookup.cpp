#include "audio/cd/AccurateRipLookup.h"

#include "platform/BoundedFetch.h"

#include <QDeadlineTimer>
#include <QUrl>

namespace audio::cd {

AccurateRipDisc LookUpAccurateRip(const CdToc& toc, const QString& serverUrl,
                                  int timeoutSeconds, const std::atomic_bool* stop)
{
    AccurateRipDisc disc;
    const AccurateRipDiscIds ids = AccurateRipIdsOf(toc);
    QString root = serverUrl.trimmed();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    const QUrl url = QUrl(root).resolved(QUrl(AccurateRipFilePath(ids)));
    const QString where = QStringLiteral("%1:%2").arg(url.host()).arg(url.port(80));
    if (ids.AudioTracks == 0) {
        disc.Outcome = AccurateRipDisc::kNotInDatabase;
        return disc;
    }
    const platform::FetchResult got = platform::FetchBounded(
        url, QDeadlineTimer(std::chrono::seconds(std::max(1, timeoutSeconds))),
        kAccurateRipMaxAnswerBytes, {}, stop);
    if (got.Outcome == platform::FetchResult::kHttpError && got.HttpStatus == 404) {
        disc.Outcome = AccurateRipDisc::kNotInDatabase;
        return disc;
    }
    if (got.Outcome == platform::FetchResult::kTooLarge) {
        disc.Outcome = AccurateRipDisc::kUnusable;
        disc.Failure = QStringLiteral("No usable AccurateRip data: the answer of %1 is larger "
                                      "than 1 MB")
                           .arg(where);
        return disc;
    }
    if (got.Outcome != platform::FetchResult::kOk) {
        disc.Failure = QStringLiteral("AccurateRip: could not reach %1 (%2)")
                           .arg(where, got.Outcome == platform::FetchResult::kTimedOut
                                           ? QStringLiteral("no answer within %1 s")
                                                 .arg(std::max(1, timeoutSeconds))
                                           : got.Reason);
        return disc;
    }
    std::optional<std::vector<AccurateRipBlock>> blocks = ParseDbar(got.Body, ids);
    if (!blocks) {
        disc.Outcome = AccurateRipDisc::kUnusable;
        disc.Failure = QStringLiteral("No usable AccurateRip data: the answer of %1 is cut short "
                                      "or not for this disc")
                           .arg(where);
        return disc;
    }
    disc.Outcome = AccurateRipDisc::kFound;
    disc.Blocks = std::move(*blocks);
    return disc;
}

AccurateRipVerdict VerdictFor(const AccurateRipDisc& disc, int audioIndex, uint32_t v1,
                              uint32_t v2)
{
    switch (disc.Outcome) {
    case AccurateRipDisc::kFound:
        return VerifyTrack(disc.Blocks, audioIndex, v1, v2);
    case AccurateRipDisc::kNotInDatabase: {
        AccurateRipVerdict verdict;
        verdict.Outcome = AccurateRipVerdict::kNotInDatabase;
        return verdict;
    }
    case AccurateRipDisc::kUnusable:
    case AccurateRipDisc::kFailed:
        break;
    }
    return {};
}

} // namespace audio::cd
