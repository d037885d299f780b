#include "platform/BoundedFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <chrono>

namespace platform {

namespace {

QString ReasonOf(QNetworkReply::NetworkError error, const QString& text)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("network unreachable");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    default:
        return text.isEmpty() ? QStringLiteral("network error")
                              : text.left(1).toLower() + text.mid(1);
    }
}

} // namespace

FetchResult FetchBounded(const QUrl& url, const QDeadlineTimer& deadline, qint64 maxBytes,
                         const FetchHeaders& headers)
{
    FetchResult result;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.Reason = QStringLiteral("not an http address");
        return result;
    }
    if (deadline.hasExpired()) {
        result.Outcome = FetchResult::kTimedOut;
        result.Reason = QStringLiteral("timed out");
        return result;
    }

    QNetworkAccessManager manager;
    // Only the configured host is ever contacted: no proxy from the environment, no redirects.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply* reply = manager.get(request);
    reply->setReadBufferSize(64 * 1024);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    const auto take = [&] {
        if (tooLarge || !reply->isOpen()) return;
        // At most one byte past the cap is taken, so the cap is seen without holding more.
        result.Body += reply->read(maxBytes + 1 - result.Body.size());
        if (result.Body.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime())));
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    take();

    result.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (timedOut) {
        result.Outcome = FetchResult::kTimedOut;
        result.Reason = QStringLiteral("timed out");
    } else if (tooLarge) {
        result.Outcome = FetchResult::kTooLarge;
        result.Reason = QStringLiteral("answer larger than %1 bytes").arg(maxBytes);
    } else if (result.HttpStatus != 0 && (result.HttpStatus < 200 || result.HttpStatus > 299)) {
        result.Outcome = FetchResult::kHttpError;
        result.Reason = QStringLiteral("HTTP status %1").arg(result.HttpStatus);
        if (result.HttpStatus >= 300 && result.HttpStatus <= 399)
            result.Location =
                url.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    } else if (error != QNetworkReply::NoError || result.HttpStatus == 0) {
        result.Outcome = FetchResult::kUnreachable;
        result.Reason = ReasonOf(error, reply->errorString());
    } else {
        result.Outcome = FetchResult::kOk;
    }
    if (result.Outcome != FetchResult::kOk) result.Body.clear();
    delete reply;
    return result;
}

} // namespace platform
