#pragma once

#include "player/output/AudioOutput.h"

#include <QElapsedTimer>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

// What a null output consumed, for tests: every sample in order, and the stream frame at which
// each pump found less data than the clock asked for. Written on the audio thread, read anywhere.
class NullOutputRecord
{
public:
    void Consumed(const float* samples, size_t count);
    void Starved(int64_t frame);
    std::vector<float> Samples() const;
    size_t SampleCount() const;
    std::vector<int64_t> StarvedAt() const;

private:
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    std::vector<int64_t> starvedAt_;
};

// Consumes frames at the pace of the monotonic clock and discards them: the player's output on
// machines without sound and in tests. A starved queue stops the clock, as a real device stalls.
class NullOutput : public AudioOutput
{
public:
    explicit NullOutput(std::shared_ptr<NullOutputRecord> record = nullptr);

    bool Start(int sampleRate, int channels, int bufferMs) override;
    void Stop() override;
    void Pump(const RenderFunction& render) override;
    int64_t SoundedFrames() const override { return sounded_; }
    bool Failed() const override { return false; }
    void SetVolume(float) override {}
    QString Description() const override { return QStringLiteral("No sound output"); }

private:
    std::shared_ptr<NullOutputRecord> record_;
    int sampleRate_ = 0;
    int channels_ = 0;
    bool running_ = false;
    QElapsedTimer clock_;
    int64_t lastNs_ = 0;
    double dueFrames_ = 0;
    int64_t sounded_ = 0;
    std::vector<float> scratch_;
};

} // namespace audio
