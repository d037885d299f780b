#pragma once

#include "audio/codec/FFmpegPtr.h"

#include <functional>

namespace audio::codec {

// Called for each packet after its times are in the stream's time base; `codecPts` is its start
// in the codec's.
using PacketAdjust = std::function<void(AVPacket& packet, int64_t codecPts)>;

// Sends one frame (nullptr: the end of the input) to the encoder and writes every packet it gives
// out to `stream`. 0, or FFmpeg's error number.
int EncodeToStream(AVCodecContext* codec, AVFrame* frame, AVPacket* packet,
                   AVFormatContext* muxer, AVStream* stream, const PacketAdjust& adjust = {});

} // namespace audio::codec
