#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace platform {

// Opens a folder, file or web address with the desktop's opener (VIREO_OPEN_COMMAND replaces it).
bool ShellOpen(const QString& target);

// Hands a message to the desktop's mail composer through xdg-email (VIREO_MAIL_COMMAND replaces
// it, with the same arguments). 0 when the composer was started; non-zero, and nothing done, when
// no composer tool exists or it cannot start.
int MailHandOff(const QString& recipient, const QString& subject, const QString& body,
                const QStringList& attachments);

// The arguments MailHandOff passes to the composer tool, in order.
QStringList MailArguments(const QString& recipient, const QString& subject, const QString& body,
                          const QStringList& attachments);

// Moves a file into the desktop's trash (the XDG trash of the user's data folder, or of the
// file's own disk); false, and the file left where it was, when there is no trash to take it.
bool MoveToTrash(const QString& path);

// Powers the machine off through logind; VIREO_SHUTDOWN_COMMAND runs a command instead (tests use
// this so no machine is ever powered off). True when the request was made.
bool PowerOff();

// The message of the play list's e-mail hand-off.
inline constexpr QLatin1String kMailSubject("Share with you");
inline constexpr QLatin1String kMailBody("Hi");

struct MailRequest
{
    QString Recipient;
    QString Subject;
    QString Body;
    QStringList Attachments;
};
// The message SendMail hands off for the given pairs. A recipient that is not a plain address
// is left out, so that it cannot act as an option or a mailto: query of the composer.
MailRequest MailRequestFromPairs(const QStringList& pairs);

// Opens the desktop's mail composer from "name=value" pairs: "to", "subject", "body",
// "attachment0", "attachment1", ... (up to the first empty one). The mail system's result code:
// 0 when the composer was started.
int SendMail(const QStringList& pairs);

} // namespace platform
