#pragma once

#include "audio/codec/LameEncoder.h"

namespace audio {

// MP3 encoder settings, filled before an MP3 output is chosen and handed to the writer with
// TAudioFile2::SetMP3Format as a value, so every writer encodes with the settings it was given.
// A plain value: used by one thread at a time.
class TAudioFile2LameEnc
{
public:
    void SetConstantBitrate(bool on) { format_.ConstantBitrate = on; }
    void SetVBRMaxBitrate(int kbps) { format_.VBRMaxBitrate = kbps; }
    void SetWriteVBRHeader(bool on) { format_.WriteVBRHeader = on; }
    void SetVBRMode(int mode) { vbrMode_ = mode; } // kept; LAME's default variable mode is used
    void SetVBRQuality(int quality) { format_.VBRQuality = quality; }
    void SetEncoderQuality(int quality) { format_.EncoderQuality = quality; }

    bool ConstantBitrate() const { return format_.ConstantBitrate; }
    int VBRMaxBitrate() const { return format_.VBRMaxBitrate; }
    bool WriteVBRHeader() const { return format_.WriteVBRHeader; }
    int VBRMode() const { return vbrMode_; }
    int VBRQuality() const { return format_.VBRQuality; }
    int EncoderQuality() const { return format_.EncoderQuality; }

    // The encoder settings (rate, bit rate and channels left at their defaults).
    const codec::Mp3Format& Format() const { return format_; }

private:
    codec::Mp3Format format_;
    int vbrMode_ = 0;
};

} // namespace audio
