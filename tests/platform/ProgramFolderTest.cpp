#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MusicFolderEntry, ReadsTheFormsXdgUserDirsWrites)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Music"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR=\"$HOME/Musik\"  \n",
         "/home/ann/Musik"},
        {"XDG_MUSIC_DIR=\"/srv/audio\"\n", "/srv/audio"},
        {"XDG_MUSIC_DIR=\"$HOME\"\n", "/home/ann"},
        {"XDG_MUSIC_DIR=\"$HOME/Música\"", "/home/ann/Música"},
        // The first entry counts, as the shell's last assignment would not: a file has only one.
        {"XDG_MUSIC_DIR=\"$HOME/A\"\nXDG_MUSIC_DIR=\"$HOME/B\"\n", "/home/ann/A"},
        {"XDG_MUSIC_DIR=relative\n", ""},
        {"XDG_MUSIC_DIR=\"relative/music\"\n", ""},
        {"XDG_MUSIC_DIR=\"$(rm -rf /)\"\n", ""},
        {"XDG_MUSIC_DIR=\"\n", ""},
        {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MusicFolderEntry(QByteArray(c.text), "/home/ann"),
                  QString::fromUtf8(c.expected))
            << c.text;
}

class UserFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_ = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME")};
        QDir(dir_.path()).mkpath("home/Tunes");
        QDir(dir_.path()).mkpath("config");
        qputenv("HOME", dir_.filePath("home").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("HOME", saved_.first);
        qputenv("XDG_CONFIG_HOME", saved_.second);
    }
    void WriteUserDirs(const QByteArray& text)
    {
        QFile file(dir_.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
    std::pair<QByteArray, QByteArray> saved_;
};

TEST_F(UserFolders, TheMusicFolderIsTheUsersOneWhenItExistsElseHome)
{
    EXPECT_EQ(platform::MusicFolder(), dir_.filePath("home") + '/');
    WriteUserDirs("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    EXPECT_EQ(platform::MusicFolder(), dir_.filePath("home/Tunes") + '/');
    WriteUserDirs("XDG_MUSIC_DIR=\"$HOME/Gone\"\n");
    EXPECT_EQ(platform::MusicFolder(), dir_.filePath("home") + '/');
}

TEST_F(UserFolders, SettingsLiveInTheConfigHomeWhenNoneLiesBesideTheProgram)
{
    const QString name = "NoSuchSettings.ini";
    ASSERT_FALSE(QFile::exists(platform::ProgramFolder() + name));
    EXPECT_EQ(platform::SettingsFolder(name), dir_.filePath("config/VireoAudioConverter") + '/');
    EXPECT_TRUE(QDir(dir_.filePath("config/VireoAudioConverter")).exists());
}

} // namespace
