#pragma once

#include <QString>
#include <cstdint>

struct AVFormatContext;

namespace audio::codec {

// What the container header says about one audio stream, without decoding.
struct StreamFacts
{
    int SampleRate = 0;
    int Channels = 0;
    int64_t SampleCount = 0; // frames; exact where the header states it
    // The count is the stream's own, from FLAC's STREAMINFO, rather than an estimate.
    bool SampleCountExact = false;
    int64_t BitRate = 0;     // bit/s, 0 when unknown
    int BitsPerSample = 0;   // of a lossless stream (PCM, FLAC, ...); 0 for a lossy one
    QString Format;          // short codec name for people, "MPEG Layer-3", "FLAC", ...

    bool Complete() const { return SampleRate > 0 && Channels > 0; }
    // "MPEG Layer-3, 44100 Hz, Stereo, 128 kbps"
    QString Description() const;
};

// Facts of stream `streamIndex` of an opened input. Works before avformat_find_stream_info:
// for MP3 it reads the first frame and the Xing/LAME header from `path`, for FLAC the
// STREAMINFO block.
StreamFacts ReadStreamFacts(AVFormatContext* input, int streamIndex, const QString& path);

// Index of the audio stream to use, or -1.
int FindAudioStream(AVFormatContext* input);

} // namespace audio::codec
