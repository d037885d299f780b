#include "support/DiscImage.h"
#include "support/Tone.h"
#include "support/VireoProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = testsupport::VireoResult;

Result Vireo(const QStringList& arguments)
{
    return testsupport::RunVireo(arguments);
}

QString State(const QString& folder)
{
    QFile file(QDir(folder).filePath("disc.state"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class VireoBurn : public ::testing::Test
{
protected:
    QString Image() const { return QStringLiteral("image:") + dir_.filePath("disc"); }
    QString Disc(const char* name) const { return QDir(dir_.filePath("disc")).filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(VireoBurn, AnAudioCdOfThreeFormatsHoldsTheirSamples)
{
    const QStringList sources = testsupport::MakeAudioCdSources(dir_.path());
    ASSERT_EQ(sources.size(), 3);
    const Result burned =
        Vireo(QStringList{"burn", "--drive", Image(), "--type", "audio"} + sources);
    ASSERT_EQ(burned.exitCode, 0) << burned.err.toStdString();
    EXPECT_TRUE(burned.out.contains("Burning Audio CD ...")) << burned.out.toStdString();
    EXPECT_TRUE(burned.out.contains("100 % done, drive buffer")) << burned.out.toStdString();
    EXPECT_TRUE(burned.out.contains("Burn Success!")) << burned.out.toStdString();
    EXPECT_EQ(testsupport::CompareAudioImage(Disc("disc.bin"), sources).toStdString(), "");
    QFile cue(Disc("disc.cue"));
    ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(cue.readAll()).count("TRACK "), 3);

    // The disc is no longer blank: a second audio CD is refused, and nothing is changed.
    const Result again = Vireo({"burn", "--drive", Image(), "--type", "audio", sources[0]});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("Please insert a blank CD disc to burn."))
        << again.err.toStdString();
    EXPECT_EQ(testsupport::CompareAudioImage(Disc("disc.bin"), sources).toStdString(), "");

    // Erasing blanks the image drive, which then takes a new audio CD.
    const Result erased = Vireo({"erase", "--drive", Image()});
    ASSERT_EQ(erased.exitCode, 0) << erased.err.toStdString();
    EXPECT_TRUE(erased.out.contains("Erased"));
    EXPECT_TRUE(State(dir_.filePath("disc")).contains("status=blank"));
    EXPECT_FALSE(QFile::exists(Disc("disc.bin")));
    EXPECT_EQ(Vireo({"burn", "--drive", Image(), "--type", "audio", sources[1]}).exitCode, 0);
    EXPECT_EQ(testsupport::CompareAudioImage(Disc("disc.bin"), {sources[1]}).toStdString(), "");
}

TEST_F(VireoBurn, DataDiscsAppendSessionsKeepingTheEarlierFiles)
{
    const QStringList sources = testsupport::MakeAudioCdSources(dir_.path());
    ASSERT_EQ(sources.size(), 3);
    const Result first = Vireo({"burn", "--drive", Image(), "--type", "mp3", sources[1]});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Burning MP3 CD ..."));
    EXPECT_TRUE(testsupport::IsoListing(Disc("disc.iso")).contains("'two.mp3'"));

    const Result second =
        Vireo({"burn", "--drive", Image(), "--type", "data", sources[0], sources[2]});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    const QString listing = testsupport::IsoListing(Disc("disc.iso"));
    for (const char* name : {"'one.wav'", "'two.mp3'", "'three.ogg'"})
        EXPECT_TRUE(listing.contains(name)) << name << " in " << listing.toStdString();
    EXPECT_TRUE(State(dir_.filePath("disc")).contains("sessions=2"));
}

TEST_F(VireoBurn, RefusalsAndFailuresSayWhyAndExitNonZero)
{
    const QStringList sources = testsupport::MakeAudioCdSources(dir_.path());
    ASSERT_EQ(sources.size(), 3);
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"burn", "--drive", Image(), "--type", "audio"}, 2, "at least one file"},
        {{"burn", "--drive", Image(), "--type", "flac", sources[0]}, 2, "--type"},
        {{"burn", "--drive", Image(), "--type", "mp3", sources[0]}, 2, "not a file for a mp3"},
        {{"burn", "--drive", Image(), "--type", "audio", dir_.filePath("gone.wav")},
         1,
         "no such file"},
        {{"burn", "--drive", "image:", "--type", "audio", sources[0]}, 1, "needs a folder"},
        {{"erase"}, 2, "--drive"},
    };
    for (const auto& c : cases) {
        const Result result = Vireo(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.says))
            << c.arguments.join(' ').toStdString() << ": " << result.err.toStdString();
    }

    // The engine cannot write the image: its own words, never a success.
    QDir().mkpath(Disc("disc.bin.part"));
    const Result failed = Vireo({"burn", "--drive", Image(), "--type", "audio", sources[0]});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("Burn failed: ")) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("disc.bin.part")) << failed.err.toStdString();
    EXPECT_FALSE(failed.out.contains("Burn Success!"));
    EXPECT_FALSE(QFile::exists(Disc("disc.bin")));
}

} // namespace
