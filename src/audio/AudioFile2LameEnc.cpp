#include "audio/AudioFile2LameEnc.h"

#include <mutex>

namespace audio {
namespace {

struct Shared
{
    std::mutex mutex;
    codec::Mp3Format format;
    int vbrMode = 0;
};

Shared& State()
{
    static Shared shared;
    return shared;
}

template <typename Change> void Update(Change change)
{
    std::lock_guard lock(State().mutex);
    change(State().format);
}

} // namespace

void TAudioFile2LameEnc::SetConstantBitrate(bool on)
{
    Update([on](codec::Mp3Format& f) { f.ConstantBitrate = on; });
}
void TAudioFile2LameEnc::SetVBRMaxBitrate(int kbps)
{
    Update([kbps](codec::Mp3Format& f) { f.VBRMaxBitrate = kbps; });
}
void TAudioFile2LameEnc::SetWriteVBRHeader(bool on)
{
    Update([on](codec::Mp3Format& f) { f.WriteVBRHeader = on; });
}
void TAudioFile2LameEnc::SetVBRMode(int mode)
{
    std::lock_guard lock(State().mutex);
    State().vbrMode = mode;
}
int TAudioFile2LameEnc::VBRMode() const
{
    std::lock_guard lock(State().mutex);
    return State().vbrMode;
}
void TAudioFile2LameEnc::SetVBRQuality(int quality)
{
    Update([quality](codec::Mp3Format& f) { f.VBRQuality = quality; });
}
void TAudioFile2LameEnc::SetEncoderQuality(int quality)
{
    Update([quality](codec::Mp3Format& f) { f.EncoderQuality = quality; });
}

codec::Mp3Format TAudioFile2LameEnc::Current()
{
    std::lock_guard lock(State().mutex);
    return State().format;
}

} // namespace audio
