#pragma once

#include <cstddef>
#include <cstdint>

namespace audio::cd {

// The checksums of one ripped track, summed block by block while it is read: AccurateRip v1 and
// v2 over the track's stereo frames as 32-bit words (left in the low half), and the CRC32 of its
// bytes. AccurateRip leaves out the first five sectors of the disc's first track but one frame,
// and the last five sectors of its last track, where drives' read offsets differ.
class TrackChecksums
{
public:
    TrackChecksums(int64_t totalFrames, bool firstTrack, bool lastTrack);

    // Interleaved 16-bit stereo samples, in track order.
    void Add(const int16_t* samples, size_t frames);

    uint32_t AccurateRipV1() const { return v1_; }
    uint32_t AccurateRipV2() const { return v2_; }
    uint32_t Crc32() const { return crc_; }

private:
    void AddAccurateRip(const int16_t* samples, size_t frames);

    int64_t from_;
    int64_t to_;
    int64_t position_ = 1; // the frame's multiplier, from 1
    uint32_t v1_ = 0;
    uint32_t v2_ = 0;
    uint32_t crc_ = 0; // zlib's running value, complemented inside crc32_z
};

} // namespace audio::cd
