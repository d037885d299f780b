#include "support/DiscImage.h"
#include "support/Media.h"
#include "support/Tone.h"
#include "support/VireoProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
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
    EXPECT_TRUE(burned.out.endsWith("Burn Success!\nWritten: " + Disc("disc.cue") + "\n"))
        << burned.out.toStdString();
    EXPECT_EQ(testsupport::CompareAudioImage(Disc("disc.bin"), sources).toStdString(), "");
    QFile cue(Disc("disc.cue"));
    ASSERT_TRUE(cue.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(cue.readAll()).count("TRACK "), 3);

    // The disc is closed: a second audio CD is refused, and nothing is changed. No disc can be
    // inserted into a folder: the message says what to do instead.
    const Result again = Vireo({"burn", "--drive", Image(), "--type", "audio", sources[0]});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("The image folder already holds a closed disc: erase it "
                                   "(Select Burning Device) or choose an empty folder."))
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

// The frames of each track of an image's cue sheet, from its INDEX 01 times and the bin's size.
std::vector<int64_t> TrackFrames(const QString& cuePath, const QString& binPath)
{
    QFile cue(cuePath);
    if (!cue.open(QIODevice::ReadOnly)) return {};
    std::vector<int64_t> starts;
    for (const QString& line : QString::fromUtf8(cue.readAll()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith("INDEX 01 ")) continue;
        const QStringList msf = trimmed.mid(9).split(':');
        starts.push_back(
            ((msf[0].toLongLong() * 60 + msf[1].toLongLong()) * 75 + msf[2].toLongLong()) * 588);
    }
    starts.push_back(QFileInfo(binPath).size() / 4);
    std::vector<int64_t> frames;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        frames.push_back(starts[i + 1] - starts[i]);
    return frames;
}

TEST_F(VireoBurn, AnAudioCdTakesFlacAndRefusesOrPadsATrackShorterThanFourSeconds)
{
    const QString flac = dir_.filePath("long.flac");
    WriteMedia(flac, {{AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_FLAC, 44100, 2}}, 6.0);
    const QString shortTrack = dir_.filePath("short.wav");
    WriteSineWav(shortTrack, 44100, 2, 2.0);
    const Result refused = Vireo({"burn", "--drive", Image(), "--type", "audio", flac, shortTrack});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(
        "short.wav (0:02.000) is shorter than the 4 seconds an audio CD track must last."))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(Disc("disc.bin")));

    const Result padded =
        Vireo({"burn", "--drive", Image(), "--type", "audio", "--pad", flac, shortTrack});
    ASSERT_EQ(padded.exitCode, 0) << padded.err.toStdString();
    const std::vector<int64_t> frames = TrackFrames(Disc("disc.cue"), Disc("disc.bin"));
    ASSERT_EQ(frames.size(), 2u);
    // Tracks end on whole sectors of 588 frames: 6 s is 450 sectors; the padded one at least 4 s.
    EXPECT_EQ(frames[0], 6 * 44100);
    EXPECT_GE(frames[1], 4 * 44100);
    EXPECT_LT(frames[1], 4 * 44100 + 588);
    QFile bin(Disc("disc.bin"));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray bytes = bin.readAll();
    std::vector<int16_t> samples(size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2); // little-endian CD audio
    ASSERT_EQ(int64_t(samples.size()), 2 * (frames[0] + frames[1]));
    // The short track's sound, then silence to the end.
    const size_t second = size_t(2 * frames[0]);
    int16_t loudest = 0;
    for (size_t i = second; i < second + 2 * 44100 * 2; ++i)
        loudest = std::max<int16_t>(loudest, samples[i]);
    EXPECT_GT(loudest, 1000);
    for (size_t i = second + 2 * (2 * 44100 + 64); i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0) << "at sample " << i;
}

TEST_F(VireoBurn, DataDiscsAppendSessionsKeepingTheEarlierFiles)
{
    const QStringList sources = testsupport::MakeAudioCdSources(dir_.path());
    ASSERT_EQ(sources.size(), 3);
    const Result first = Vireo({"burn", "--drive", Image(), "--type", "mp3", sources[1]});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("Burning MP3 CD ..."));
    EXPECT_TRUE(first.out.endsWith("\nWritten: " + Disc("disc.iso") + "\n"))
        << first.out.toStdString();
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
