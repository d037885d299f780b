// The scratch folder of a run: private, locked while it lives, removed with its files when it
// goes; the folders of runs that died are swept, those of live runs kept.

#include "platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const std::string kPrefix = "burn-tracks-";

bool Touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("pcm") == 3;
}

QStringList Folders(const QString& parent)
{
    return QDir(parent).entryList({QString::fromStdString(kPrefix) + "*"},
                                  QDir::Dirs | QDir::Hidden);
}

} // namespace

TEST(ScratchFolder, IsPrivateAndGoesWithItsFiles)
{
    QTemporaryDir base;
    const QString parent = base.filePath("cache/VireoAudioConverter");
    std::string error;
    auto folder = platform::ScratchFolder::Create(parent.toStdString(), kPrefix, &error);
    ASSERT_TRUE(folder) << error;
    const QString path = QString::fromStdString(folder->Path());
    EXPECT_EQ(QFileInfo(path).dir().path(), parent);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    ASSERT_TRUE(Touch(path + "/track-1.pcm"));
    // A link inside is removed itself; its target outside stays.
    const QString outside = base.filePath("outside.pcm");
    ASSERT_TRUE(Touch(outside));
    ASSERT_TRUE(QFile::link(outside, path + "/track-2.pcm"));
    // A live folder is no stale one, not even to its own process.
    EXPECT_EQ(platform::ScratchFolder::RemoveStale(parent.toStdString(), kPrefix), 0);
    EXPECT_TRUE(QFileInfo::exists(path + "/track-1.pcm"));
    folder.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST(ScratchFolder, SweepRemovesOnlyFoldersNoRunHolds)
{
    QTemporaryDir base;
    const QString parent = base.path();
    // A killed run: its lock file is there, nobody holds it.
    ASSERT_TRUE(QDir(parent).mkdir("burn-tracks-dead01"));
    ASSERT_TRUE(Touch(parent + "/burn-tracks-dead01/.lock"));
    ASSERT_TRUE(Touch(parent + "/burn-tracks-dead01/track.pcm"));
    // A run still going: another open of its lock file holds it.
    ASSERT_TRUE(QDir(parent).mkdir("burn-tracks-live01"));
    ASSERT_TRUE(Touch(parent + "/burn-tracks-live01/.lock"));
    const int held = ::open(QFile::encodeName(parent + "/burn-tracks-live01/.lock").constData(),
                            O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // A folder just being made, not yet locked, and folders that are not ours by name.
    ASSERT_TRUE(QDir(parent).mkdir("burn-tracks-young1"));
    ASSERT_TRUE(QDir(parent).mkdir("burn-tracks-toolongname"));
    ASSERT_TRUE(QDir(parent).mkdir("other-folder"));
    ASSERT_TRUE(Touch(parent + "/other-folder/.lock"));

    EXPECT_EQ(platform::ScratchFolder::RemoveStale(parent.toStdString(), kPrefix), 1);
    EXPECT_EQ(Folders(parent),
              (QStringList{"burn-tracks-live01", "burn-tracks-toolongname", "burn-tracks-young1"}));
    EXPECT_TRUE(QFileInfo::exists(parent + "/other-folder/.lock"));
    EXPECT_TRUE(QFileInfo::exists(parent + "/burn-tracks-live01/.lock"));

    // Once its run has ended, the folder is stale too.
    ::close(held);
    EXPECT_EQ(platform::ScratchFolder::RemoveStale(parent.toStdString(), kPrefix), 1);
    EXPECT_FALSE(QFileInfo::exists(parent + "/burn-tracks-live01"));
}

TEST(ScratchFolder, ParentThatCannotBeMadeIsAFailureWithItsReason)
{
    QTemporaryDir base;
    const QString file = base.filePath("plain-file");
    ASSERT_TRUE(Touch(file));
    std::string error;
    EXPECT_FALSE(platform::ScratchFolder::Create((file + "/cache").toStdString(), kPrefix, &error));
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}
