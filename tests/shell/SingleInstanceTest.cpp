#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

namespace {

QString UniqueName(const char* what)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
}

// A running copy: it holds the lock and reads what later starts send.
struct ListeningCopy
{
    explicit ListeningCopy(const char* what) : name((App(), UniqueName(what))) {}
    QString name;
    platform::SingleInstanceLock lock;
    bool held = lock.TryAcquire(name); // before the messages read the lock's socket
    platform::InstanceMessages messages{lock};
    QSignalSpy handed{&messages, &platform::InstanceMessages::Handed};
};

} // namespace

TEST(SingleInstance, ALaterStartHandsItsPathsToTheCopyThatRuns)
{
    ListeningCopy first("handover");
    ASSERT_TRUE(first.held);
    const QString& name = first.name;
    QSignalSpy& handed = first.handed;

    // Sent before the first copy reads: the socket holds it until its loop comes round.
    const QStringList paths = {QStringLiteral("/music/one.wav"),
                               QStringLiteral("/music/with\nnew line and ünïcode.mp3")};
    platform::SingleInstanceLock second;
    ASSERT_FALSE(second.TryAcquire(name));
    ASSERT_TRUE(platform::HandToRunningInstance(name, paths));
    ASSERT_TRUE(handed.wait(5000));
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed[0][0].toStringList(), paths);

    // A start without files still reaches it (it raises the window).
    ASSERT_TRUE(platform::HandToRunningInstance(name, {}));
    ASSERT_TRUE(handed.wait(5000));
    EXPECT_TRUE(handed[1][0].toStringList().isEmpty());

    // A copy under another name is not reached.
    EXPECT_FALSE(platform::HandToRunningInstance(name + "-other", paths));
}

TEST(SingleInstance, APeerThatDoesNotSpeakTheHandOverIsIgnored)
{
    ListeningCopy running("stranger");
    ASSERT_TRUE(running.held);
    const QString& name = running.name;
    QSignalSpy& handed = running.handed;

    // Connects to the same address by hand and sends something else.
    const QByteArray id =
        "VireoAudioConverter." + QByteArray::number(getuid()) + "." + name.toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, id.constData(), size_t(id.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address),
                      socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(id.size()))),
              0);
    ASSERT_GT(write(fd, "GET / HTTP/1.0\r\n\r\n", 18), 0);
    close(fd);
    // Real hand-overs after it still arrive, and nothing else does.
    const QStringList paths = {QStringLiteral("/a.wav")};
    ASSERT_TRUE(platform::HandToRunningInstance(name, paths));
    ASSERT_TRUE(platform::HandToRunningInstance(name, paths));
    for (int i = 0; i < 100 && handed.count() < 2; ++i)
        handed.wait(100);
    ASSERT_EQ(handed.count(), 2);
    for (const QList<QVariant>& arguments : handed)
        EXPECT_EQ(arguments[0].toStringList(), paths);
}

TEST(SingleInstance, ASecondStartWithFilesEndsAtOnceAndTheFirstKeepsRunning)
{
    App();
    QTemporaryDir dir;
    const QString name = UniqueName("VireoHandOverTest");
    RunningProgram first(CopyProgram(dir, "a", name));
    ASSERT_TRUE(first.KeepsRunning(1500));
    QProcess second;
    second.start(CopyProgram(dir, "b", name), {dir.filePath("a")});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("b/ZULCfg.ini")));
    EXPECT_EQ(first.process.state(), QProcess::Running);
}
