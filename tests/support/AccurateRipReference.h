#pragma once
// The AccurateRip facts of a disc image computed the plain way the published descriptions give
// them, apart from the program's code: track checksums, disc ids, the database's file name and
// the bytes of its submission blocks.

#include "support/CdImage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

struct ReferenceSums
{
    uint32_t v1 = 0, v2 = 0, crc = 0;
};
// One frame at a time; `first` and `last` leave out the disc edges' five sectors as AccurateRip
// does.
ReferenceSums ReferenceChecksums(const std::vector<int16_t>& samples, bool first, bool last);

struct ReferenceDiscIds
{
    int tracks = 0;
    uint32_t id1 = 0, id2 = 0, cddb = 0;
};
// For an image of audio tracks only.
ReferenceDiscIds ReferenceAccurateRipIds(const CdImage& image);

// "/d/c/b/dBAR-003-xxxxxxxx-yyyyyyyy-zzzzzzzz.bin" below the database's root.
QString ReferenceDbarPath(const ReferenceDiscIds& ids);

// The offset-finding checksum of a track as the database keeps it: the v1 sum over the one
// sector 450 sectors into the track, its frames weighted 1 to 588.
uint32_t ReferenceOffsetChecksum(const std::vector<int16_t>& trackSamples);

struct DbarTrack
{
    int confidence = 0;
    uint32_t checksum = 0;
    std::optional<uint32_t> offsetChecksum{}; // without one, a value no track has
};
// One submission block: track count, the three ids (little-endian), then per track the
// confidence, the checksum and the offset checksum.
QByteArray DbarBlock(const ReferenceDiscIds& ids, const std::vector<DbarTrack>& tracks);

} // namespace testsupport
