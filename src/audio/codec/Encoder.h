#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace audio::codec {

// Writes one output file from interleaved float frames at the encoder's own rate and channel
// count. The file exists from creation; Finish() completes it. An encoder destroyed without a
// successful Finish() removes its file, so a failed or abandoned output leaves nothing behind.
class Encoder
{
public:
    virtual ~Encoder() = default;

    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    // False when the data could not be written (full disk, encoder failure).
    virtual bool Write(const float* samples, size_t frames) = 0;
    // True for an output that stores 16-bit samples as they are: Write16 then takes the values
    // Write would have made of the float samples (FloatToInt16), without the float step.
    virtual bool Takes16() const { return false; }
    virtual bool Write16(const int16_t* samples, size_t frames) { return false; }
    // Flushes the encoder and completes headers; false when the file is not complete.
    virtual bool Finish() = 0;
    // One line naming the output format as written: "MPEG Layer-3, 44100 Hz, Stereo, 128 kbps".
    virtual QString FormatText() const = 0;
    virtual QString ErrorText() const = 0;
};

// Names a channel count the way format texts do.
inline QString ChannelsText(int channels)
{
    return channels == 1   ? QStringLiteral("Mono")
           : channels == 2 ? QStringLiteral("Stereo")
                           : QStringLiteral("%1 channels").arg(channels);
}

} // namespace audio::codec
