#include "support/LoopbackHttpServer.h"

#include "platform/BoundedFetch.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

using platform::FetchBounded;
using platform::FetchResult;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

namespace {

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

TEST(BoundedFetch, AnswersAreTakenWholeOrRefusedAtTheCapOrTheDeadline)
{
    struct Case
    {
        const char* name;
        HttpReply reply;
        FetchResult::Status outcome;
        int status;
    };
    const QByteArray small(1000, 'a');
    const Case cases[] = {
        {"whole", {200, small}, FetchResult::kOk, 200},
        {"at the cap", {200, QByteArray(4096, 'b')}, FetchResult::kOk, 200},
        {"without a length", {200, small, {}, false, 0, false}, FetchResult::kOk, 200},
        {"stated too large", {200, QByteArray(4097, 'c')}, FetchResult::kTooLarge, 0},
        {"flood", {200, small, {}, false, 50'000'000}, FetchResult::kTooLarge, 0},
        {"flood without a length",
         {200, small, {}, false, 50'000'000, false},
         FetchResult::kTooLarge,
         0},
        {"not found", {404, "no"}, FetchResult::kHttpError, 404},
        {"dripping", {200, "slow", {}, true}, FetchResult::kTimedOut, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const QString&) { return c.reply; });
        QElapsedTimer clock;
        clock.start();
        const FetchResult got =
            FetchBounded(QUrl(server.Origin() + "/x"), QDeadlineTimer(2000), 4096);
        // The deadline holds whatever the server does; the slack is for a loaded test machine.
        EXPECT_LT(clock.elapsed(), 4500);
        EXPECT_EQ(got.Outcome, c.outcome) << got.Reason.toStdString();
        if (c.status) {
            EXPECT_EQ(got.HttpStatus, c.status);
        }
        EXPECT_EQ(got.Body, c.outcome == FetchResult::kOk ? c.reply.Body : QByteArray());
        // Qt asks an idempotent GET once more when the server's close reaches it before the
        // answer does, which only an answer ended by the close allows; no other target is asked.
        const QStringList targets = server.Targets();
        if (c.reply.StateLength && !c.reply.Drip) {
            EXPECT_EQ(targets, QStringList{"/x"});
        } else {
            EXPECT_GE(targets.size(), 1);
            EXPECT_LE(targets.size(), 3);
            EXPECT_EQ(targets.count("/x"), targets.size());
        }
    }
}

// A server that drips its answer for longer than the test runs: only the stop flag, set once the
// request has arrived, can end the fetch.
TEST(BoundedFetch, AStopFlagEndsTheFetchBeforeItsDeadline)
{
    std::atomic_bool stop{false};
    LoopbackHttpServer server([&](const QString&) {
        stop = true;
        return HttpReply{200, "slow", {}, true};
    });
    const FetchResult got = FetchBounded(QUrl(server.Origin() + "/x"),
                                         QDeadlineTimer(std::chrono::seconds(60)), 4096, {}, &stop);
    EXPECT_EQ(got.Outcome, FetchResult::kStopped) << got.Reason.toStdString();
    EXPECT_TRUE(got.Body.isEmpty());
}

TEST(BoundedFetch, RedirectsAreNotFollowedAndOnlyTheNamedHostIsAsked)
{
    LoopbackHttpServer elsewhere([](const QString&) { return HttpReply{200, "elsewhere"}; });
    LoopbackHttpServer server([&](const QString&) {
        HttpReply reply{302, {}};
        reply.ExtraHeaders = "Location: " + elsewhere.Origin().toLatin1() + "/y\r\n";
        return reply;
    });
    const FetchResult got = FetchBounded(QUrl(server.Origin() + "/x"), QDeadlineTimer(5000), 4096);
    EXPECT_EQ(got.Outcome, FetchResult::kHttpError);
    EXPECT_EQ(got.HttpStatus, 302);
    // Where it points is told, for a caller with a rule of its own to follow it or not.
    EXPECT_EQ(got.Location, QUrl(elsewhere.Origin() + "/y"));
    EXPECT_TRUE(elsewhere.Targets().isEmpty());
    EXPECT_EQ(server.Hosts(), QStringList{QStringLiteral("127.0.0.1:%1").arg(server.Port())});
}

TEST(BoundedFetch, UnreachableAndForeignAddressesSayWhy)
{
    struct Case
    {
        QString url;
        const char* reason;
    };
    const Case cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort()), "connection refused"},
        {"ftp://127.0.0.1/file", "not an http address"},
        {"file:///etc/passwd", "not an http address"},
    };
    testsupport::EnsureApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const FetchResult got = FetchBounded(QUrl(c.url), QDeadlineTimer(3000), 4096);
        EXPECT_EQ(got.Outcome, FetchResult::kUnreachable);
        EXPECT_EQ(got.Reason, c.reason);
    }
}
