#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace audio {

// Interleaved 32-bit float samples, `channels` per frame, shared and immutable once made.
// Copies share one buffer; an empty array marks the end of data.
class SampleArray
{
public:
    SampleArray() = default;
    SampleArray(std::vector<float> samples, int channels)
        : data_(samples.empty() ? nullptr
                                : std::make_shared<const std::vector<float>>(std::move(samples))),
          channels_(channels > 0 ? channels : 1)
    {
    }

    bool IsEmpty() const { return !data_ || data_->empty(); }
    int Channels() const { return channels_; }
    size_t SampleCount() const { return data_ ? data_->size() : 0; }  // all channels together
    size_t FrameCount() const { return SampleCount() / size_t(channels_); }
    // The array's upper bound as callers test it: -1 for an empty array.
    long UpperBound() const { return long(SampleCount()) - 1; }
    const float* Data() const { return data_ ? data_->data() : nullptr; }
    float operator[](size_t index) const { return (*data_)[index]; }
    // A writable copy of the samples, for operations that make a new array from this one.
    std::vector<float> ToVector() const { return data_ ? *data_ : std::vector<float>{}; }

private:
    std::shared_ptr<const std::vector<float>> data_;
    int channels_ = 1;
};

}  // namespace audio
