#pragma once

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

// Powers the machine off through logind; VIREO_SHUTDOWN_COMMAND runs a command instead (tests use
// this so no machine is ever powered off). True when the request was made.
bool PowerOff();

} // namespace platform
