#pragma once
// Fixtures for audio tests: tones written through our own writer, and an independent check of a
// file by decoding it with the FFmpeg libraries directly.

#include "audio/AudioFile2.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QString>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace audiotest {

// Interleaved sine frames: 440 Hz on the first channel, 660 Hz on the others, at half scale.
inline std::vector<float> Sine(int rate, int channels, int64_t frames, int64_t firstFrame = 0)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                float(0.5 * std::sin(2 * M_PI * (c == 0 ? 440.0 : 660.0) * double(i + firstFrame) /
                                     rate));
    return samples;
}

// A tone of `frames` frames at rate/channels, written in one-second arrays through a
// TAudioFile2 that `choose` gives its output format.
inline bool MakeTone(const QString& path, const std::function<void(audio::TAudioFile2&)>& choose,
                     int64_t frames, int rate = 44100, int channels = 2)
{
    audio::TAudioFile2 writer;
    choose(writer);
    writer.CreateFile(path);
    if (writer.ErrorCode() != 0) return false;
    writer.SetInputFormat(rate, channels);
    for (int64_t at = 0; at < frames; at += rate) {
        const int64_t n = std::min<int64_t>(rate, frames - at);
        writer.WriteSamples(audio::SampleArray(Sine(rate, channels, n, at), channels));
    }
    writer.CloseFile();
    return writer.ErrorCode() == 0;
}

inline bool WriteWavTone(const QString& path, int rate, int channels, int64_t frames, int bits = 16)
{
    return MakeTone(
        path, [&](audio::TAudioFile2& w) { w.SetWAVFormat(rate, channels, bits); }, frames, rate,
        channels);
}

struct Decoded
{
    bool ok = false;
    std::string codec;
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
};

// Decodes the whole file with libavformat/libavcodec, counting frames.
inline Decoded DecodeWithFFmpeg(const QString& path)
{
    Decoded result;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.toUtf8().constData(), nullptr, nullptr) < 0) return result;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const AVCodec* decoder = nullptr;
    int stream = -1;
    if (avformat_find_stream_info(input, nullptr) >= 0)
        stream = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream >= 0 && decoder) {
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, input->streams[stream]->codecpar);
        codec->pkt_timebase = input->streams[stream]->time_base;
        if (avcodec_open2(codec, decoder, nullptr) >= 0) {
            result.codec = decoder->name;
            result.rate = codec->sample_rate;
            result.channels = codec->ch_layout.nb_channels;
            auto drain = [&] {
                while (avcodec_receive_frame(codec, frame) == 0)
                    result.frames += frame->nb_samples;
            };
            while (av_read_frame(input, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0)
                    drain();
                av_packet_unref(packet);
            }
            avcodec_send_packet(codec, nullptr);
            drain();
            result.ok = true;
        }
    }
    avcodec_free_context(&codec);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&input);
    return result;
}

// Every frame the reader delivers, in blocks of `block` frames.
inline std::vector<float> ReadAll(audio::TAudioFile2& reader, qint64 block = 4096)
{
    std::vector<float> all;
    for (;;) {
        const audio::SampleArray a = reader.ReadSamples(block);
        if (a.IsEmpty()) return all;
        all.insert(all.end(), a.Data(), a.Data() + a.SampleCount());
    }
}

} // namespace audiotest
