#include "audio/cd/ShiftedReader.h"

#include "audio/cd/CdDisc.h"

#include <algorithm>

namespace audio::cd {

namespace {

constexpr int kSamplesPerSector = kSectorBytes / 2;

// Floor division, so that a negative offset starts in the sector before.
int FloorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

ShiftedReader::ShiftedReader(int trackFirst, int readableFirst, int readableEnd, int offsetFrames)
    : trackFirst_(trackFirst), readableFirst_(readableFirst), readableEnd_(readableEnd),
      offsetFrames_(offsetFrames)
{
    Seek(0);
}

void ShiftedReader::Seek(int trackSector)
{
    const int sectorShift = FloorDiv(offsetFrames_, kFramesPerSector);
    nextSector_ = trackFirst_ + trackSector + sectorShift;
    skipFrames_ = offsetFrames_ - sectorShift * kFramesPerSector;
    carry_.clear();
}

int ShiftedReader::Fetch(int sectors, int16_t* out, const SectorSource& source)
{
    const int from = std::max(nextSector_, readableFirst_);
    const int to = std::min(nextSector_ + sectors, readableEnd_);
    // Silence stands for every sector outside the readable audio.
    std::fill_n(out, size_t(sectors) * kSamplesPerSector, int16_t(0));
    int fetched = sectors;
    if (from < to) {
        const int got =
            source(from, to - from, out + ptrdiff_t(from - nextSector_) * kSamplesPerSector);
        if (got < to - from) fetched = from - nextSector_ + std::max(0, got);
    }
    nextSector_ += fetched;
    return fetched;
}

int ShiftedReader::Read(int count, int16_t* out, const SectorSource& source)
{
    if (count <= 0) return 0;
    // Sector-aligned: the sectors go straight where they are wanted.
    if (carry_.empty() && skipFrames_ == 0) return Fetch(count, out, source);
    const size_t wanted = size_t(count) * kSamplesPerSector;
    std::vector<int16_t> frames = std::move(carry_);
    carry_.clear();
    // After a seek the first sector fetched begins with frames before the track's frame.
    const size_t skip = size_t(skipFrames_) * 2;
    const size_t need = wanted + skip;
    if (frames.size() < need) {
        const size_t have = frames.size();
        const int sectors = int((need - have + kSamplesPerSector - 1) / kSamplesPerSector);
        frames.resize(have + size_t(sectors) * kSamplesPerSector);
        const int fetched = Fetch(sectors, frames.data() + have, source);
        frames.resize(have + size_t(fetched) * kSamplesPerSector);
        const size_t dropped = std::min(skip, frames.size());
        frames.erase(frames.begin(), frames.begin() + ptrdiff_t(dropped));
        skipFrames_ -= int(dropped / 2);
    }
    const int delivered = int(std::min(frames.size(), wanted) / kSamplesPerSector);
    const size_t used = size_t(delivered) * kSamplesPerSector;
    std::copy_n(frames.begin(), used, out);
    carry_.assign(frames.begin() + ptrdiff_t(used), frames.end());
    return delivered;
}

} // namespace audio::cd
