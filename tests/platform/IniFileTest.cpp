#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using platform::IniFile;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(IniFile, SectionsAndKeysMatchWithoutCaseAndFirstOccurrenceWins)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.SetContent("[OutputFormat]\nWavFreq=2\nwavfreq=5\n[outputformat]\nMP3Freq=7\n");
    EXPECT_EQ(ini.ReadInteger("OUTPUTFORMAT", "WAVFREQ", -1), 2);
    // The second header of the same name is never reached.
    EXPECT_EQ(ini.ReadInteger("OutputFormat", "MP3Freq", -1), -1);
}

TEST(IniFile, ValuesReadAsTheyStand)
{
    struct Case
    {
        QByteArray line;
        QString expected;
    };
    const Case cases[] = {
        {"Path=\\", "\\"},
        {"Path = /home/user/Music/ ", "/home/user/Music/"},
        {"Path=\"quoted\"", "\"quoted\""},
        {"Path=a=b", "a=b"},
        {"Path=", ""},
    };
    for (const Case& c : cases) {
        IniFile ini(QStringLiteral("unused.ini"));
        ini.SetContent("[S]\n" + c.line + "\n");
        EXPECT_EQ(ini.ReadString("S", "Path", "default"), c.expected) << c.line.constData();
    }
}

TEST(IniFile, IntegersNeedTheWholeValue)
{
    struct Case
    {
        QByteArray value;
        int expected;
    };
    const Case cases[] = {{"12", 12}, {"-3", -3}, {"abc", 99}, {"12abc", 99}, {"", 99}, {"5", 5}};
    for (const Case& c : cases) {
        IniFile ini(QStringLiteral("unused.ini"));
        ini.SetContent("[S]\nK=" + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << c.value.constData();
    }
    IniFile ini(QStringLiteral("unused.ini"));
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 99), 99);
    ini.SetContent("[S]\nFlag=5\nOff=0\n");
    EXPECT_TRUE(ini.ReadBool("S", "Flag", false));
    EXPECT_FALSE(ini.ReadBool("S", "Off", true));
}

TEST(IniFile, TextReadsAreCutAt2047Characters)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.SetContent("[S]\nK=" + QByteArray(3000, 'x') + "\n");
    EXPECT_EQ(ini.ReadString("S", "K", {}).size(), IniFile::kMaxTextLength);
}

TEST(IniFile, WritingAKeyKeepsEveryOtherLineByteForByte)
{
    const QByteArray before =
        "; kept comment\r\n[OutputFormat]\r\nWavFreq=5\r\nUnknownKey = odd  value\r\n\r\n"
        "[Other]\r\nX=1\r\n";
    IniFile ini(QStringLiteral("unused.ini"));
    ini.SetContent(before);
    ini.WriteInteger("outputformat", "WAVFREQ", 2);
    ini.WriteString("OutputFormat", "MP3Freq", "1");
    ini.WriteString("NewSection", "Key", "\\");
    EXPECT_EQ(ini.Content(),
              "; kept comment\r\n[OutputFormat]\r\nWavFreq=2\r\nUnknownKey = odd  value\r\n"
              "MP3Freq=1\r\n\r\n[Other]\r\nX=1\r\n[NewSection]\r\nKey=\\\r\n");
    EXPECT_EQ(ini.ReadString("NewSection", "Key", {}), "\\");
}

TEST(IniFile, SaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    WriteAll(path, "[Keep]\nUnknown=1\n[Edit]\nK=old\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString("Edit", "K", "new");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadAll(path), "[Keep]\nUnknown=1\n[Edit]\nK=new\n");
    IniFile again(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.ReadString("edit", "k", {}), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}

TEST(IniFile, SaveCutShortLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    WriteAll(path, "[S]\nK=old\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString("S", "K", QString(8000, 'x'));
    // A file size limit makes the write run short, as a full disk would, even for root.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = ini.Save();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), "[S]\nK=old\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}

TEST(IniFile, LineBreaksInsideAValueStayOnItsLine)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.WriteString("S", "K", "two\nlines\r\n[Injected]");
    EXPECT_EQ(ini.Content(), "[S]\nK=two lines  [Injected]\n");
    EXPECT_EQ(ini.Sections(), QStringList{"S"});
}

TEST(IniFile, SaveIntoAMissingFolderFails)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("no/such/folder/a.ini"));
    ini.WriteString("S", "K", "v");
    EXPECT_FALSE(ini.Save());
}

TEST(IniFile, KeysSectionsAndErasing)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.SetContent("[A]\nx=1\ny=2\n[B]\nz=3\n");
    EXPECT_EQ(ini.Sections(), (QStringList{"A", "B"}));
    EXPECT_EQ(ini.Keys("a"), (QStringList{"x", "y"}));
    ini.DeleteKey("A", "X");
    EXPECT_FALSE(ini.HasKey("A", "x"));
    ini.EraseSection("a");
    EXPECT_EQ(ini.Content(), "[B]\nz=3\n");
}

TEST(IniFile, TheIndexFollowsEveryChange)
{
    IniFile ini(QStringLiteral("unused.ini"));
    ini.SetContent("[A]\nk=first\nK=second\n\n[B]\nz=3\n[a]\nk=never\n");
    // A key written after a blank line's section goes before the blank line; later keys still
    // find their own lines.
    ini.WriteString("A", "new", "1");
    ini.WriteString("b", "y", "2");
    EXPECT_EQ(ini.ReadString("a", "NEW", {}), "1");
    EXPECT_EQ(ini.ReadString("B", "z", {}), "3");
    // Deleting the first of two equal keys lets the second one answer, as a rescan would.
    ini.DeleteKey("A", "K");
    EXPECT_EQ(ini.ReadString("A", "k", {}), "second");
    ini.WriteString("A", "k", "third");
    EXPECT_EQ(ini.Content(), "[A]\nK=third\nnew=1\n\n[B]\nz=3\ny=2\n[a]\nk=never\n");
    // Erasing the first section makes the next one of that name the one read.
    ini.EraseSection("A");
    EXPECT_EQ(ini.ReadString("A", "k", {}), "never");
    EXPECT_EQ(ini.ReadString("B", "y", {}), "2");
}

TEST(IniFile, LoadRefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.ini")));
    IniFile ini(dir.filePath("folder.ini"));
    ini.SetContent("[S]\nK=left over\n");
    EXPECT_FALSE(ini.Load());
    EXPECT_TRUE(ini.LoadError().endsWith("folder.ini is not a regular file"))
        << ini.LoadError().toStdString();
    EXPECT_FALSE(ini.HasKey("S", "K"));
    // A missing file reads as empty and is no error.
    IniFile missing(dir.filePath("none.ini"));
    EXPECT_TRUE(missing.Load());
    EXPECT_TRUE(missing.LoadError().isEmpty());
}
