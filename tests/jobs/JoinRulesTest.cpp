#include "jobs/JoinRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kAt(QDate(2007, 3, 5), QTime(14, 3, 9));

TEST(JoinRules, NameFromTheSettingsAndTheMoment)
{
    struct Case
    {
        const char* pre;
        const char* pos;
        bool useDate;
        const char* name;
    };
    const Case cases[] = {
        {"Merged", "", true, "Merged 2007-03-05 14-03-09"},
        {"  Merged ", " take 2 ", true, "Merged 2007-03-05 14-03-09 take 2"},
        {"Merged", "x", false, "Merged 14-03-09 x"},
        {"", "", false, "14-03-09"},
        // Settings texts are outside input: no part makes a folder or climbs out of one.
        {"../../x", "", false, ".._.._x 14-03-09"},
        {"..", "/etc/passwd", false, "14-03-09 _etc_passwd"},
        {"a\\b", "c\nd", false, "a_b 14-03-09 c_d"},
    };
    for (const Case& c : cases) {
        PublishedSettings s;
        s.JoinPreName = c.pre;
        s.JoinPosName = c.pos;
        s.JoinUseDate = c.useDate;
        EXPECT_EQ(JoinName(s, kAt).toStdString(), c.name);
    }
}

TEST(JoinRules, TargetInTheOutputFolderWithNewWhileTheNameExists)
{
    QTemporaryDir dir;
    PublishedSettings s;
    s.JoinOutputPath = dir.path(); // stored without its slash
    const QString first = dir.filePath("Merged 2007-03-05 14-03-09.mp3");
    EXPECT_EQ(JoinTargetName(s, "MP3", kAt), first);
    QFile(first).open(QIODevice::WriteOnly);
    EXPECT_EQ(JoinTargetName(s, "MP3", kAt), dir.filePath("Merged 2007-03-05 14-03-09 New.mp3"));
    s.JoinAddNew = false;
    EXPECT_EQ(JoinTargetName(s, "MP3", kAt), first);
    EXPECT_EQ(JoinTargetName(s, "WAV", kAt), dir.filePath("Merged 2007-03-05 14-03-09.wav"));
}

TEST(JoinRules, MergingText)
{
    EXPECT_EQ(MergingText(42).toStdString(), "Merging: 42 % done");
}

} // namespace
