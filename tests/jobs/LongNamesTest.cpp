// Names built from long texts fit the file system in every tool that names files, keep their
// suffix and extension, and can be created.
#include "core/FileNameFit.h"
#include "jobs/ConversionRules.h"
#include "jobs/JoinRules.h"
#include "jobs/RipRules.h"
#include "jobs/SplitRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kAt(QDate(2007, 3, 5), QTime(14, 3, 9));

struct Title
{
    const char* what;
    QString text;
};

std::vector<Title> LongTitles()
{
    return {{"300 bytes", QString(300, 'x')},
            {"120 multi-byte characters",
             QString::fromUtf8("\xE3\x81\x82\xC3\xA9\xF0\x9F\x8E\xB5").repeated(40)}};
}

// Every level below `root` fits, the name ends as asked, and the file can be made there.
void ExpectFitsAndCreates(const QString& root, const QString& path, const QString& ending,
                          const char* what)
{
    ASSERT_TRUE(path.startsWith(root)) << what << ": " << path.toStdString();
    for (const QString& level : path.mid(root.size()).split('/'))
        EXPECT_LE(Utf8Bytes(level), kMaxNameBytes) << what;
    EXPECT_TRUE(path.endsWith(ending)) << what << ": " << path.toStdString();
    EXPECT_FALSE(path.toUtf8().contains("\xEF\xBF\xBD")) << what << ": a character was split";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly))
        << what << ": " << file.errorString().toStdString();
}

TEST(LongNames, ConverterSplitterJoinerAndRipperNamesFit)
{
    for (const Title& title : LongTitles()) {
        QTemporaryDir dir;
        const QString root = dir.path() + "/";
        PublishedSettings s;
        s.ConvertAddNew = s.SplitAddNew = s.JoinAddNew = s.RipAddNew = true;

        // The source may hold a name of 255 bytes; its target gets " New" once it exists.
        const QString source = root + FitFileName(title.text, ".wav");
        QFile(source).open(QIODevice::WriteOnly);
        const QString converted = ConversionTargetName(source, "FLAC", s);
        ExpectFitsAndCreates(root, converted, ".flac", title.what);
        ExpectFitsAndCreates(root, ConversionTargetName(source, "FLAC", s), " New.flac",
                             title.what);
        ExpectFitsAndCreates(root, ConversionWritePath(converted), "_Tmp.flac", title.what);

        const auto exists = [](const QString& path) { return QFileInfo::exists(path); };
        const QString piece = SplitPieceName(root, title.text, 12, "MP3", true, exists);
        ExpectFitsAndCreates(root, piece, "-Splitted12.mp3", title.what);
        ExpectFitsAndCreates(root, SplitPieceName(root, title.text, 12, "MP3", true, exists),
                             "-Splitted12 New.mp3", title.what);

        s.JoinOutputPath = root;
        s.JoinPreName = title.text;
        s.JoinPosName = "end";
        ExpectFitsAndCreates(root, JoinTargetName(s, "OGG", kAt), ".ogg", title.what);
        ExpectFitsAndCreates(root, JoinTargetName(s, "OGG", kAt), " New.ogg", title.what);

        s.RipOutputPath = root + "rip/";
        QDir().mkpath(s.RipOutputPath);
        s.RipOutputDefaultIndex = 4; // "<artist>\<album>\<number>. <title>": three levels
        const RipNaming naming = RipNaming::From(s, {});
        const QString base = BuildRipFileName(naming, title.text, title.text, "07", title.text);
        const QString track = RipTargetName(base, ".opus", s.RipAddNew);
        ExpectFitsAndCreates(s.RipOutputPath, track, ".opus", title.what);
        ExpectFitsAndCreates(s.RipOutputPath, RipTargetName(base, ".opus", s.RipAddNew),
                             " New.opus", title.what);
        ExpectFitsAndCreates(s.RipOutputPath,
                             RipCompanionName(QFileInfo(track).absolutePath(), title.text, ".cue"),
                             ".cue", title.what);
    }
}

} // namespace
