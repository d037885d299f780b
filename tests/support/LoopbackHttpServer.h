#pragma once
// An HTTP server on 127.0.0.1 for the lookup tests, answering from a thread of its own what the
// test hands it: a body at once, a body that drips out one byte a second, or a flood of bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThread;
class QTcpServer;

namespace testsupport {

struct HttpReply
{
    int Status = 200;
    QByteArray Body{};
    QByteArray ExtraHeaders{}; // whole "Name: value\r\n" lines
    bool Drip = false;        // one byte of Body (repeated for ever) a second
    qint64 FloodBytes = 0;    // after Body, this many filler bytes, as fast as the socket takes
    bool StateLength = true;   // a Content-Length header (never with Drip)
};

// Settings lines that keep a rip from asking MusicBrainz, AccurateRip or the Cover Art Archive
// anywhere: a test that wants a lookup points it at its own server.
inline constexpr char kNoOutsideLookups[] =
    "[Vireo]\nUseMusicBrainz=0\nAccurateRipUrl=\nCoverArtUrl=\n";

// The application object a GoogleTest program lacks, made once: event loops need one.
void EnsureApplication();

class LoopbackHttpServer
{
public:
    // `answer` is called on the server's thread with the request's target ("/path?query").
    explicit LoopbackHttpServer(std::function<HttpReply(const QString& target)> answer);
    ~LoopbackHttpServer();

    quint16 Port() const { return port_; }
    // "http://127.0.0.1:PORT"
    QString Origin() const;
    // The request targets and Host headers received, in order.
    QStringList Targets() const;
    QStringList Hosts() const;

private:
    std::function<HttpReply(const QString&)> answer_;
    std::unique_ptr<QThread> thread_;
    QObject* context_ = nullptr;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable std::mutex mutex_;
    QStringList targets_, hosts_;
};

} // namespace testsupport
