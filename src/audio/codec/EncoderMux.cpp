#include "audio/codec/EncoderMux.h"

namespace audio::codec {

int EncodeToStream(AVCodecContext* codec, AVFrame* frame, AVPacket* packet,
                   AVFormatContext* muxer, AVStream* stream, const PacketAdjust& adjust)
{
    int result = avcodec_send_frame(codec, frame);
    if (result < 0) return result;
    while ((result = avcodec_receive_packet(codec, packet)) == 0) {
        const int64_t codecPts = packet->pts;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        if (adjust) adjust(*packet, codecPts);
        packet->stream_index = stream->index;
        result = av_write_frame(muxer, packet);
        av_packet_unref(packet);
        if (result < 0) return result;
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF ? 0 : result;
}

} // namespace audio::codec
