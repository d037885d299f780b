#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kScripts = QStringLiteral(VIREO_TEST_DATA "/../../scripts");

struct Result
{
    int exitCode = -1;
    QString err;
};

Result RunScript(const QString& name, const QStringList& arguments,
                 const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(kScripts + '/' + name, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A stand-in apt-get on PATH: fails with `failure` for its first `failures` calls, then succeeds;
// every call's arguments go to calls.txt.
QProcessEnvironment FakeAptGet(const QTemporaryDir& dir, int failures, const QString& failure)
{
    QFile script(dir.filePath("apt-get"));
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "echo \"$*\" >> '%1/calls.txt'\n"
                                "n=$(wc -l < '%1/calls.txt')\n"
                                "if [ \"$n\" -le %2 ]; then echo '%3' >&2; exit 100; fi\n")
                     .arg(dir.path())
                     .arg(failures)
                     .arg(failure)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", dir.path() + ':' + environment.value("PATH"));
    environment.insert("VIREO_APT_RETRY_SECONDS", "0");
    return environment;
}

QStringList Calls(const QTemporaryDir& dir)
{
    QFile calls(dir.filePath("calls.txt"));
    calls.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(calls.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(Scripts, AptWaitsWhileAnotherHoldsTheLockAndPassesOtherFailuresOn)
{
    {
        QTemporaryDir dir;
        const Result result = RunScript(
            "apt-get-waiting", {"install", "-y", "pkg"},
            FakeAptGet(dir, 2,
                       "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process "
                       "1234 (apt)"));
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList calls = Calls(dir);
        ASSERT_EQ(calls.size(), 3);
        EXPECT_TRUE(calls[2].endsWith("install -y pkg")) << calls[2].toStdString();
        EXPECT_TRUE(result.err.contains("waiting for it"));
    }
    {
        QTemporaryDir dir;
        const Result result = RunScript("apt-get-waiting", {"install", "nosuch"},
                                        FakeAptGet(dir, 5, "E: Unable to locate package nosuch"));
        EXPECT_EQ(result.exitCode, 100);
        EXPECT_EQ(Calls(dir).size(), 1);
    }
}

TEST(Scripts, RunSaysWhenTheProgramAlreadyRuns)
{
    QTemporaryDir dir;
    const QString stand = dir.filePath("VireoAudioConverter");
    ASSERT_TRUE(QFile::copy("/bin/sleep", stand));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Result before = RunScript("running-copy", {}, environment);
    QProcess copy;
    copy.start(stand, {"60"});
    ASSERT_TRUE(copy.waitForStarted());
    const Result during = RunScript("running-copy", {}, environment);
    copy.kill();
    copy.waitForFinished();
    // A copy of the program may run on the machine that runs the tests; it is told apart by pid.
    if (before.exitCode == 0) GTEST_SKIP() << "the program runs here already";
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_EQ(during.exitCode, 0);
    EXPECT_TRUE(during.err.contains("already running")) << during.err.toStdString();
    EXPECT_TRUE(during.err.contains(QString::number(copy.processId())) ||
                during.err.contains("process"));
}

TEST(Scripts, TheProgramFolderHoldsNoTestPrograms)
{
    const QStringList tests =
        QDir(QStringLiteral(VIREO_BINARY_DIR)).entryList({"*Test", "*QTest"}, QDir::Files);
    EXPECT_TRUE(tests.isEmpty()) << tests.join(' ').toStdString();
}

} // namespace
