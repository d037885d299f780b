#include "support/AccurateRipReference.h"
#include "support/CdImage.h"

#include "audio/cd/AccurateRip.h"
#include "audio/cd/AudioCDGrabber2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace audio::cd;
using namespace testsupport;

namespace {

CdToc TocOf(const CdImage& image)
{
    audio::TAudioCDGrabber2 grabber([] { return std::vector<CdDrive>{}; });
    grabber.SetCurrentDrive(grabber.AddImage(image.Cue));
    grabber.RefreshDisc();
    return grabber.Toc();
}

ImageSpec AudioDisc(std::vector<int> sectors)
{
    ImageSpec spec;
    for (size_t i = 0; i < sectors.size(); ++i)
        spec.Tracks.push_back({sectors[i], false, 300.0 + 110 * double(i), 0, {}, {}});
    return spec;
}

} // namespace

TEST(AccurateRip, DiscIdsAndFileFollowThePublishedSums)
{
    QTemporaryDir dir;
    for (const std::vector<int>& sectors :
         {std::vector<int>{75}, std::vector<int>{75, 150, 90}, std::vector<int>{2000, 1, 77, 300}}) {
        SCOPED_TRACE(sectors.size());
        const CdImage image = WriteCdImage(dir.filePath(QString::number(sectors.size())),
                                           AudioDisc(sectors));
        const ReferenceDiscIds want = ReferenceAccurateRipIds(image);
        const AccurateRipDiscIds ids = AccurateRipIdsOf(TocOf(image));
        EXPECT_EQ(ids.AudioTracks, want.tracks);
        EXPECT_EQ(ids.Id1, want.id1);
        EXPECT_EQ(ids.Id2, want.id2);
        EXPECT_EQ(ids.CddbId, want.cddb);
        EXPECT_EQ(QLatin1Char('/') + AccurateRipFilePath(ids), ReferenceDbarPath(want));
    }
    // Data tracks are left out of the sums and the count, not of the FreeDB id.
    const CdImage mixed = WriteCdImage(dir.filePath("mixed"), MixedDisc(2, 100));
    const CdToc toc = TocOf(mixed);
    const AccurateRipDiscIds ids = AccurateRipIdsOf(toc);
    EXPECT_EQ(ids.AudioTracks, 2);
    const uint32_t second = uint32_t(mixed.FirstSector[1]), third = uint32_t(mixed.FirstSector[2]);
    EXPECT_EQ(ids.Id1, second + third + third + 100);
    EXPECT_EQ(ids.Id2, second * 1 + third * 2 + (third + 100) * 3);
    EXPECT_EQ(ids.CddbId, CddbDiscId(toc));
}

TEST(AccurateRip, AnswersAreUsedOnlyWhenEveryBlockFitsTheDisc)
{
    const ReferenceDiscIds disc{2, 0x1234, 0x5678, 0x0a0b0c02};
    const AccurateRipDiscIds ids{2, 0x1234, 0x5678, 0x0a0b0c02};
    const QByteArray a = DbarBlock(disc, {{3, 0x11}, {4, 0x22}});
    const QByteArray b = DbarBlock(disc, {{9, 0x33}, {0, 0}});
    ReferenceDiscIds otherId = disc;
    otherId.id2 ^= 1;
    struct Case
    {
        const char* name;
        QByteArray answer;
        int blocks; // -1: no usable data
    };
    const Case cases[] = {
        {"two blocks", a + b, 2},
        {"one block", a, 1},
        {"cut short", a + b.left(b.size() - 1), -1},
        {"one byte", a.left(1), -1},
        {"empty", {}, -1},
        {"a count that is not the disc's", a + DbarBlock({3, 0x1234, 0x5678, 0x0a0b0c02},
                                                         {{1, 1}, {1, 1}, {1, 1}}), -1},
        {"another disc's ids", a + DbarBlock(otherId, {{1, 1}, {1, 1}}), -1},
        {"over 1 MB", QByteArray(a).repeated(1024 * 1024 / a.size() + 1), -1},
        {"under 1 MB", QByteArray(a).repeated(1024 * 1024 / a.size()), 1024 * 1024 / int(a.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blocks = ParseDbar(c.answer, ids);
        ASSERT_EQ(blocks.has_value(), c.blocks >= 0);
        if (!blocks) continue;
        ASSERT_EQ(int(blocks->size()), c.blocks);
        EXPECT_EQ((*blocks)[0][0].Confidence, 3);
        EXPECT_EQ((*blocks)[0][1].Checksum, 0x22u);
        EXPECT_EQ((*blocks)[0][1].OffsetChecksum, 0x22u ^ 0x5A5A5A5Au);
    }
}

TEST(AccurateRip, EachTrackIsAccurateNotAccurateOrUnknown)
{
    // Block one holds v1 checksums (confidence 3), block two v2 ones (confidence 7).
    const std::vector<AccurateRipBlock> blocks = {
        {{3, 0xA1, 0}, {3, 0xB1, 0}, {0, 0, 0}},
        {{7, 0xA2, 0}, {2, 0xFF, 0}, {0, 0, 0}},
    };
    struct Case
    {
        int track;
        uint32_t v1, v2;
        const char* text;
    };
    const Case cases[] = {
        {0, 0xA1, 0xA2, "Accurately ripped (confidence 7, v2)"},
        {0, 0xA1, 0x99, "Accurately ripped (confidence 3, v1)"},
        {1, 0xB1, 0xB2, "Accurately ripped (confidence 3, v1)"},
        {1, 0x01, 0x02, "Not accurate (5 submissions disagree)"},
        {2, 0xA1, 0xA2, "Not in the AccurateRip database"},
        {5, 0xA1, 0xA2, "Not in the AccurateRip database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VerifyTrack(blocks, c.track, c.v1, c.v2).Text(), c.text);
    }
    EXPECT_EQ(VerifyTrack(blocks, 0, 0xA1, 0xA2).Confidence, 7);
    EXPECT_EQ(AccurateRipSummary({VerifyTrack(blocks, 0, 0xA1, 0xA2),
                                  VerifyTrack(blocks, 1, 0, 0), VerifyTrack(blocks, 2, 0, 0)}),
              "AccurateRip: 1 of 3 tracks accurately ripped, 1 not accurate, 1 not in the "
              "database");
}
