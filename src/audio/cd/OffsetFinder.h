#pragma once

#include "audio/cd/AccurateRip.h"

#include <cstdint>
#include <vector>

namespace audio::cd {

// The drive offsets searched, in samples either way: the known drives' range.
inline constexpr int kOffsetSearchFrames = 3000;
// How far past each end of a track a search reads: whole sectors covering the search.
inline constexpr int kOffsetSearchSectors = (kOffsetSearchFrames + 587) / 588;
// The database's offset-finding checksum is taken over this sector of every track.
inline constexpr int kOffsetChecksumSector = 450;

// The offset-finding checksum: AccurateRip's v1 sum over the 588 stereo frames from `frames`
// (interleaved 16-bit), with multipliers 1 to 588.
uint32_t OffsetFindingChecksum(const int16_t* frames);

// One drive offset at which a track's checksums match the database.
struct TrackOffsetMatch
{
    int Offset = 0;     // samples, as a read offset correction
    int Confidence = 0; // of the matching submissions
    bool V2 = false;
};

// A track read without correction from kOffsetSearchSectors sectors before its start to as many
// past its end: `samples` holds (trackSectors + 2 × kOffsetSearchSectors) × 588 frames.
struct SearchedTrack
{
    std::vector<int16_t> Samples;
    int TrackSectors = 0;
    int AudioIndex = 0; // among the disc's audio tracks, from 0
    bool FirstAudio = false, LastAudio = false;
};

// The offsets within ±kOffsetSearchFrames at which the track is accurately ripped by `blocks`:
// the offset-finding checksum, slid one frame at a time over the read, picks the candidates,
// whose whole-track v1 and v2 sums then decide. A track too short to hold the checksum's sector
// gives none.
std::vector<TrackOffsetMatch> FindTrackOffsets(const SearchedTrack& track,
                                               const std::vector<AccurateRipBlock>& blocks);

// An offset over the tracks searched.
struct OffsetFinding
{
    int Offset = 0;
    int Tracks = 0;     // the tracks it matched
    int Confidence = 0; // the least confidence among them
};

// The offsets of every track's matches, those matching most tracks first, then by confidence.
std::vector<OffsetFinding>
CombineOffsetMatches(const std::vector<std::vector<TrackOffsetMatch>>& perTrack);

} // namespace audio::cd
