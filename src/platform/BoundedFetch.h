#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform {

// What one bounded HTTP GET brought back.
struct FetchResult
{
    enum Status
    {
        kOk,          // a 2xx answer, whole, within the limits
        kUnreachable, // no connection, or it broke off
        kTimedOut,    // the deadline passed first
        kTooLarge,    // the answer passed the size cap
        kHttpError,   // any other status, redirects included
    };
    Status Outcome = kUnreachable;
    int HttpStatus = 0;
    QByteArray Body;
    // Where a redirect (3xx) points, resolved against the request; this fetch never goes there.
    QUrl Location;
    QString Reason; // lower case, for "could not reach HOST:PORT (reason)"
};

using FetchHeaders = QList<QPair<QByteArray, QByteArray>>;

// One GET of `url` (http or https only) that ends by `deadline` whatever the server does: no
// redirect is followed, so no host but the one named is contacted, and the body is cut off (and
// refused) as soon as it passes `maxBytes`, whatever Content-Length says. Blocks the calling
// thread, which needs no event loop of its own (a QCoreApplication must exist).
FetchResult FetchBounded(const QUrl& url, const QDeadlineTimer& deadline, qint64 maxBytes,
                         const FetchHeaders& headers = {});

} // namespace platform
