// Files put in place: synced and renamed at once, or renamed at once with their sync left to the
// caller; either way the name holds the whole new file and the old one is gone.

#include "platform/FileSync.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

TEST(FileSync, PutsTheWholeFileInPlaceOverWhatTheNameHeld)
{
    using Put = bool (*)(const QString&, const QString&);
    struct Case
    {
        const char* name;
        Put put;
    };
    for (const Case c : {Case{"synced", &platform::PutFileInPlace},
                         Case{"writeback started", &platform::MoveFileInPlace}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString scratch = dir.filePath("track.part"), target = dir.filePath("track.wav");
        const QByteArray bytes(3 << 20, 'a');
        ASSERT_TRUE(Write(target, "an older take"));
        ASSERT_TRUE(Write(scratch, bytes));
        EXPECT_TRUE(c.put(scratch, target));
        EXPECT_FALSE(QFile::exists(scratch));
        EXPECT_EQ(Read(target), bytes);
        EXPECT_TRUE(platform::SyncFile(target));
        // Nothing to move: the target stays as it was.
        EXPECT_FALSE(c.put(dir.filePath("missing"), target));
        EXPECT_EQ(Read(target), bytes);
    }
}

TEST(FileSync, SyncsAFolderThatExists)
{
    QTemporaryDir dir;
    EXPECT_TRUE(platform::SyncFolder(dir.path()));
    EXPECT_FALSE(platform::SyncFolder(dir.filePath("gone")));
    ASSERT_TRUE(Write(dir.filePath("file"), "x"));
    EXPECT_FALSE(platform::SyncFolder(dir.filePath("file"))); // not a folder
}
