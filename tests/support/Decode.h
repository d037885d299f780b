#pragma once
// An independent check of a file: decoded with libavformat/libavcodec directly, never through
// our own reader.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Decoded
{
    bool opened = false; // the container opened
    bool ok = false;     // the first audio stream's decoder opened and the file was read through
    bool clean = false;  // and no packet or frame of that stream failed to decode
    int audioStreams = 0;
    std::string codec;     // the decoder's own name: "mp3float" for MP3
    std::string codecName; // the stream's codec: "mp3"
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    int frameSize = 0;            // samples per codec frame, as the stream states it
    int64_t bitRate = 0;          // as the container or stream states it
    double containerSeconds = 0;  // the container's own length, 0 when it states none
    std::vector<int16_t> samples; // with Samples::Keep: every frame, interleaved, 16-bit
};

enum class Samples
{
    Count,
    Keep
};

// Decodes the first audio stream of the file to its end.
Decoded DecodeWithFFmpeg(const QString& path, Samples samples = Samples::Count);

// The largest sample of the decoded file, 1.0 for full scale.
double LargestSample(const QString& path);

} // namespace testsupport
