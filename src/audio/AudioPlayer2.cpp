#include "audio/AudioPlayer2.h"

#include "audio/output/NullOutput.h"
#include "audio/output/SinkOutput.h"

#include <QAudio>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

TAudioPlayer2::TAudioPlayer2(QObject* parent) : QObject(parent)
{
    service_.setTimerType(Qt::PreciseTimer);
    connect(&service_, &QTimer::timeout, this, &TAudioPlayer2::Service);
}

TAudioPlayer2::~TAudioPlayer2()
{
    StopOutput();
}

bool TAudioPlayer2::NullOutputChosen()
{
    return qEnvironmentVariable("VIREO_AUDIO_OUTPUT")
               .compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0;
}

void TAudioPlayer2::SetFormat(int sampleRate, int channels)
{
    sampleRate_ = sampleRate;
    channels_ = channels;
}

qint64 TAudioPlayer2::MillisecondsToSamples(qint64 milliseconds) const
{
    if (sampleRate_ <= 0) return 0;
    return std::llround(double(milliseconds) * sampleRate_ / 1000.0);
}

qint64 TAudioPlayer2::SamplesToMilliseconds(qint64 samples) const
{
    if (sampleRate_ <= 0) return 0;
    return std::llround(double(samples) * 1000.0 / sampleRate_);
}

std::unique_ptr<AudioOutput> TAudioPlayer2::MakeOutput() const
{
    if (NullOutputChosen()) return std::make_unique<NullOutput>();
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    if (outputDevice_ >= 0 && outputDevice_ < devices.size())
        return std::make_unique<SinkOutput>(devices[outputDevice_]);
    return std::make_unique<SinkOutput>(QMediaDevices::defaultAudioOutput());
}

bool TAudioPlayer2::StartOutput()
{
    output_ = MakeOutput();
    ApplyVolume();
    if (!output_->Start(sampleRate_, channels_, tuning_ > 0 ? tuning_ * 10 : 0)) {
        output_.reset();
        return false;
    }
    return true;
}

void TAudioPlayer2::StopOutput()
{
    service_.stop();
    if (output_) {
        lastPlayed_ = Sounded();
        output_->Stop();
        output_.reset();
    }
}

void TAudioPlayer2::Play()
{
    ++generation_;
    StopOutput();
    queue_.clear();
    loaded_ = rendered_ = playedBase_ = lastPlayed_ = 0;
    endOfData_ = requestOpen_ = false;
    errorCode_ = NoError;
    if (sampleRate_ <= 0 || channels_ <= 0) {
        errorCode_ = BadFormat;
        return;
    }
    equalizer_.Reset(sampleRate_, channels_);
    historyFrames_ = size_t(std::max<qint64>(MillisecondsToSamples(kHistoryMs), 1));
    history_.assign(historyFrames_ * size_t(channels_), 0.0f);
    if (!StartOutput()) {
        errorCode_ = OutputFailed;
        return;
    }
    sinceTick_.start();
    service_.start(kServiceMs);
}

void TAudioPlayer2::Stop()
{
    ++generation_;
    StopOutput();
    queue_.clear();
    endOfData_ = requestOpen_ = false;
}

void TAudioPlayer2::Reset()
{
    if (!output_) return;
    ++generation_;
    playedBase_ = Sounded();
    output_->Stop();
    queue_.clear();
    loaded_ = rendered_ = playedBase_;
    endOfData_ = requestOpen_ = false;
    if (!output_->Start(sampleRate_, channels_, tuning_ > 0 ? tuning_ * 10 : 0)) {
        errorCode_ = OutputFailed;
        StopOutput();
    }
}

void TAudioPlayer2::LoadArray(const SampleArray& array)
{
    requestOpen_ = false;
    if (!output_) return;
    if (array.IsEmpty()) {
        endOfData_ = true;
        return;
    }
    const qint64 frames = qint64(array.SampleCount() / size_t(channels_));
    if (frames <= 0) return;
    queue_.push_back(Queued{array, loaded_, loaded_ + frames});
    loaded_ += frames;
}

qint64 TAudioPlayer2::Sounded() const
{
    if (!output_) return lastPlayed_;
    return std::min(playedBase_ + output_->SoundedFrames(), rendered_);
}

qint64 TAudioPlayer2::PlayedSamples() const
{
    return Sounded();
}

int TAudioPlayer2::Render(float* out, int frames)
{
    int done = 0;
    for (const Queued& item : queue_) {
        if (done == frames) break;
        if (item.end <= rendered_) continue;
        const qint64 offset = rendered_ - item.start;
        const int take = int(std::min<qint64>(item.end - rendered_, frames - done));
        std::memcpy(out + size_t(done) * size_t(channels_),
                    item.array.Data() + size_t(offset) * size_t(channels_),
                    size_t(take) * size_t(channels_) * sizeof(float));
        done += take;
        rendered_ += take;
    }
    equalizer_.Process(out, done);
    for (int i = 0; i < done; ++i) {
        const size_t slot = size_t((rendered_ - done + i) % qint64(historyFrames_));
        std::memcpy(&history_[slot * size_t(channels_)], out + size_t(i) * size_t(channels_),
                    size_t(channels_) * sizeof(float));
    }
    return done;
}

void TAudioPlayer2::Service()
{
    if (!output_) return;
    const unsigned generation = generation_;
    output_->Pump([this](float* out, int frames) { return Render(out, frames); });
    if (output_->Failed()) {
        StopOutput();
        queue_.clear();
        emit OnEndPlay();
        return;
    }
    const qint64 sounded = Sounded();
    while (!queue_.empty() && queue_.front().end <= sounded) {
        queue_.pop_front();
        emit OnEndArrayPlay();
        if (generation != generation_) return;
    }
    if (endOfData_ && sounded >= loaded_) {
        StopOutput();
        queue_.clear();
        endOfData_ = false;
        ++generation_;
        emit OnEndPlay();
        return;
    }
    if (!endOfData_ && !requestOpen_ && loaded_ - rendered_ < MillisecondsToSamples(kLeadMs)) {
        requestOpen_ = true;
        emit OnRequestOnLoadArray();
        if (generation != generation_) return;
    }
    if (sinceTick_.elapsed() >= kTimerMs) {
        sinceTick_.restart();
        qint64 left = 0;
        qint64 right = 0;
        Levels(sounded, left, right);
        emit OnTimer(sounded, left, right);
    }
}

void TAudioPlayer2::Levels(qint64 sounded, qint64& left, qint64& right) const
{
    const qint64 window = std::min<qint64>(MillisecondsToSamples(kTimerMs), qint64(historyFrames_));
    const qint64 first =
        std::max<qint64>({sounded - window, rendered_ - qint64(historyFrames_), 0});
    float peaks[2] = {0.0f, 0.0f};
    for (qint64 frame = first; frame < sounded; ++frame) {
        const float* f = &history_[size_t(frame % qint64(historyFrames_)) * size_t(channels_)];
        peaks[0] = std::max(peaks[0], std::abs(f[0]));
        peaks[1] = std::max(peaks[1], std::abs(f[channels_ > 1 ? 1 : 0]));
    }
    // Levels never exceed the frame count, so callers taking the largest value get the count.
    left = std::min<qint64>(std::lround(std::min(peaks[0], 1.0f) * 100.0f), sounded);
    right = std::min<qint64>(std::lround(std::min(peaks[1], 1.0f) * 100.0f), sounded);
}

SampleArray TAudioPlayer2::GetPlayingSamples(int count) const
{
    if (!output_ || count <= 0 || historyFrames_ == 0) return {};
    std::vector<float> samples(size_t(count) * size_t(channels_), 0.0f);
    const qint64 end = Sounded();
    const qint64 oldest = std::max<qint64>(rendered_ - qint64(historyFrames_), 0);
    for (int i = 0; i < count; ++i) {
        const qint64 frame = end - count + i;
        if (frame < oldest) continue;
        std::memcpy(&samples[size_t(i) * size_t(channels_)],
                    &history_[size_t(frame % qint64(historyFrames_)) * size_t(channels_)],
                    size_t(channels_) * sizeof(float));
    }
    return SampleArray(std::move(samples), channels_);
}

void TAudioPlayer2::SetEqualizer(std::span<const float> gainsDb)
{
    equalizer_.SetGains(gainsDb);
}

void TAudioPlayer2::SetEqualizerEnabled(bool enabled)
{
    equalizer_.SetEnabled(enabled);
}

void TAudioPlayer2::SetVolume(int volume)
{
    if (!MixerLineIsWave()) return;
    volume_ = std::clamp(volume, 0, 65535);
    ApplyVolume();
}

void TAudioPlayer2::SetMute(bool mute)
{
    mute_ = mute;
    ApplyVolume();
}

void TAudioPlayer2::ApplyVolume()
{
    if (!output_) return;
    // The slider scale is perceptual; the output takes a linear gain.
    const float linear =
        mute_ ? 0.0f
              : float(QAudio::convertVolume(volume_ / 65535.0, QAudio::LogarithmicVolumeScale,
                                            QAudio::LinearVolumeScale));
    output_->SetVolume(linear);
}

int TAudioPlayer2::OutputDeviceCount() const
{
    return NullOutputChosen() ? 1 : int(QMediaDevices::audioOutputs().size());
}

QString TAudioPlayer2::OutputDeviceName(int index) const
{
    if (NullOutputChosen()) return index == 0 ? NullOutput().Description() : QString();
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    return index >= 0 && index < devices.size() ? devices[index].description() : QString();
}

int TAudioPlayer2::OutputDevice() const
{
    if (outputDevice_ >= 0 || NullOutputChosen()) return std::max(outputDevice_, 0);
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    const qsizetype index = devices.indexOf(QMediaDevices::defaultAudioOutput());
    return index >= 0 ? int(index) : 0;
}

void TAudioPlayer2::SetOutputDevice(int index)
{
    outputDevice_ = index >= 0 && index < OutputDeviceCount() ? index : -1;
}

} // namespace audio
