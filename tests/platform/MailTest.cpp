#include "platform/Desktop.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::MailRequest;
using platform::MailRequestFromPairs;
using platform::SendMail;

std::string S(const QString& text)
{
    return text.toStdString();
}

TEST(SendMail, PairsBecomeTheMessage)
{
    const MailRequest request = MailRequestFromPairs(
        {"to=friend@example.org", "subject=Share with you", "body=Hi", "attachment0=/m/a.mp3",
         "attachment1=/m/b c.ogg", "attachment2=", "attachment3=/m/never.wav", "other=x=y"});
    EXPECT_EQ(S(request.Recipient), "friend@example.org");
    EXPECT_EQ(S(request.Subject), "Share with you");
    EXPECT_EQ(S(request.Body), "Hi");
    EXPECT_EQ(request.Attachments, QStringList({"/m/a.mp3", "/m/b c.ogg"}));

    const MailRequest empty = MailRequestFromPairs({"subject=", "attachment1=/m/skipped.mp3"});
    EXPECT_TRUE(empty.Recipient.isEmpty());
    EXPECT_TRUE(empty.Subject.isEmpty());
    EXPECT_TRUE(empty.Attachments.isEmpty());
}

TEST(SendMail, RecipientsThatAreNoPlainAddressAreLeftOut)
{
    for (const char* to :
         {"--attach=/etc/passwd", "-x@example.org", "mailto:a@b.org?attach=/etc/passwd",
          "a@b.org?cc=c@d.org", "a b@c.org", "nobody"})
        EXPECT_TRUE(MailRequestFromPairs({QStringLiteral("to=") + to}).Recipient.isEmpty()) << to;
}

TEST(SendMail, ResultCodeOfTheHandOff)
{
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedCommand = qgetenv("VIREO_MAIL_COMMAND");

    qputenv("VIREO_MAIL_COMMAND", "/bin/true");
    EXPECT_EQ(SendMail({"to=a@b.org", "subject=s"}), 0);

    // No composer tool anywhere: nothing is started and the code is non-zero.
    QTemporaryDir emptyFolder;
    qunsetenv("VIREO_MAIL_COMMAND");
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    EXPECT_NE(SendMail({"to=a@b.org", "subject=s"}), 0);

    qputenv("PATH", savedPath);
    qputenv("VIREO_MAIL_COMMAND", savedCommand);
}

TEST(SendMail, MessageOfThePlayList)
{
    EXPECT_EQ(S(platform::kMailSubject), "Share with you");
    EXPECT_EQ(S(platform::kMailBody), "Hi");
}

} // namespace
