#pragma once

#include "audio/output/AudioOutput.h"

#include <QElapsedTimer>
#include <vector>

namespace audio {

// Consumes frames at the pace of the monotonic clock and discards them: the player's output on
// machines without sound and in tests. A starved queue stops the clock, as a real device stalls.
class NullOutput : public AudioOutput
{
public:
    bool Start(int sampleRate, int channels, int bufferMs) override;
    void Stop() override;
    void Pump(const RenderFunction& render) override;
    int64_t SoundedFrames() const override { return sounded_; }
    bool Failed() const override { return false; }
    void SetVolume(float) override {}
    QString Description() const override { return QStringLiteral("No sound output"); }

private:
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
