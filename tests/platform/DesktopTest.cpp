#include "platform/Desktop.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "DesktopTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A recording command: writes its arguments, one a line, to the file named by its first one.
QString RecorderScript(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("record.sh");
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(
        "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do echo \"$a\"; done > \"$out\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(MailHandOff, ArgumentsCarryRecipientSubjectBodyAndEveryAttachment)
{
    EXPECT_EQ(MailArguments("ann@example.org", "Share with you", "Hi", {"/m/a.mp3", "/m/b c.wav"}),
              (QStringList{"--utf8", "--subject", "Share with you", "--body", "Hi", "--attach",
                           "/m/a.mp3", "--attach", "/m/b c.wav", "ann@example.org"}));
    EXPECT_EQ(MailArguments("", "", "", {}), QStringList{"--utf8"});
}

TEST(PowerOff, RunsTheReplacementCommandAndReportsItsResult)
{
    App();
    QTemporaryDir dir;
    const QString record = dir.filePath("called");
    qputenv("VIREO_SHUTDOWN_COMMAND", (RecorderScript(dir) + " " + record + " poweroff").toUtf8());
    EXPECT_TRUE(PowerOff());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "poweroff\n");
    qputenv("VIREO_SHUTDOWN_COMMAND", "/bin/false");
    EXPECT_FALSE(PowerOff());
}

TEST(MailHandOff, MissingToolGivesNonZeroAndRunsNothing)
{
    App();
    qunsetenv("VIREO_MAIL_COMMAND");
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_NE(MailHandOff("a@b", "s", "b", {}), 0);
    qputenv("PATH", path);
}

TEST(Help, TheOriginalHelpFileOpensTheGuideAndOtherTargetsStayAsTheyAre)
{
    App();
    QTemporaryDir dir;
    const QString record = dir.filePath("opened");
    qputenv("VIREO_OPEN_COMMAND", (RecorderScript(dir) + " " + record).toUtf8());
    auto opened = [&] {
        QFile file(record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    };
    ASSERT_TRUE(ShellOpen(ProgramFolder() + "ZULHelp.chm"));
    for (int i = 0; i < 100 && opened().isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(opened().toStdString(), (HelpFolder() + "index.html").toStdString());

    EXPECT_EQ(HelpTarget("/music/ZULHelp.chm").toStdString(), "/music/ZULHelp.chm");
    EXPECT_EQ(HelpTarget("https://example.org/").toStdString(), "https://example.org/");
    qputenv("VIREO_OPEN_COMMAND", "/bin/true");
}
