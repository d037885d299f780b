#pragma once

#include "audio/cd/CdDisc.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace audio::cd {

// The three ids the AccurateRip database files a disc under: sums over the audio tracks' first
// sectors and the lead-out (the end of the last audio track), and the FreeDB id.
struct AccurateRipDiscIds
{
    int AudioTracks = 0;
    uint32_t Id1 = 0, Id2 = 0, CddbId = 0;
};
AccurateRipDiscIds AccurateRipIdsOf(const CdToc& toc);

// The disc's file below the database's root, in the database's three folder levels:
// "d/c/b/dBAR-003-0000abcd-00012345-1a0b5c03.bin" for Id1 0x...bcd.
QString AccurateRipFilePath(const AccurateRipDiscIds& ids);

// One track of one submission block of the database.
struct AccurateRipEntry
{
    int Confidence = 0;
    uint32_t Checksum = 0;       // the track's v1 or v2 checksum, as the submitter's ripper made it
    uint32_t OffsetChecksum = 0; // over sector 450 of the track, for finding a drive's offset
};
using AccurateRipBlock = std::vector<AccurateRipEntry>; // one entry per audio track

inline constexpr qint64 kAccurateRipMaxAnswerBytes = 1024 * 1024;

// Every submission block of a dBAR answer; nullopt when it is no usable data for the disc:
// larger than 1 MB, empty, cut short, or a block whose track count or ids are not the disc's.
std::optional<std::vector<AccurateRipBlock>> ParseDbar(const QByteArray& answer,
                                                       const AccurateRipDiscIds& ids);

// What the database says of one ripped track.
struct AccurateRipVerdict
{
    enum Kind
    {
        kAccurate,
        kNotAccurate,
        kNotInDatabase,
        kNoData, // the lookup failed or its answer was refused
    };
    Kind Outcome = kNoData;
    int Confidence = 0;   // kAccurate: of the matching submissions; kNotAccurate: of all of them
    bool V2 = false;      // kAccurate: the v2 checksum matched
    QString Text() const; // "Accurately ripped (confidence 5, v2)", ...
};

// Compares the checksums of the audio track `audioIndex` (from 0) with every block.
AccurateRipVerdict VerifyTrack(const std::vector<AccurateRipBlock>& blocks, int audioIndex,
                               uint32_t v1, uint32_t v2);

// The rip log's line over the tracks checked: "AccurateRip: 3 of 4 tracks accurately ripped, 1 not
// accurate, 0 not in the database".
QString AccurateRipSummary(const std::vector<AccurateRipVerdict>& verdicts);

} // namespace audio::cd
