// vireo drives with the burner's writers: the image recorder of a folder, with the disc in it as
// burns change it, and never a drive of the machine when only images are asked for.

#include "support/DiscImage.h"
#include "support/VireoProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::RunVireo;
using Result = testsupport::VireoResult;

namespace {

constexpr const char* kRecorder = "Z: Vireo Image Recorder (folder)\twriter\timage:";
constexpr const char* kRecorderCapabilities = "\treads CD; writes CD-R, CD-RW\t";

} // namespace

TEST(VireoDrives, TheImageRecorderShowsItsDiscBlankThenClosed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("disc");
    const QString recorder = kRecorder + folder + kRecorderCapabilities;
    const QStringList listing = {"drives", "--only-images", "--image-folder", folder};

    // A folder not made yet holds a blank 80-minute CD-RW; listing it creates nothing.
    const Result blank = RunVireo(listing);
    ASSERT_EQ(blank.exitCode, 0) << blank.err.toStdString();
    EXPECT_EQ(blank.out, recorder + "CD-RW blank, 0 sessions, 0 MB used, 703 MB free\n");
    EXPECT_FALSE(QDir(folder).exists());

    const QStringList sources = testsupport::MakeAudioCdSources(dir.filePath("music"));
    ASSERT_EQ(sources.size(), 3);
    const Result burned =
        RunVireo(QStringList{"burn", "--drive", "image:" + folder, "--type", "audio"} + sources);
    ASSERT_EQ(burned.exitCode, 0) << burned.err.toStdString();

    // After the burn the disc is closed; its cue sheet, given as an image, follows the writers.
    const QString cue = QDir(folder).filePath("disc.cue");
    const Result closed = RunVireo(listing + QStringList{cue});
    ASSERT_EQ(closed.exitCode, 0) << closed.err.toStdString();
    const QStringList lines = closed.out.split('\n', Qt::SkipEmptyParts);
    // The image's own lines follow: its three tracks, as its sheet lists them.
    ASSERT_EQ(lines.size(), 5) << closed.out.toStdString();
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("  track 0%1\tAUDIO\t").arg(i - 1)))
            << lines[i].toStdString();
    EXPECT_TRUE(lines[0].startsWith(recorder + "CD-RW closed, 1 session, 1 MB used, 0 MB free"))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1],
              QStringLiteral("[disc.cue]  Disc image  %1  \timage\t%2\tread offset 0").arg(folder, cue));

    // Erased, it is blank again.
    ASSERT_EQ(RunVireo({"erase", "--drive", "image:" + folder}).exitCode, 0);
    EXPECT_TRUE(RunVireo(listing).out.contains(recorder + "CD-RW blank, 0 sessions"));
}

TEST(VireoDrives, ADataSessionLeavesTheDiscAppendable)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("disc");
    const QStringList sources = testsupport::MakeAudioCdSources(dir.filePath("music"));
    ASSERT_EQ(sources.size(), 3);
    ASSERT_EQ(
        RunVireo({"burn", "--drive", "image:" + folder, "--type", "mp3", sources[1]}).exitCode, 0);
    const Result listed = RunVireo({"drives", "--only-images", "--image-folder", folder});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith(kRecorder + folder + kRecorderCapabilities +
                                      "CD-RW appendable, 1 session, "))
        << listed.out.toStdString();
    EXPECT_TRUE(listed.out.endsWith(" MB free\n"));
}

TEST(VireoDrives, OnlyImagesListsNoWriterWithoutAFolderAndBadFoldersAreSaid)
{
    QTemporaryDir dir;
    // Neither a reader nor a writer of the machine, and no recorder without a folder.
    const Result none = RunVireo({"drives", "--only-images"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, QString());
    EXPECT_TRUE(none.err.contains("CD\\DVD drives were not detected!"));

    const Result empty = RunVireo({"drives", "--only-images", "--image-folder", ""});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("--image-folder needs a folder"));

    // A relative folder is listed as the absolute one `vireo burn` is then given.
    const Result relative =
        RunVireo({"drives", "--only-images", "--image-folder", "here"}, dir.path());
    EXPECT_EQ(relative.exitCode, 0);
    EXPECT_TRUE(relative.out.startsWith(kRecorder + QDir(dir.path()).filePath("here") + "\t"))
        << relative.out.toStdString();

    // A folder whose state file is damaged: the disc cannot be read, and that is said.
    QDir().mkpath(dir.filePath("bad"));
    QFile state(dir.filePath("bad/disc.state"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("medium=DVD\n");
    state.close();
    const Result damaged =
        RunVireo({"drives", "--only-images", "--image-folder", dir.filePath("bad")});
    EXPECT_TRUE(damaged.out.contains("unreadable disc")) << damaged.out.toStdString();
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains("image:" + dir.filePath("bad") +
                                     ": Burner Get Medium Information Error: The state file of "
                                     "the image folder is damaged"))
        << damaged.err.toStdString();
}
