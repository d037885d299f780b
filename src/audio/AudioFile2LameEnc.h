#pragma once

#include "audio/codec/LameEncoder.h"

namespace audio {

// MP3 encoder settings. What is set here applies to every MP3 output that any TAudioFile2
// chooses afterwards with SetMP3Format (callers set these right before that call), so the last
// values set are kept process-wide behind a mutex: set on the user-interface thread, read by
// whichever thread calls SetMP3Format.
class TAudioFile2LameEnc
{
public:
    void SetConstantBitrate(bool on);
    void SetVBRMaxBitrate(int kbps);
    void SetWriteVBRHeader(bool on);
    void SetVBRMode(int mode); // accepted and kept; LAME's default variable mode is used
    void SetVBRQuality(int quality);
    void SetEncoderQuality(int quality);

    bool ConstantBitrate() const { return Current().ConstantBitrate; }
    int VBRMaxBitrate() const { return Current().VBRMaxBitrate; }
    bool WriteVBRHeader() const { return Current().WriteVBRHeader; }
    int VBRMode() const;
    int VBRQuality() const { return Current().VBRQuality; }
    int EncoderQuality() const { return Current().EncoderQuality; }

    // The settings the next SetMP3Format takes (rate, bit rate and channels left at defaults).
    static codec::Mp3Format Current();
};

} // namespace audio
