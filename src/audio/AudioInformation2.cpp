#include "audio/AudioInformation2.h"

#include "audio/codec/FFmpegPtr.h"
#include "audio/codec/StreamFacts.h"

namespace audio {

void TAudioInformation2::OpenFile(const QString& fileName)
{
    fileName_.clear();
    sampleCount_ = 0;
    sampleRate_ = channels_ = 0;
    description_.clear();

    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, fileName.toUtf8().constData(), nullptr, nullptr) < 0) return;
    codec::InputFormatPtr input(raw);
    int stream = codec::FindAudioStream(raw);
    codec::StreamFacts facts = codec::ReadStreamFacts(raw, stream, fileName);
    // The header alone suffices for the usual containers; others need a look at the packets.
    if (stream < 0 || !facts.Complete() || facts.SampleCount <= 0) {
        if (avformat_find_stream_info(raw, nullptr) < 0) return;
        stream = codec::FindAudioStream(raw);
        facts = codec::ReadStreamFacts(raw, stream, fileName);
    }
    if (!facts.Complete()) return;
    sampleRate_ = facts.SampleRate;
    channels_ = facts.Channels;
    sampleCount_ = facts.SampleCount;
    description_ = facts.Description();
    fileName_ = fileName;
}

qint64 TAudioInformation2::Duration() const
{
    return sampleRate_ > 0 ? sampleCount_ * 1000 / sampleRate_ : 0;
}

} // namespace audio
