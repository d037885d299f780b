#include "audio/cd/ShiftedReader.h"
#include "audio/cd/AudioCDGrabber2.h"
#include "audio/cd/OffsetFinder.h"
#include "support/AccurateRipReference.h"
#include "support/CdImage.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace audio::cd;

namespace {

// A disc whose every frame tells where it is: left = frame number's low 16 bits, right = the
// high ones plus one, so that no frame of the disc is silence.
int16_t Left(int64_t frame)
{
    return int16_t(uint16_t(frame & 0xFFFF));
}
int16_t Right(int64_t frame)
{
    return int16_t(uint16_t((frame >> 16) + 1));
}

struct Disc
{
    int sectors = 40;
    int failAt = -1;        // the first sector the source cannot read
    std::vector<int> asked; // the first sector of every source call

    int Read(int first, int count, int16_t* out)
    {
        asked.push_back(first);
        EXPECT_GE(first, 0);
        EXPECT_LE(first + count, sectors);
        int read = 0;
        for (; read < count && first + read != failAt; ++read)
            for (int f = 0; f < 588; ++f) {
                const int64_t frame = int64_t(first + read) * 588 + f;
                out[(read * 588 + f) * 2] = Left(frame);
                out[(read * 588 + f) * 2 + 1] = Right(frame);
            }
        return read;
    }
};

} // namespace

TEST(ShiftedReader, EveryFrameIsTheDiscsShiftedOneOrSilenceOffTheAudio)
{
    struct Case
    {
        int offset;
        int trackFirst, trackSectors;
        int block; // sectors asked for at a time
    };
    const Case cases[] = {
        {0, 10, 10, 3},    {667, 10, 10, 26}, {-48, 0, 10, 4}, {588, 5, 10, 1}, {-588, 0, 8, 2},
        {3000, 30, 10, 7}, {-3000, 0, 12, 5}, {1, 39, 1, 1},   {-1, 0, 1, 1},   {700, 2, 30, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", track at " << c.trackFirst);
        Disc disc;
        ShiftedReader reader(c.trackFirst, 0, disc.sectors, c.offset);
        const auto source = [&](int first, int count, int16_t* out) {
            return disc.Read(first, count, out);
        };
        std::vector<int16_t> got;
        for (int done = 0; done < c.trackSectors;) {
            const int n = std::min(c.block, c.trackSectors - done);
            std::vector<int16_t> block(size_t(n) * 1176, int16_t(0x5555));
            ASSERT_EQ(reader.Read(n, block.data(), source), n);
            got.insert(got.end(), block.begin(), block.end());
            done += n;
        }
        for (int64_t i = 0; i < int64_t(c.trackSectors) * 588; ++i) {
            const int64_t frame = int64_t(c.trackFirst) * 588 + i + c.offset;
            const bool onDisc = frame >= 0 && frame < int64_t(disc.sectors) * 588;
            ASSERT_EQ(got[size_t(2 * i)], onDisc ? Left(frame) : 0) << "frame " << i;
            ASSERT_EQ(got[size_t(2 * i + 1)], onDisc ? Right(frame) : 0) << "frame " << i;
        }
    }
}

TEST(ShiftedReader, SeeksAndFailedReadsKeepTheFramesInPlace)
{
    Disc disc;
    ShiftedReader reader(10, 0, disc.sectors, 300);
    const auto source = [&](int first, int count, int16_t* out) {
        return disc.Read(first, count, out);
    };
    std::vector<int16_t> block(4 * 1176);
    reader.Seek(6);
    ASSERT_EQ(reader.Read(2, block.data(), source), 2);
    EXPECT_EQ(block[0], Left(16 * 588 + 300));

    // A source that gives up at sector 20 yields the whole sectors before it; reading again
    // after the fault goes on where the frames left off.
    disc.failAt = 20;
    reader.Seek(8);
    EXPECT_EQ(reader.Read(4, block.data(), source), 1);
    EXPECT_EQ(block[0], Left(18 * 588 + 300));
    disc.failAt = -1;
    ASSERT_EQ(reader.Read(2, block.data(), source), 2);
    EXPECT_EQ(block[0], Left(19 * 588 + 300));
    EXPECT_EQ(block[2 * 1176 - 2], Left(20 * 588 + 300 + 587));

    // The readable audio ends at a data track: no sector of it is asked for.
    Disc mixed;
    ShiftedReader edge(28, 0, 30, 1000);
    const auto mixedSource = [&](int first, int count, int16_t* out) {
        return mixed.Read(first, count, out);
    };
    ASSERT_EQ(edge.Read(2, block.data(), mixedSource), 2);
    for (int first : mixed.asked)
        EXPECT_LT(first, 30);
    EXPECT_EQ(block[2 * (2 * 588 - 1000)], 0);
    EXPECT_EQ(block[2 * (2 * 588 - 1001)], Left(30 * 588 - 1));
}

// The grabber shifts by its offset across the audio tracks and reads silence into the data track
// before them and past the lead-out.
TEST(ShiftedReader, TheGrabberReadsNeighbouringTracksAndSilenceOffTheAudio)
{
    QTemporaryDir dir;
    const testsupport::CdImage image =
        testsupport::WriteCdImage(dir.path(), testsupport::MixedDisc(2, 100));
    const std::vector<int16_t>& first = image.Samples[1];
    const std::vector<int16_t>& second = image.Samples[2];
    audio::TAudioCDGrabber2 grabber([] { return std::vector<CdDrive>{}; });
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    const auto frames = [](const std::vector<int16_t>& track, size_t from, size_t count) {
        return std::vector<int16_t>(track.begin() + ptrdiff_t(2 * from),
                                    track.begin() + ptrdiff_t(2 * (from + count)));
    };
    const std::vector<int16_t> silence(200, 0);
    const size_t length = first.size() / 2;
    struct Case
    {
        int track; // in the session, after the data track
        int offset;
        std::vector<int16_t> expected;
    };
    const auto join = [](std::vector<int16_t> a, const std::vector<int16_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {1, -100, join(silence, frames(first, 0, length - 100))},
        {1, 100, join(frames(first, 100, length - 100), frames(second, 0, 100))},
        {2, -100, join(frames(first, length - 100, 100), frames(second, 0, length - 100))},
        {2, 100, join(frames(second, 100, length - 100), silence)},
        {2, 0, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << ", offset " << c.offset);
        grabber.SetCurrentTrack(c.track);
        grabber.SetReadOffset(c.offset);
        ASSERT_TRUE(grabber.StartGrab());
        std::vector<int16_t> read;
        while (grabber.ReadSectors(26, nullptr) > 0)
            read.insert(read.end(), grabber.RawSamples().begin(), grabber.RawSamples().end());
        EXPECT_TRUE(grabber.GrabAtEnd());
        grabber.StopGrab();
        EXPECT_TRUE(read == c.expected);
    }
}

// A track found at its offset: the read is the true track shifted, the database holds the true
// track's checksums.
TEST(OffsetFinder, FindsTheOffsetTheReadIsShiftedBy)
{
    constexpr int kSectors = 470;
    std::vector<int16_t> truth(size_t(kSectors) * 1176);
    uint32_t noise = 12345;
    for (int16_t& sample : truth) {
        noise = noise * 1103515245u + 12345u;
        sample = int16_t(noise >> 16);
    }
    const testsupport::ReferenceSums sums = testsupport::ReferenceChecksums(truth, false, false);
    const AccurateRipBlock v1Block{{4, sums.v1, testsupport::ReferenceOffsetChecksum(truth)}};
    const AccurateRipBlock v2Block{{9, sums.v2, testsupport::ReferenceOffsetChecksum(truth)}};
    // The disc's own samples around the track are silence here: the read holds the shifted track
    // with the search's margin either side.
    for (int offset : {0, 667, -48, 3000, -3000, 1}) {
        SCOPED_TRACE(offset);
        const int64_t margin = int64_t(kOffsetSearchSectors) * 588;
        SearchedTrack track;
        track.TrackSectors = kSectors;
        track.Samples.assign(truth.size() + size_t(4 * margin), 0);
        // The drive reads the frame at track position p from the true frame p - offset.
        for (int64_t p = -margin; p < int64_t(kSectors) * 588 + margin; ++p) {
            const int64_t source = p - offset;
            if (source < 0 || source >= int64_t(kSectors) * 588) continue;
            track.Samples[size_t(2 * (p + margin))] = truth[size_t(2 * source)];
            track.Samples[size_t(2 * (p + margin) + 1)] = truth[size_t(2 * source + 1)];
        }
        const std::vector<TrackOffsetMatch> both = FindTrackOffsets(track, {v1Block, v2Block});
        ASSERT_EQ(both.size(), 1u);
        EXPECT_EQ(both[0].Offset, offset);
        EXPECT_EQ(both[0].Confidence, 9);
        EXPECT_TRUE(both[0].V2);
        const std::vector<TrackOffsetMatch> v1 = FindTrackOffsets(track, {v1Block});
        ASSERT_EQ(v1.size(), 1u);
        EXPECT_EQ(v1[0].Confidence, 4);
        EXPECT_FALSE(v1[0].V2);
    }

    // No candidate without the checksum's sector, or with a wrong offset checksum.
    SearchedTrack shortTrack;
    shortTrack.TrackSectors = kOffsetChecksumSector;
    shortTrack.Samples.assign(size_t(kOffsetChecksumSector + 2 * kOffsetSearchSectors) * 1176, 1);
    EXPECT_TRUE(FindTrackOffsets(shortTrack, {v1Block}).empty());
    SearchedTrack track;
    track.TrackSectors = kSectors;
    track.Samples = truth;
    track.Samples.insert(track.Samples.begin(), size_t(kOffsetSearchSectors) * 1176, 0);
    track.Samples.insert(track.Samples.end(), size_t(kOffsetSearchSectors) * 1176, 0);
    AccurateRipBlock wrong = v1Block;
    wrong[0].OffsetChecksum ^= 1;
    EXPECT_TRUE(FindTrackOffsets(track, {wrong}).empty());
    EXPECT_EQ(FindTrackOffsets(track, {v1Block}).size(), 1u);
}

TEST(OffsetFinder, OffsetsOfMostTracksComeFirstWithTheirLeastConfidence)
{
    const std::vector<OffsetFinding> found = CombineOffsetMatches(
        {{{667, 5, true}, {30, 9, false}}, {{667, 3, false}}, {{-6, 12, true}}});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Offset, 667);
    EXPECT_EQ(found[0].Tracks, 2);
    EXPECT_EQ(found[0].Confidence, 3);
    EXPECT_EQ(found[1].Offset, -6);
    EXPECT_EQ(found[2].Offset, 30);
    EXPECT_TRUE(CombineOffsetMatches({{}, {}}).empty());
}
