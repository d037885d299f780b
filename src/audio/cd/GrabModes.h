#pragma once

namespace audio::cd {

// How the grabber reads a track. The rip modes are numbered as the ripper's grab mode list from 1;
// 0 is the playback of a track.
enum class GrabMode
{
    Playback = 0,  // reading for the player: no paranoia
    Fast = 1,      // no paranoia
    Precision = 2, // paranoia's verify and overlap
    UsedDisc = 3,  // full paranoia
    Scratched = 4, // full paranoia that may skip a sector, more retries
};

inline constexpr GrabMode kFirstRipMode = GrabMode::Fast;

// What a grab is for, as the ripper tells the grabber before it reads: before playing a track, or
// when it sets itself up for ripping.
enum class GrabUse
{
    Playback = 0,
    Extraction = 1,
};

// What RefreshDisc found in the current drive.
enum class DiscState
{
    None = 0,
    Ready = 1,
    Unrecognised = 2,
};

} // namespace audio::cd
