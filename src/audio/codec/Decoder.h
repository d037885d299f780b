#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio::codec {

// Reads one audio file as interleaved float frames at the file's own rate and channel count.
class Decoder
{
public:
    virtual ~Decoder() = default;

    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    // Length in frames: exact where the file states it, else the container's estimate.
    virtual int64_t SampleCount() const = 0;
    // Whether SampleCount is what the file states rather than an estimate.
    virtual bool SampleCountExact() const = 0;
    // Stored bits per sample of a lossless file; 0 for a lossy one.
    virtual int BitsPerSample() const = 0;
    // Appends up to maxFrames frames to `out`; returns the frames appended, 0 only at the end.
    virtual size_t Read(std::vector<float>& out, size_t maxFrames) = 0;
    // The same frames as 16-bit samples: each the value its float sample is stored as in a
    // 16-bit file (FloatToInt16), without the float array in between.
    virtual size_t Read16(std::vector<int16_t>& out, size_t maxFrames) = 0;
    // The next Read starts at this absolute frame; returns the position reached.
    virtual int64_t Seek(int64_t frame) = 0;
};

// Any file FFmpeg decodes; nullptr with a reason in `error` when it cannot be read.
std::unique_ptr<Decoder> OpenDecoder(const QString& path, QString* error);

} // namespace audio::codec
