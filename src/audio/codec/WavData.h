#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace audio::codec {

// Where the samples of a plain 16-bit PCM WAV lie, so that they can be copied as bytes.
struct WavData
{
    int SampleRate = 0;
    int Channels = 0;
    int64_t Offset = 0; // of the first sample in the file
    int64_t Frames = 0; // whole frames of the data chunk that the file holds
    int64_t Bytes = 0;  // of the data chunk that the file holds, a partial frame included
};

// Reads up to `size` bytes at `offset` into `buffer`; the bytes read, fewer at the end.
using ReadAt = std::function<int64_t(int64_t offset, void* buffer, int64_t size)>;

// The data chunk of a RIFF/WAVE file of `fileBytes` whose format is 16-bit integer PCM (tag 1,
// or the extensible tag with the PCM sub-format), as `read` gives the file; nothing for any
// other file, a malformed one, or one whose chunks before the data are too many to walk.
std::optional<WavData> FindWavPcm16(const ReadAt& read, int64_t fileBytes);

} // namespace audio::codec
