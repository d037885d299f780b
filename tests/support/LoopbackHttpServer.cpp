#include "support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace testsupport {

void EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "loopback-http-server";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

namespace {

QThread* MakeThread()
{
    EnsureApplication();
    return new QThread;
}

// HTTP/1.0 where the body runs to the end of the connection, as 1.1 wants a length for that.
QByteArray StatusLine(int status, bool stateLength)
{
    const char* text = status == 200   ? "OK"
                       : status == 404 ? "Not Found"
                       : status / 100 == 3 ? "Found"
                                       : "Error";
    return (stateLength ? "HTTP/1.1 " : "HTTP/1.0 ") + QByteArray::number(status) + ' ' + text + "\r\n";
}

// Sends `reply` on `socket`, which it owns from here on.
void Send(QTcpSocket* socket, const HttpReply& reply)
{
    QByteArray head = StatusLine(reply.Status, reply.StateLength && !reply.Drip) + "Connection: close\r\n" + reply.ExtraHeaders;
    if (reply.StateLength && !reply.Drip)
        head += "Content-Length: " + QByteArray::number(reply.Body.size() + reply.FloodBytes) +
                "\r\n";
    socket->write(head + "\r\n");
    if (reply.Drip) {
        auto* timer = new QTimer(socket);
        const QByteArray body = reply.Body.isEmpty() ? QByteArray("x") : reply.Body;
        auto at = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, body, at] {
            socket->write(body.mid(*at % body.size(), 1));
            ++*at;
        });
        timer->start(1000);
        return;
    }
    socket->write(reply.Body);
    if (reply.FloodBytes <= 0) {
        socket->disconnectFromHost();
        return;
    }
    auto left = std::make_shared<qint64>(reply.FloodBytes);
    const auto more = [socket, left] {
        if (socket->bytesToWrite() > 256 * 1024) return;
        const qint64 n = std::min<qint64>(*left, 64 * 1024);
        if (n <= 0) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(QByteArray(qsizetype(n), 'y'));
        *left -= n;
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::function<HttpReply(const QString&)> answer)
    : answer_(std::move(answer)), thread_(MakeThread())
{
    context_ = new QObject;
    context_->moveToThread(thread_.get());
    thread_->start();
    QSemaphore ready;
    QMetaObject::invokeMethod(
        context_,
        [this, &ready] {
            server_ = new QTcpServer;
            server_->listen(QHostAddress::LocalHost, 0);
            port_ = server_->serverPort();
            QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
                while (QTcpSocket* socket = server_->nextPendingConnection()) {
                    auto request = std::make_shared<QByteArray>();
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket,
                                                                              request] {
                        if (request->contains("\r\n\r\n")) return; // answered already
                        *request += socket->readAll();
                        if (!request->contains("\r\n\r\n")) return;
                        const QList<QByteArray> lines = request->split('\n');
                        const QString target =
                            QString::fromLatin1(lines.value(0).split(' ').value(1));
                        QString host;
                        for (const QByteArray& line : lines)
                            if (line.toLower().startsWith("host:"))
                                host = QString::fromLatin1(line.mid(5)).trimmed();
                        {
                            std::lock_guard lock(mutex_);
                            targets_ << target;
                            hosts_ << host;
                        }
                        Send(socket, answer_(target));
                    });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                                     &QObject::deleteLater);
                }
            });
            ready.release();
        },
        Qt::QueuedConnection);
    ready.acquire();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    QMetaObject::invokeMethod(
        context_,
        [this] {
            delete server_;
            delete context_;
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

QString LoopbackHttpServer::Origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QStringList LoopbackHttpServer::Targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

QStringList LoopbackHttpServer::Hosts() const
{
    std::lock_guard lock(mutex_);
    return hosts_;
}

} // namespace testsupport
