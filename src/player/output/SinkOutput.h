#pragma once

#include "player/output/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QByteArray>
#include <memory>
#include <vector>

class QIODevice;

namespace audio {

// Plays through Qt Multimedia's QAudioSink in push mode: the player's audio thread writes what the
// sink has room for from a timer of its own event loop, so the sink is made, fed, asked and
// destroyed on that one thread.
class SinkOutput : public AudioOutput
{
public:
    explicit SinkOutput(QAudioDevice device);
    ~SinkOutput() override;

    bool Start(int sampleRate, int channels, int bufferMs) override;
    void Stop() override;
    void Pump(const RenderFunction& render) override;
    int64_t SoundedFrames() const override;
    bool Failed() const override;
    void SetVolume(float volume) override;
    QString Description() const override { return device_.description(); }

private:
    QAudioDevice device_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* io_ = nullptr;
    QAudioFormat format_;
    int channels_ = 0;
    int bytesPerFrame_ = 0;
    int64_t writtenBytes_ = 0;
    float volume_ = 1.0f;
    QByteArray pending_; // bytes rendered but not yet taken by the sink
    std::vector<float> scratch_;
};

} // namespace audio
