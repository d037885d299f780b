#include "platform/Desktop.h"

#include "platform/Help.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

// An override variable holds a command line; its first word is the program.
bool StartOverride(const char* variable, QStringList arguments, bool wait)
{
    const QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
    if (command.isEmpty()) return false;
    const QString program = command.first();
    arguments = command.mid(1) + arguments;
    if (!wait) return QProcess::startDetached(program, arguments);
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString PairValue(const QStringList& pairs, const QString& name)
{
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq >= 0 && pair.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return pair.mid(eq + 1);
    }
    return {};
}

bool IsPlainAddress(const QString& recipient)
{
    static const QRegularExpression address(
        QStringLiteral("^[^\\s\\-:?&/<>\"'][^\\s:?&/<>\"']*@[^\\s:?&/<>\"']+$"));
    return address.match(recipient).hasMatch();
}

} // namespace

bool ShellOpen(const QString& opened)
{
    const QString target = HelpTarget(opened);
    if (qEnvironmentVariableIsSet("VIREO_OPEN_COMMAND"))
        return StartOverride("VIREO_OPEN_COMMAND", {target}, false);
    const QUrl url =
        target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

QStringList MailArguments(const QString& recipient, const QString& subject, const QString& body,
                          const QStringList& attachments)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!subject.isEmpty()) arguments << QStringLiteral("--subject") << subject;
    if (!body.isEmpty()) arguments << QStringLiteral("--body") << body;
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << file;
    if (!recipient.isEmpty()) arguments << recipient;
    return arguments;
}

int MailHandOff(const QString& recipient, const QString& subject, const QString& body,
                const QStringList& attachments)
{
    const QStringList arguments = MailArguments(recipient, subject, body, attachments);
    if (qEnvironmentVariableIsSet("VIREO_MAIL_COMMAND"))
        return StartOverride("VIREO_MAIL_COMMAND", arguments, false) ? 0 : 2;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty()) return 1;
    return QProcess::startDetached(tool, arguments) ? 0 : 2;
}

bool MoveToTrash(const QString& path)
{
    // The trash lives in the data folder, which a fresh account may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) return false;
    if (!QFileInfo(inTrash).isRelative()) return true;
    // Without a trash folder Qt falls back to one under the working folder, which is no trash
    // the desktop shows: put the file back.
    const QString name = QFileInfo(inTrash).fileName();
    QFile::remove(QStringLiteral("info/%1.trashinfo").arg(name));
    QFile::rename(inTrash, path);
    return false;
}

bool PowerOff()
{
    if (qEnvironmentVariableIsSet("VIREO_SHUTDOWN_COMMAND"))
        return StartOverride("VIREO_SHUTDOWN_COMMAND", {}, true);
    QDBusInterface manager(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (!manager.isValid()) return false;
    const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), true);
    return reply.type() == QDBusMessage::ReplyMessage;
}

MailRequest MailRequestFromPairs(const QStringList& pairs)
{
    MailRequest request;
    request.Recipient = PairValue(pairs, QStringLiteral("to"));
    if (!request.Recipient.isEmpty() && !IsPlainAddress(request.Recipient))
        request.Recipient.clear();
    request.Subject = PairValue(pairs, QStringLiteral("subject"));
    request.Body = PairValue(pairs, QStringLiteral("body"));
    for (int i = 0;; ++i) {
        const QString file = PairValue(pairs, QStringLiteral("attachment%1").arg(i));
        if (file.isEmpty()) break;
        request.Attachments << file;
    }
    return request;
}

int SendMail(const QStringList& pairs)
{
    const MailRequest request = MailRequestFromPairs(pairs);
    return MailHandOff(request.Recipient, request.Subject, request.Body, request.Attachments);
}

} // namespace platform
