#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace audio::codec {

// Facts of an MPEG audio stream read from its first frame and, when present, its Xing/Info/VBRI
// header with the LAME extension (encoder delay and padding).
struct Mp3Facts
{
    int SampleRate = 0;
    int Channels = 0;
    int SamplesPerFrame = 0;
    int BitRate = 0;              // bit/s of the first frame
    int64_t FirstFrameOffset = 0; // bytes into the file
    int64_t Frames = 0;           // from the VBR header, 0 when absent
    int64_t StreamBytes = 0;      // from the VBR header, 0 when absent
    bool HasLameTag = false;
    int EncoderDelay = 0;
    int Padding = 0;
    bool IsVbr = false; // "Xing" or "VBRI" header (an "Info" header marks CBR)

    // Exact frame count when the header gives it, else an estimate from the first frame's bit
    // rate and the bytes after it (fileSize is the whole file's size).
    int64_t SampleCount(int64_t fileSize) const;
};

// Parses the start of a file (ID3v2 tag allowed in front). Needs the first ~64 KiB of the file.
std::optional<Mp3Facts> ParseMp3Start(const uint8_t* data, size_t size);

} // namespace audio::codec
