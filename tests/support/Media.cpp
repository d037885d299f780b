#include "support/Media.h"

#include "support/Decode.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QFile>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kVideoRate = 10;
constexpr int kWidth = 64;
constexpr int kHeight = 48;

void Check(int result, const char* what)
{
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

struct Track
{
    StreamSpec spec;
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    int64_t next = 0;  // pts of the next frame, in the encoder's time base
    int64_t total = 0; // frames (video) or samples (audio) to write
    bool flushed = false;

    double NextSeconds() const { return double(next) * av_q2d(encoder->time_base); }
};

void Drain(AVFormatContext* output, Track& track)
{
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(track.encoder, packet) >= 0) {
        packet->stream_index = track.stream->index;
        av_packet_rescale_ts(packet, track.encoder->time_base, track.stream->time_base);
        Check(av_interleaved_write_frame(output, packet), "write");
    }
    av_packet_free(&packet);
}

// The first sample format of the encoder that FillAudio makes.
AVSampleFormat AudioFormatOf(const AVCodec* codec)
{
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_FLTP)
            return *f;
    throw std::runtime_error("no sample format the fixture makes");
}

void FillAudio(Track& track)
{
    AVFrame* frame = track.frame;
    const int count = int(std::min<int64_t>(frame->nb_samples, track.total - track.next));
    av_frame_make_writable(frame);
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
    const int channels = track.spec.channels;
    for (int i = 0; i < count; ++i) {
        const double t = double(track.next + i) / track.spec.sampleRate;
        const double value = 0.5 * std::sin(2 * M_PI * track.spec.frequency * t);
        for (int c = 0; c < channels; ++c) {
            if (frame->format == AV_SAMPLE_FMT_S16 || frame->format == AV_SAMPLE_FMT_S16P) {
                const int16_t s = int16_t(std::lrint(value * 32767));
                if (planar)
                    reinterpret_cast<int16_t*>(frame->data[c])[i] = s;
                else
                    reinterpret_cast<int16_t*>(frame->data[0])[i * channels + c] = s;
            } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
                reinterpret_cast<float*>(frame->data[c])[i] = float(value);
            } else {
                throw std::runtime_error("sample format not made by the fixture");
            }
        }
    }
    frame->nb_samples = count;
    frame->pts = track.next;
    track.next += count;
}

void FillVideo(Track& track)
{
    AVFrame* frame = track.frame;
    av_frame_make_writable(frame);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(x + y + track.next * 3);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
                frame->data[p][y * frame->linesize[p] + x] = 128;
    frame->pts = track.next++;
}

} // namespace

void WriteMedia(const QString& path, const std::vector<StreamSpec>& streams, double seconds)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext* output = nullptr;
    Check(avformat_alloc_output_context2(&output, nullptr, nullptr, name.constData()), "container");
    std::vector<Track> tracks(streams.size());
    for (size_t i = 0; i < streams.size(); ++i) {
        Track& track = tracks[i];
        track.spec = streams[i];
        const AVCodec* codec = avcodec_find_encoder(track.spec.codec);
        if (!codec) throw std::runtime_error("no encoder for the fixture");
        track.stream = avformat_new_stream(output, nullptr);
        track.encoder = avcodec_alloc_context3(codec);
        track.frame = av_frame_alloc();
        if (track.spec.type == AVMEDIA_TYPE_AUDIO) {
            track.encoder->sample_rate = track.spec.sampleRate;
            av_channel_layout_default(&track.encoder->ch_layout, track.spec.channels);
            track.encoder->sample_fmt = AudioFormatOf(codec);
            track.encoder->time_base = AVRational{1, track.spec.sampleRate};
            track.total = int64_t(std::llround(seconds * track.spec.sampleRate));
        } else {
            track.encoder->width = kWidth;
            track.encoder->height = kHeight;
            track.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
            track.encoder->time_base = AVRational{1, kVideoRate};
            track.encoder->framerate = AVRational{kVideoRate, 1};
            track.encoder->gop_size = 5;
            track.total = int64_t(std::llround(seconds * kVideoRate));
        }
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            track.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(track.encoder, codec, nullptr), "encoder");
        Check(avcodec_parameters_from_context(track.stream->codecpar, track.encoder), "params");
        track.stream->time_base = track.encoder->time_base;
        if (track.spec.type == AVMEDIA_TYPE_AUDIO) {
            track.frame->format = track.encoder->sample_fmt;
            track.frame->sample_rate = track.spec.sampleRate;
            av_channel_layout_copy(&track.frame->ch_layout, &track.encoder->ch_layout);
            track.frame->nb_samples =
                track.encoder->frame_size > 0 ? track.encoder->frame_size : 1024;
        } else {
            track.frame->format = AV_PIX_FMT_YUV420P;
            track.frame->width = kWidth;
            track.frame->height = kHeight;
        }
        Check(av_frame_get_buffer(track.frame, 0), "frame");
    }
    Check(avio_open(&output->pb, name.constData(), AVIO_FLAG_WRITE), "open");
    Check(avformat_write_header(output, nullptr), "header");
    while (true) {
        Track* earliest = nullptr;
        for (Track& track : tracks)
            if (!track.flushed && (!earliest || track.NextSeconds() < earliest->NextSeconds()))
                earliest = &track;
        if (!earliest) break;
        if (earliest->next >= earliest->total) {
            Check(avcodec_send_frame(earliest->encoder, nullptr), "flush");
            earliest->flushed = true;
        } else {
            if (earliest->spec.type == AVMEDIA_TYPE_AUDIO) {
                earliest->frame->nb_samples =
                    earliest->encoder->frame_size > 0 ? earliest->encoder->frame_size : 1024;
                FillAudio(*earliest);
            } else {
                FillVideo(*earliest);
            }
            Check(avcodec_send_frame(earliest->encoder, earliest->frame), "encode");
        }
        Drain(output, *earliest);
    }
    Check(av_write_trailer(output), "trailer");
    avio_closep(&output->pb);
    for (Track& track : tracks) {
        avcodec_free_context(&track.encoder);
        av_frame_free(&track.frame);
    }
    avformat_free_context(output);
}

void WriteSineWav(const QString& path, int sampleRate, int channels, double seconds,
                  double frequency)
{
    StreamSpec spec;
    spec.sampleRate = sampleRate;
    spec.channels = channels;
    spec.frequency = frequency;
    WriteMedia(path, {spec}, seconds);
}

MediaFacts Probe(const QString& path)
{
    testsupport::Decoded decoded = testsupport::DecodeWithFFmpeg(path, testsupport::Samples::Keep);
    MediaFacts facts;
    facts.opened = decoded.opened;
    facts.audioStreams = decoded.audioStreams;
    facts.codec = QString::fromStdString(decoded.codecName);
    facts.sampleRate = decoded.rate;
    facts.channels = decoded.channels;
    facts.frameSize = decoded.frameSize;
    facts.bitRate = decoded.bitRate;
    facts.containerSeconds = decoded.containerSeconds;
    facts.decodedCleanly = decoded.clean && !decoded.samples.empty();
    facts.samples = std::move(decoded.samples);
    return facts;
}

int64_t TotalPacketBytes(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, name.constData(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(input, nullptr);
    int64_t total = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0) {
        total += packet->size;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return total;
}

bool CanWrite(const QString& fileName, AVCodecID codec)
{
    const AVOutputFormat* container =
        av_guess_format(nullptr, QFile::encodeName(fileName).constData(), nullptr);
    if (!container) return false;
    if (codec == AV_CODEC_ID_NONE) codec = container->audio_codec;
    return codec != AV_CODEC_ID_NONE && avcodec_find_encoder(codec) != nullptr;
}
