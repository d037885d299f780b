#include "support/CdImage.h"
#include "support/MusicBrainzReference.h"

#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/MusicBrainz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace audio::cd;
using namespace testsupport;

TEST(MusicBrainz, DiscIdFollowsThePublishedAlgorithm)
{
    QTemporaryDir dir;
    for (const int tracks : {1, 3, 12}) {
        SCOPED_TRACE(tracks);
        ImageSpec spec;
        for (int i = 0; i < tracks; ++i)
            spec.Tracks.push_back({75 + 13 * i, false, 300.0 + 50 * i, 0, {}, {}});
        const CdImage image = WriteCdImage(dir.filePath(QString::number(tracks)), spec);
        audio::TAudioCDGrabber2 grabber([] { return std::vector<CdDrive>{}; });
        grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
        grabber.RefreshDisc();
        EXPECT_EQ(MusicBrainzDiscId(grabber.Toc()), ReferenceMusicBrainzDiscId(image));
        EXPECT_EQ(MusicBrainzDiscId(grabber.Toc()).size(), 28);
    }
    EXPECT_EQ(MusicBrainzDiscId(CdToc{}), QString());
}

TEST(MusicBrainz, ReleasesOfTheDiscAreReadWithinTheirLimits)
{
    QFile file(QStringLiteral(VIREO_TEST_DATA "/musicbrainz-corpus/two-releases.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray two = file.readAll();
    const auto releases = ParseMusicBrainzReleases(two, "disc-id");
    ASSERT_TRUE(releases);
    ASSERT_EQ(releases->size(), 2u);
    const MusicBrainzRelease& first = (*releases)[0];
    EXPECT_EQ(first.Artist, "A & B");
    EXPECT_EQ(first.ArtistId, "a1");
    EXPECT_EQ(first.Year, 1999);
    EXPECT_EQ(first.Label, "L");
    EXPECT_EQ(first.ReleaseGroupId, "g1");
    ASSERT_EQ(first.Tracks.size(), 2u);
    EXPECT_EQ(first.Tracks[0].Artist, "A & B"); // no credit of its own: the release's
    EXPECT_EQ(first.Tracks[1].Artist, "C");
    EXPECT_EQ(first.Tracks[1].RecordingId, "rec2");
    EXPECT_EQ((*releases)[1].DiscNumber, 2);
    EXPECT_EQ(ParseMusicBrainzReleases(two, "another disc")->size(), 0u);

    QByteArray many = "{\"releases\":[";
    for (int i = 0; i <= kMusicBrainzMaxReleases; ++i)
        many += QByteArray(i ? "," : "") + "{\"id\":\"r\"}";
    many += "]}";
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray("[1]"),
                                  QByteArray("{\"releases\":3}"), many,
                                  QByteArray(kMusicBrainzMaxAnswerBytes + 1, ' ')})
        EXPECT_FALSE(ParseMusicBrainzReleases(bad, "disc-id")) << bad.left(30).toStdString();
}
