#include "options/OptionsRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& text)
{
    return text.toStdString();
}

TEST(OptionsRules, PickedFolderHasExactlyOneTrailingSeparator)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"/", "/"},
        {"/home/me/music", "/home/me/music/"},
        {"/home/me/music/", "/home/me/music/"},
        {"/home/me/music//", "/home/me/music/"},
    };
    for (const auto& [folder, result] : cases)
        EXPECT_EQ(S(WithOneTrailingSeparator(folder)), S(result)) << S(folder);
}

TEST(OptionsRules, WriteTestFileIsNamedByTheTickCountTwice)
{
    EXPECT_EQ(S(WriteTestFileName("/tmp/out", 123456)), "/tmp/out/123456.123456");
    EXPECT_EQ(S(WriteTestFileName("/tmp/out/", 7)), "/tmp/out/7.7");
}

TEST(OptionsRules, FolderTakesFilesOnlyWhereAFileCanBeCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(FolderTakesFiles(dir.path()));
    EXPECT_TRUE(FolderTakesFiles(dir.path() + "/"));
    // The test file does not stay behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    EXPECT_FALSE(FolderTakesFiles(dir.path() + "/missing/"));
    EXPECT_FALSE(FolderTakesFiles(QString()));
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(FolderTakesFiles(plain.fileName() + "/below/"));
    EXPECT_FALSE(FolderTakesFiles(plain.fileName()));
}

TEST(OptionsRules, ReadOnlyFolderTakesNoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    QFile probe(folder + "/probe");
    const bool writableAnyway = probe.open(QIODevice::WriteOnly);
    if (writableAnyway) probe.remove();
    const bool takes = FolderTakesFiles(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writableAnyway) GTEST_SKIP() << "the permission bits do not bind this user (root)";
    EXPECT_FALSE(takes);
}

} // namespace
