#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace audio::cd {

// Reads a track's sectors with a drive's read offset corrected: frame i of the track is the disc's
// frame (track start × 588 + i + offset), taken from the neighbouring sectors where the offset
// reaches past the track, and silence outside the readable audio (before sector 0, past the
// lead-out or into a data track). With offset 0 it reads exactly the sectors asked for.
// Threads: the reading thread of the grab that owns it.
class ShiftedReader
{
public:
    // Reads `count` whole sectors from disc sector `first` into `out`; the number read, fewer on a
    // failed read.
    using SectorSource = std::function<int(int first, int count, int16_t* out)>;

    // The readable audio is the sectors [readableFirst, readableEnd).
    ShiftedReader(int trackFirst, int readableFirst, int readableEnd, int offsetFrames);

    // The next Read starts at sector `trackSector` of the track.
    void Seek(int trackSector);
    // Up to `count` sectors of the track into `out` (count × 1176 samples); the number of whole
    // sectors delivered, fewer when the source failed.
    int Read(int count, int16_t* out, const SectorSource& source);

private:
    // `sectors` sectors from the next one into `out`; the number fetched, fewer when the source
    // failed.
    int Fetch(int sectors, int16_t* out, const SectorSource& source);

    int trackFirst_;
    int readableFirst_, readableEnd_;
    int offsetFrames_;
    int nextSector_ = 0;         // the next disc sector to fetch
    int skipFrames_ = 0;         // of the next fetched sector, frames before the track's frame
    std::vector<int16_t> carry_; // fetched frames not yet delivered
};

} // namespace audio::cd
