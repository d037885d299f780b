// An Audio CD burned with vireo burn to the image recorder and ripped back with vireo rip from
// its cue sheet: the very samples of the sources, and their tags back from the disc's CD-TEXT.

#include "support/Decode.h"
#include "support/DiscImage.h"
#include "support/LoopbackHttpServer.h"
#include "support/VireoProcess.h"

#include "audio/AudioInformation2.h"
#include "audio/cd/CdChecksums.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString Hex(uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

TEST(VireoBurnRip, AnAudioCdRipsBackToItsSourcesSamplesAndTags)
{
    QTemporaryDir dir;
    const TaggedSources sources = MakeTaggedAudioCdSources(dir.filePath("music"));
    ASSERT_EQ(sources.Tracks.size(), size_t(3));
    QStringList paths;
    for (const TaggedSource& track : sources.Tracks)
        paths << track.Path;
    const QString disc = dir.filePath("disc");
    const VireoResult burned =
        RunVireo(QStringList{"burn", "--drive", "image:" + disc, "--type", "audio"} + paths);
    ASSERT_EQ(burned.exitCode, 0) << burned.err.toStdString();

    const QString rip = dir.filePath("rip/");
    QDir().mkpath(rip);
    const QString settings = dir.filePath("rip.ini");
    QFile ini(settings);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[OutputPath]\nRipOutputPath=%1\nRipOutputDefaultIndex=8\n%2")
                  .arg(rip, QLatin1String(kNoOutsideLookups))
                  .toUtf8());
    ini.close();
    QProcessEnvironment cache;
    cache.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    const VireoResult ripped = RunVireo({"rip", "--drive", QDir(disc).filePath("disc.cue"),
                                         "--no-cddb", "--to", "WAV", "--settings", settings},
                                        QString(), cache);
    ASSERT_EQ(ripped.exitCode, 0) << ripped.err.toStdString();
    const QStringList lines = ripped.out.split('\n', Qt::SkipEmptyParts);
    // Three tracks, then the rip's cue sheet and play list.
    ASSERT_EQ(lines.size(), 5) << ripped.out.toStdString();
    EXPECT_TRUE(lines[3].endsWith(".cue"));
    EXPECT_TRUE(lines[4].endsWith(".m3u"));

    // A cue sheet cannot quote a quote: the recorder writes an apostrophe for it. The slash is
    // kept in the title and made harmless in the file name only.
    const QString titles[] = {QStringLiteral("Say 'Hi' / Bye"), sources.Tracks[1].Title,
                              sources.Tracks[2].Title};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources.Tracks[i].Path.toStdString());
        const QString path =
            rip + QStringLiteral("0%1.").arg(i + 1) + QString(titles[i]).replace('/', '_') + ".wav";
        const std::vector<int16_t> expected = CdTrackSamplesOf(sources.Tracks[i].Path);
        ASSERT_FALSE(expected.empty());
        const Decoded decoded = DecodeWithFFmpeg(path, Samples::Keep);
        ASSERT_TRUE(decoded.ok) << path.toStdString() << "\n" << ripped.out.toStdString();
        EXPECT_EQ(decoded.rate, 44100);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_EQ(decoded.samples.size(), expected.size());
        EXPECT_TRUE(decoded.samples == expected);

        audio::cd::TrackChecksums sums(int64_t(expected.size() / 2), i == 0, i == 2);
        sums.Add(expected.data(), expected.size() / 2);
        EXPECT_EQ(
            lines[int(i)].toStdString(),
            QStringLiteral("%1  AccurateRip v1 %2  v2 %3  CRC32 %4")
                .arg(path, Hex(sums.AccurateRipV1()), Hex(sums.AccurateRipV2()), Hex(sums.Crc32()))
                .toStdString());

        audio::TAudioInformation2 information;
        information.OpenFile(path);
        const audio::TAudioInformation2::Tags tags = information.ReadTags();
        EXPECT_EQ(tags.Title.toStdString(), titles[i].toStdString());
        EXPECT_EQ(tags.Artist.toStdString(), sources.Artist.toStdString());
        EXPECT_EQ(tags.Album.toStdString(), sources.Album.toStdString());
        EXPECT_EQ(tags.Track, int(i) + 1);
    }
}
