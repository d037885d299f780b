#pragma once

#include "audio/codec/FFmpegPtr.h"

#include <QString>

// Owners of the FFmpeg objects the library makes: the audio components' owners, under the names
// the library uses.
namespace pavo {

using InputPtr = audio::codec::InputFormatPtr;
using CodecPtr = audio::codec::CodecContextPtr;
using FramePtr = audio::codec::FramePtr;
using PacketPtr = audio::codec::PacketPtr;
using ResamplerPtr = audio::codec::SwrPtr;
using FifoPtr = audio::codec::AudioFifoPtr;

// Opens a file with FFmpeg and reads its stream information; null with the reason on failure.
// A failed stream-information read counts only when strict.
InputPtr OpenInput(const QString& path, bool strict, QString* error);

// Opens a decoder for a stream; null with the reason on failure.
CodecPtr OpenDecoder(const AVStream& stream, QString* error);

inline QString ErrorText(int code)
{
    return audio::codec::FFmpegErrorText(code);
}

} // namespace pavo
