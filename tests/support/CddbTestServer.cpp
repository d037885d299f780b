#include "support/CddbTestServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport {

namespace {
// A field of the CGI's query, with the protocol's '+' between words made spaces again.
QString QueryValue(const QString& target, const QString& name)
{
    return QUrlQuery(QUrl(target).query())
        .queryItemValue(name, QUrl::FullyDecoded)
        .replace(QLatin1Char('+'), QLatin1Char(' '));
}
} // namespace

CddbTestServer::CddbTestServer(uint32_t discId, CddbEntry entry)
    : discId_(discId), entry_(std::move(entry)), http_([this](const QString& target) {
          HttpReply reply;
          reply.Body = Answer(QueryValue(target, QStringLiteral("cmd"))).toUtf8();
          reply.ExtraHeaders = "Content-Type: text/plain; charset=UTF-8\r\n";
          return reply;
      })
{
}

QStringList CddbTestServer::Requests() const
{
    QStringList lines;
    for (const QString& target : http_.Targets())
        lines << QStringLiteral("GET ") + target;
    return lines;
}

namespace {
QStringList Field(const QStringList& requests, const QString& name)
{
    QStringList values;
    for (const QString& line : requests)
        values << QueryValue(line.section(QLatin1Char(' '), 1, 1), name);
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
