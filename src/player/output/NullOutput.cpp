#include "player/output/NullOutput.h"

#include <algorithm>

namespace audio {

void NullOutputRecord::Consumed(const float* samples, size_t count)
{
    const std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples, samples + count);
}

void NullOutputRecord::Starved(int64_t frame)
{
    const std::lock_guard lock(mutex_);
    starvedAt_.push_back(frame);
}

std::vector<float> NullOutputRecord::Samples() const
{
    const std::lock_guard lock(mutex_);
    return samples_;
}

size_t NullOutputRecord::SampleCount() const
{
    const std::lock_guard lock(mutex_);
    return samples_.size();
}

std::vector<int64_t> NullOutputRecord::StarvedAt() const
{
    const std::lock_guard lock(mutex_);
    return starvedAt_;
}

NullOutput::NullOutput(std::shared_ptr<NullOutputRecord> record) : record_(std::move(record)) {}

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
    // A long stall of the audio thread does not turn into a burst of more than a second.
    dueFrames_ = std::min(dueFrames_, double(sampleRate_));
    const int wanted = int(dueFrames_);
    if (wanted <= 0) return;
    scratch_.resize(size_t(wanted) * size_t(channels_));
    const int got = render(scratch_.data(), wanted);
    sounded_ += got;
    dueFrames_ = got < wanted ? 0.0 : dueFrames_ - got;
    if (record_) {
        record_->Consumed(scratch_.data(), size_t(got) * size_t(channels_));
        if (got < wanted) record_->Starved(sounded_);
    }
}

} // namespace audio
