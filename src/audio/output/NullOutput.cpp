#include "audio/output/NullOutput.h"

#include <algorithm>

namespace audio {

bool NullOutput::Start(int sampleRate, int channels, int)
{
    if (sampleRate <= 0 || channels <= 0) return false;
    sampleRate_ = sampleRate;
    channels_ = channels;
    sounded_ = 0;
    dueFrames_ = 0;
    clock_.start();
    lastNs_ = 0;
    running_ = true;
    return true;
}

void NullOutput::Stop()
{
    running_ = false;
}

void NullOutput::Pump(const RenderFunction& render)
{
    if (!running_) return;
    const int64_t nowNs = clock_.nsecsElapsed();
    dueFrames_ += double(nowNs - lastNs_) * sampleRate_ / 1e9;
    lastNs_ = nowNs;
    // A long stall of the event loop does not turn into a burst of more than a second.
    dueFrames_ = std::min(dueFrames_, double(sampleRate_));
    const int wanted = int(dueFrames_);
    if (wanted <= 0) return;
    scratch_.resize(size_t(wanted) * size_t(channels_));
    const int got = render(scratch_.data(), wanted);
    sounded_ += got;
    dueFrames_ = got < wanted ? 0.0 : dueFrames_ - got;
}

} // namespace audio
