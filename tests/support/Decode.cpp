#include "support/Decode.h"

// Only the owners of FFmpeg objects come from our tree; the decoding itself is done here.
#include "audio/codec/FFmpegPtr.h"

#include <QFile>

namespace testsupport {

namespace {

using audio::codec::CodecContextPtr;
using audio::codec::FramePtr;
using audio::codec::InputFormatPtr;
using audio::codec::PacketPtr;
using audio::codec::SwrPtr;

// Converts each decoded frame to interleaved 16-bit samples at its own rate.
class ToInt16
{
public:
    bool Append(const AVFrame& frame, std::vector<int16_t>& samples)
    {
        const int channels = frame.ch_layout.nb_channels;
        if (!swr_) {
            AVChannelLayout layout{};
            av_channel_layout_default(&layout, channels);
            SwrContext* swr = nullptr;
            swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, frame.sample_rate, &layout,
                                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
            swr_.reset(swr);
            if (!swr_ || swr_init(swr_.get()) < 0) return false;
        }
        // Room for what the converter may still hold from an earlier frame.
        const int room = frame.nb_samples + 64;
        std::vector<int16_t> block(size_t(room) * size_t(channels));
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(block.data())};
        const int produced =
            swr_convert(swr_.get(), out, room, const_cast<const uint8_t**>(frame.extended_data),
                        frame.nb_samples);
        if (produced < 0) return false;
        samples.insert(samples.end(), block.begin(), block.begin() + produced * channels);
        return true;
    }

private:
    SwrPtr swr_;
};

} // namespace

Decoded DecodeWithFFmpeg(const QString& path, Samples samples)
{
    Decoded result;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return result;
    const InputFormatPtr input(opened);
    result.opened = true;
    avformat_find_stream_info(input.get(), nullptr);
    int index = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (input->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        ++result.audioStreams;
        if (index < 0) index = int(i);
    }
    if (input->duration != AV_NOPTS_VALUE)
        result.containerSeconds = double(input->duration) / AV_TIME_BASE;
    if (index < 0) return result;

    const AVStream* stream = input->streams[index];
    const AVCodecParameters* parameters = stream->codecpar;
    result.codecName = avcodec_get_name(parameters->codec_id);
    result.rate = parameters->sample_rate;
    result.channels = parameters->ch_layout.nb_channels;
    result.frameSize = parameters->frame_size;
    result.bitRate = parameters->bit_rate;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder) return result;
    const CodecContextPtr codec(avcodec_alloc_context3(decoder));
    avcodec_parameters_to_context(codec.get(), parameters);
    codec->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return result;
    result.codec = decoder->name;

    const PacketPtr packet(av_packet_alloc());
    const FramePtr frame(av_frame_alloc());
    ToInt16 converter;
    bool clean = true;
    const auto drain = [&] {
        int received = 0;
        while ((received = avcodec_receive_frame(codec.get(), frame.get())) == 0) {
            result.frames += frame->nb_samples;
            if (samples == Samples::Keep && !converter.Append(*frame, result.samples))
                clean = false;
        }
        if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) clean = false;
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            if (avcodec_send_packet(codec.get(), packet.get()) < 0) clean = false;
            drain();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    result.ok = true;
    result.clean = clean;
    return result;
}

double LargestSample(const QString& path)
{
    const Decoded decoded = DecodeWithFFmpeg(path, Samples::Keep);
    int largest = 0;
    for (int16_t sample : decoded.samples)
        largest = std::max(largest, std::abs(int(sample)));
    return largest / 32768.0;
}

} // namespace testsupport
