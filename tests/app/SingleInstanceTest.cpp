#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "SingleInstanceTest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A copy of the program under the given file name in a folder of its own (its program folder,
// where it writes its settings file).
QString CopyProgram(const QTemporaryDir& dir, const QString& folder, const QString& name)
{
    QDir(dir.path()).mkpath(folder);
    const QString target = dir.filePath(folder + "/" + name);
    EXPECT_TRUE(QFile::copy(QStringLiteral(VIREO_BINARY_DIR "/VireoAudioConverter"), target));
    return target;
}

struct RunningProgram
{
    QProcess process;
    explicit RunningProgram(const QString& path)
    {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(path, {});
        EXPECT_TRUE(process.waitForStarted());
    }
    ~RunningProgram()
    {
        process.kill();
        process.waitForFinished();
    }
    // Still running after the given time: it got past the instance check into its message loop.
    bool KeepsRunning(int ms) { return !process.waitForFinished(ms); }
};

} // namespace

TEST(SingleInstanceLock, SameNameRefusedOtherNameAllowedAndFreedWhenReleased)
{
    const QString name = QStringLiteral("lock-test-%1").arg(QCoreApplication::applicationPid());
    {
        platform::SingleInstanceLock first;
        ASSERT_TRUE(first.TryAcquire(name));
        platform::SingleInstanceLock second;
        EXPECT_FALSE(second.TryAcquire(name));
        platform::SingleInstanceLock other;
        EXPECT_TRUE(other.TryAcquire(name + "-copy"));
    }
    platform::SingleInstanceLock again;
    EXPECT_TRUE(again.TryAcquire(name));
}

TEST(SingleInstance, SecondStartUnderTheSameNameExitsAtOnceWithZero)
{
    App();
    QTemporaryDir dir;
    const QString name =
        QStringLiteral("VireoInstanceTest%1").arg(QCoreApplication::applicationPid());
    RunningProgram first(CopyProgram(dir, "a", name));
    ASSERT_TRUE(first.KeepsRunning(1500));

    QProcess second;
    second.start(CopyProgram(dir, "b", name), {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // It stopped before creating any window, so it wrote no settings file.
    EXPECT_FALSE(QFile::exists(dir.filePath("b/ZULCfg.ini")));
    EXPECT_EQ(first.process.state(), QProcess::Running);

    RunningProgram renamed(CopyProgram(dir, "c", name + "Other"));
    EXPECT_TRUE(renamed.KeepsRunning(1500));
}
