#include "support/CddbTestServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport {

namespace {
// The server's thread runs an event loop, which needs an application object; a GoogleTest
// program has none of its own.
QThread* MakeThread()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "cddb-test-server";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    return new QThread;
}
} // namespace

CddbTestServer::CddbTestServer(uint32_t discId, CddbEntry entry)
    : discId_(discId), entry_(std::move(entry)), thread_(MakeThread())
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
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        if (!socket->canReadLine()) return;
                        const QString line = QString::fromLatin1(socket->readLine()).trimmed();
                        Record(line);
                        const QString target = line.section(QLatin1Char(' '), 1, 1);
                        const QUrlQuery query(QUrl(target).query());
                        const QString command =
                            query.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded)
                                .replace(QLatin1Char('+'), QLatin1Char(' '));
                        const QByteArray body = Answer(command).toUtf8();
                        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain; "
                                      "charset=UTF-8\r\nConnection: close\r\n\r\n");
                        socket->write(body);
                        socket->disconnectFromHost();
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

CddbTestServer::~CddbTestServer()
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

void CddbTestServer::Record(const QString& line)
{
    std::lock_guard lock(mutex_);
    requests_ << line;
}

QStringList CddbTestServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

namespace {
QStringList Field(const QStringList& requests, const QString& name)
{
    QStringList values;
    for (const QString& line : requests) {
        const QUrlQuery query(QUrl(line.section(QLatin1Char(' '), 1, 1)).query());
        values << query.queryItemValue(name, QUrl::FullyDecoded)
                      .replace(QLatin1Char('+'), QLatin1Char(' '));
    }
    return values;
}
} // namespace

QStringList CddbTestServer::Commands() const
{
    return Field(Requests(), QStringLiteral("cmd"));
}

QStringList CddbTestServer::Hellos() const
{
    return Field(Requests(), QStringLiteral("hello"));
}

QStringList CddbTestServer::Protocols() const
{
    return Field(Requests(), QStringLiteral("proto"));
}

QString CddbTestServer::Answer(const QString& command) const
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString id = QStringLiteral("%1").arg(discId_, 8, 16, QLatin1Char('0'));
    const QString dtitle = entry_.Artist + QStringLiteral(" / ") + entry_.Title;
    if (words.size() >= 3 && words[0] == QLatin1String("cddb") &&
        words[1] == QLatin1String("query")) {
        if (words[2].toLower() != id)
            return QStringLiteral("202 No match for disc ID %1.\r\n").arg(words[2]);
        return QStringLiteral("200 %1 %2 %3\r\n").arg(entry_.Category, id, dtitle);
    }
    if (words.size() >= 4 && words[0] == QLatin1String("cddb") &&
        words[1] == QLatin1String("read")) {
        if (words[3].toLower() != id)
            return QStringLiteral("401 %1 %2 No such CD entry in database.\r\n")
                .arg(words[2], words[3]);
        QString text =
            QStringLiteral("210 %1 %2 CD database entry follows (until terminating `.')\r\n")
                .arg(entry_.Category, id);
        text +=
            QStringLiteral("# xmcd\r\n#\r\n# Track frame offsets:\r\n#\r\n# Disc length: 0 "
                           "seconds\r\n#\r\n# Revision: 0\r\n# Submitted via: test 1.0\r\n#\r\n");
        text += QStringLiteral("DISCID=%1\r\nDTITLE=%2\r\nDYEAR=%3\r\nDGENRE=%4\r\n")
                    .arg(id, dtitle, entry_.Year ? QString::number(entry_.Year) : QString(),
                         entry_.Genre);
        for (int i = 0; i < entry_.TrackTitles.size(); ++i)
            text += QStringLiteral("TTITLE%1=%2\r\n").arg(i).arg(entry_.TrackTitles[i]);
        text += QStringLiteral("EXTD=\r\n");
        for (int i = 0; i < entry_.TrackTitles.size(); ++i)
            text += QStringLiteral("EXTT%1=\r\n").arg(i);
        text += QStringLiteral("PLAYORDER=\r\n.\r\n");
        return text;
    }
    return QStringLiteral("500 Unrecognized command.\r\n");
}

quint16 CddbTestServer::ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace testsupport
