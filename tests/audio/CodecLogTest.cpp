#include "audio/codec/CodecLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What the messages of `log` print on the error stream, caught in a file for the time.
QString CaughtErrorStream(const QTemporaryDir& dir, void (*log)())
{
    const QString path = dir.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
    log();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    QFile caught(path);
    caught.open(QIODevice::ReadOnly);
    return QString::fromUtf8(caught.readAll());
}

void LogEachLevel()
{
    av_log(nullptr, AV_LOG_INFO, "a note\n");
    av_log(nullptr, AV_LOG_WARNING, "a warning\n");
    av_log(nullptr, AV_LOG_VERBOSE, "a detail\n");
    av_log(nullptr, AV_LOG_DEBUG, "a debugging line\n");
    // One line in two pieces, as av_dump_format and others write.
    av_log(nullptr, AV_LOG_ERROR, "an error ");
    av_log(nullptr, AV_LOG_ERROR, "in two pieces\n");
}

TEST(CodecLog, ErrorsOnlyByDefaultAndNotesUpToVerboseWhenAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = QString::fromLocal8Bit(program_invocation_short_name);
    const QString error = QStringLiteral("%1: an error in two pieces\n").arg(name);

    // Installed before the test ran, without a call.
    EXPECT_EQ(CaughtErrorStream(dir, LogEachLevel), error);

    struct Case
    {
        bool verbose;
        QString expected;
    };
    const Case cases[] = {
        {true, QStringLiteral("%1: a note\n%1: a warning\n%1: a detail\n").arg(name) + error},
        {false, error},
    };
    for (const Case& c : cases) {
        audio::SetCodecLog(c.verbose);
        EXPECT_EQ(CaughtErrorStream(dir, LogEachLevel), c.expected) << c.verbose;
    }
}

} // namespace
