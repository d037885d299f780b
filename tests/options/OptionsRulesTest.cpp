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

TEST(OptionsRules, ForbiddenNameCharactersAreDroppedAndTheCursorFollows)
{
    struct Case
    {
        QString text;
        int cursor;
        QString kept;
        int keptCursor;
    };
    const Case cases[] = {
        {"a:b", 2, "ab", 1}, // the colon just typed
        {"a:b", 3, "ab", 2}, // cursor behind the whole text
        {"ab:", 1, "ab", 1}, // removed behind the cursor: the cursor stays
        {"Merged", 6, "Merged", 6},
        {"\\/:*?\"<>|x", 10, "x", 1},
        {"a - b.", 6, "a - b.", 6}, // blanks, dashes and dots are fine
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        int cursor = c.cursor;
        EXPECT_EQ(DropForbiddenNameChars(text, cursor), c.kept != c.text) << S(c.text);
        EXPECT_EQ(S(text), S(c.kept));
        EXPECT_EQ(cursor, c.keptCursor) << S(c.text);
    }
    for (const char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'})
        EXPECT_TRUE(IsForbiddenNameChar(QChar(c))) << c;
    EXPECT_FALSE(IsForbiddenNameChar(QChar('-')));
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
