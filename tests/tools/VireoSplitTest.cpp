#include "support/Decode.h"
#include "support/Tone.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;

struct Result
{
    int exitCode = -1;
    QStringList lines;
    QString err;
};

Result Split(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIREO_BINARY_DIR "/vireo"), QStringList{"split"} + arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

TEST(VireoSplit, PiecesAreNamedAndCutAsTheWindowCutsThem)
{
    struct Case
    {
        QStringList options;
        std::vector<int64_t> seconds;
    };
    const Case cases[] = {
        {{"--at", "10000,20000"}, {10, 10, 10}},
        {{"--at", "20000,10000", "--unused", "2"}, {20, 10}},
        {{"--at", "10000,20000", "--unused", "1"}, {10, 10}},
        {{"--at", "10000,20000", "--unused", "1,2,3"}, {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString source = dir.filePath("Track.wav");
        ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 2, 30 * kRate));
        const Result result = Split(c.options + QStringList{source});
        const std::string what = c.options.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 0) << what << result.err.toStdString();
        ASSERT_EQ(result.lines.size(), qsizetype(c.seconds.size())) << what;
        for (size_t k = 0; k < c.seconds.size(); ++k) {
            const QString piece = dir.filePath(QStringLiteral("Track-Splitted%1.wav").arg(k));
            EXPECT_EQ(result.lines.at(qsizetype(k)), piece) << what;
            EXPECT_EQ(testsupport::DecodeWithFFmpeg(piece).frames, c.seconds[k] * kRate) << what;
        }
        EXPECT_EQ(QDir(dir.path()).entryList({"*_Tmp*"}, QDir::Files), QStringList()) << what;
    }
}

TEST(VireoSplit, TakenNamesGetNew)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Track.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 2, 3 * kRate));
    ASSERT_EQ(Split({"--at", "1000", source}).exitCode, 0);
    const Result again = Split({"--at", "1000", source});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.lines, QStringList({dir.filePath("Track-Splitted0 New.wav"),
                                        dir.filePath("Track-Splitted1 New.wav")}));
}

TEST(VireoSplit, MinutesAndSecondsOutputFolderAndOverwrite)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Track.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 2, 3 * kRate));
    const QString pieces = dir.filePath("pieces");
    const Result first = Split({"--at", "0:01.500", "-o", pieces, source});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QStringList names = {pieces + "/Track-Splitted0.wav", pieces + "/Track-Splitted1.wav"};
    EXPECT_EQ(first.lines, names);
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(names[0]).frames, kRate * 3 / 2);
    // --overwrite replaces the pieces instead of adding " New".
    const Result again = Split({"--at", "0:02", "--output-dir", pieces, "--overwrite", source});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.lines, names);
    EXPECT_EQ(testsupport::DecodeWithFFmpeg(names[0]).frames, kRate * 2);
    EXPECT_EQ(QDir(pieces).entryList(QDir::Files).size(), 2);
}

TEST(VireoSplit, UsageAndFailures)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("Track.wav");
    ASSERT_TRUE(testsupport::WriteWavTone(source, kRate, 2, kRate));
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {{source}, 2, "--at"},
        {{"--at", "abc", source}, 2, "--at"},
        {{"--at", "500", "--unused", "0", source}, 2, "--unused"},
        {{"--at", "500", "--unused", "3", source}, 2, "no section 3"},
        {{"--at", "500", "--bogus", source}, 2, "Unknown option 'bogus'"},
        {{"--at", "500", dir.filePath("none.wav")}, 1, "no such file"},
        // A point past the end would silently give fewer pieces than asked for.
        {{"--at", "5000", source}, 2, "the split point 0:05.000 is at or past the end (0:01.000)"},
        {{"--at", "500,0:01", source}, 2, "the split point 0:01.000 is at or past the end"},
        {{"--at", "1:5", source}, 2, "--at 1:5: give times"},
        {{"--at", "500", "-o", source + "/x", source}, 2, "--output-dir"},
    };
    for (const Case& c : cases) {
        const Result result = Split(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Track.wav"}));
}
