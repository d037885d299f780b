#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QString>
#include <cstdint>
#include <vector>

// Small media files made and examined with FFmpeg for the tests. The files are muxed and encoded
// here rather than through our writer: several streams, video among them, and the same 16-bit
// samples in every container, which the conversion tests compare.

struct StreamSpec
{
    AVMediaType type = AVMEDIA_TYPE_AUDIO;
    AVCodecID codec = AV_CODEC_ID_PCM_S16LE;
    int sampleRate = 44100;
    int channels = 2;
    double frequency = 1000.0; // of the sine in every channel
};

// Writes seconds of every stream into the container the file name selects. Video streams are
// small moving pictures at 10 frames per second.
void WriteMedia(const QString& path, const std::vector<StreamSpec>& streams, double seconds);

// A sine WAV, 16-bit.
void WriteSineWav(const QString& path, int sampleRate, int channels, double seconds,
                  double frequency = 1000.0);

struct MediaFacts
{
    bool opened = false;
    int audioStreams = 0;
    QString codec; // of the first audio stream
    int sampleRate = 0;
    int channels = 0;
    int frameSize = 0;
    int64_t bitRate = 0; // as the container or stream states it
    double containerSeconds = 0;
    bool decodedCleanly = false;
    std::vector<int16_t> samples; // the first audio stream decoded, interleaved
    double DecodedSeconds() const
    {
        return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// The facts of testsupport::DecodeWithFFmpeg, with the stream's codec name and its samples.
MediaFacts Probe(const QString& path);

// Sum of the sizes of every packet of every stream.
int64_t TotalPacketBytes(const QString& path);

// True when FFmpeg here can write the codec into the container of the file name.
bool CanWrite(const QString& fileName, AVCodecID codec);
