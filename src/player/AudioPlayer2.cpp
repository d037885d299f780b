#include "player/AudioPlayer2.h"

#include "audio/ReplayGain.h"
#include "player/output/NullOutput.h"
#include "player/output/SinkOutput.h"

#include <QAudio>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <utility>

namespace audio {

// One run of the output, from Play (or Reset) to Stop. run() opens the output, services it from a
// timer of the thread's own event loop until the player quits that loop, then closes and destroys
// it, so the output and everything Qt Multimedia makes for it never leave this thread.
class TAudioPlayer2::AudioThread final : public QThread
{
public:
    AudioThread(TAudioPlayer2& player, std::unique_ptr<AudioOutput> output, int sampleRate,
                int channels, int bufferMs, qint64 playedBase, unsigned generation)
        : player_(player), output_(std::move(output)), sampleRate_(sampleRate), channels_(channels),
          bufferMs_(bufferMs),
          // A short buffer asked for is refilled at least four times over its length.
          serviceMs_(bufferMs > 0 ? std::clamp(bufferMs / 4, 5, kServiceMs) : kServiceMs),
          playedBase_(playedBase), generation_(generation),
          render_([this](float* out, int frames) { return player_.Render(out, frames); })
    {
    }

    std::future<bool> Opened() { return opened_.get_future(); }

private:
    void run() override
    {
        appliedGain_ = player_.outputGain_.load();
        output_->SetVolume(appliedGain_);
        const bool started = output_->Start(sampleRate_, channels_, bufferMs_);
        opened_.set_value(started);
        if (started) {
            QTimer service;
            service.setTimerType(Qt::PreciseTimer);
            QObject::connect(&service, &QTimer::timeout, &service, [this] { Service(); });
            sinceTick_.start();
            service.start(serviceMs_);
            exec();
            service.stop();
            output_->Stop();
        }
        output_.reset();
    }

    void Service()
    {
        const float gain = player_.outputGain_.load();
        if (gain != appliedGain_) {
            appliedGain_ = gain;
            output_->SetVolume(gain);
        }
        output_->Pump(render_);
        // A service that comes a little early still makes the tick, so ticks keep their pace.
        const bool tickDue = sinceTick_.elapsed() >= kTimerMs - serviceMs_ / 2;
        if (tickDue) sinceTick_.restart();
        if (player_.Publish(playedBase_ + output_->SoundedFrames(), output_->Failed(), tickDue))
            player_.WakeOwner(generation_);
    }

    TAudioPlayer2& player_;
    std::unique_ptr<AudioOutput> output_;
    const int sampleRate_;
    const int channels_;
    const int bufferMs_;
    const int serviceMs_;
    const qint64 playedBase_;
    const unsigned generation_;
    const RenderFunction render_;
    std::promise<bool> opened_;
    QElapsedTimer sinceTick_;
    float appliedGain_ = 1.0f;
};

TAudioPlayer2::TAudioPlayer2(QObject* parent) : QObject(parent)
{
    outputGain_.store(OutputGain());
}

TAudioPlayer2::~TAudioPlayer2()
{
    StopThread();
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
    if (outputFactory_) return outputFactory_();
    if (NullOutputChosen()) return std::make_unique<NullOutput>();
    // Devices are looked up here, so Qt Multimedia's device registry is made on this thread.
    const QList<QAudioDevice> devices = QMediaDevices::audioOutputs();
    if (outputDevice_ >= 0 && outputDevice_ < devices.size())
        return std::make_unique<SinkOutput>(devices[outputDevice_]);
    return std::make_unique<SinkOutput>(QMediaDevices::defaultAudioOutput());
}

bool TAudioPlayer2::StartThread(qint64 playedBase)
{
    std::unique_ptr<AudioOutput> output = MakeOutput();
    if (!output) return false;
    wakePending_.store(false);
    thread_ =
        std::make_unique<AudioThread>(*this, std::move(output), sampleRate_, streamChannels_,
                                      tuning_ > 0 ? tuning_ * 10 : 0, playedBase, generation_);
    std::future<bool> opened = thread_->Opened();
    thread_->start();
    if (opened.get()) return true;
    thread_->wait();
    thread_.reset();
    return false;
}

void TAudioPlayer2::StopThread()
{
    if (!thread_) return;
    thread_->quit();
    thread_->wait();
    thread_.reset();
    const std::lock_guard lock(mutex_);
    played_ = sounded_;
}

void TAudioPlayer2::ClearQueue()
{
    const std::lock_guard lock(mutex_);
    queue_.clear();
    endOfData_ = requestOpen_ = failed_ = tickDue_ = false;
}

void TAudioPlayer2::Play()
{
    ++generation_;
    StopThread();
    ClearQueue();
    {
        const std::lock_guard lock(mutex_);
        loaded_ = rendered_ = sounded_ = 0;
    }
    played_ = 0;
    errorCode_ = NoError;
    if (sampleRate_ <= 0 || channels_ <= 0) {
        errorCode_ = BadFormat;
        return;
    }
    streamChannels_ = channels_;
    leadFrames_ = MillisecondsToSamples(kLeadMs);
    {
        const std::lock_guard lock(gainsMutex_);
        equalizer_.SetGains(gains_);
        gainsChanged_.store(false);
    }
    equalizer_.SetEnabled(equalizerEnabled_.load());
    equalizer_.Reset(sampleRate_, streamChannels_);
    historyFrames_ = size_t(std::max<qint64>(MillisecondsToSamples(kHistoryMs), 1));
    {
        const std::lock_guard lock(mutex_);
        history_.assign(historyFrames_ * size_t(streamChannels_), 0.0f);
    }
    if (!StartThread(0)) errorCode_ = OutputFailed;
}

void TAudioPlayer2::Stop()
{
    ++generation_;
    StopThread();
    ClearQueue();
}

void TAudioPlayer2::Reset()
{
    if (!thread_) return;
    ++generation_;
    StopThread();
    ClearQueue();
    {
        const std::lock_guard lock(mutex_);
        loaded_ = rendered_ = sounded_ = played_;
    }
    if (!StartThread(played_)) errorCode_ = OutputFailed;
}

void TAudioPlayer2::LoadArray(const SampleArray& loaded)
{
    // The ReplayGain stage, on this thread before the queue: the audio thread never sees it.
    const SampleArray array = ApplyGain(loaded, replayGain_);
    const std::lock_guard lock(mutex_);
    requestOpen_ = false;
    if (!thread_) return;
    if (array.IsEmpty()) {
        endOfData_ = true;
        return;
    }
    const qint64 frames = qint64(array.SampleCount() / size_t(streamChannels_));
    if (frames <= 0) return;
    queue_.push_back(Queued{array, loaded_, loaded_ + frames});
    loaded_ += frames;
}

int TAudioPlayer2::Render(float* out, int frames)
{
    const size_t channels = size_t(streamChannels_);
    int done = 0;
    qint64 first = 0;
    {
        const std::lock_guard lock(mutex_);
        first = rendered_;
        for (const Queued& item : queue_) {
            if (done == frames) break;
            if (item.end <= rendered_) continue;
            const qint64 offset = rendered_ - item.start;
            const int take = int(std::min<qint64>(item.end - rendered_, frames - done));
            std::memcpy(out + size_t(done) * channels,
                        item.array.Data() + size_t(offset) * channels,
                        size_t(take) * channels * sizeof(float));
            done += take;
            rendered_ += take;
        }
    }
    // The filter runs unlocked; no reader looks at these frames before Publish counts them.
    TakeEqualizerSettings();
    equalizer_.Process(out, done);
    const std::lock_guard lock(mutex_);
    // At most two runs: up to the ring's end, then from its start.
    for (int i = 0; i < done;) {
        const size_t slot = size_t((first + i) % qint64(historyFrames_));
        const size_t run = std::min(size_t(done - i), historyFrames_ - slot);
        std::memcpy(&history_[slot * channels], out + size_t(i) * channels,
                    run * channels * sizeof(float));
        i += int(run);
    }
    return done;
}

void TAudioPlayer2::TakeEqualizerSettings()
{
    if (gainsChanged_.exchange(false)) {
        const std::lock_guard lock(gainsMutex_);
        equalizer_.SetGains(gains_);
    }
    equalizer_.SetEnabled(equalizerEnabled_.load());
}

bool TAudioPlayer2::Publish(qint64 sounded, bool failed, bool tickDue)
{
    const std::lock_guard lock(mutex_);
    sounded_ = std::max(sounded_, std::min(sounded, rendered_));
    failed_ = failed_ || failed;
    tickDue_ = tickDue_ || tickDue;
    return failed_ || tickDue_ || (!queue_.empty() && queue_.front().end <= sounded_) ||
           (endOfData_ && sounded_ >= loaded_) ||
           (!endOfData_ && !requestOpen_ && loaded_ - rendered_ < leadFrames_);
}

void TAudioPlayer2::WakeOwner(unsigned generation)
{
    if (wakePending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
}

void TAudioPlayer2::Deliver(unsigned generation)
{
    if (generation != generation_ || !thread_) return;
    // Cleared before reading, so whatever the audio thread publishes from now on wakes again.
    wakePending_.store(false);
    bool failed = false;
    {
        const std::lock_guard lock(mutex_);
        played_ = sounded_;
        failed = failed_;
    }
    if (failed) {
        EndPlay();
        return;
    }
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (queue_.empty() || queue_.front().end > played_) break;
            queue_.pop_front();
        }
        emit OnEndArrayPlay();
        if (generation != generation_) return;
    }
    bool ended = false;
    bool request = false;
    {
        const std::lock_guard lock(mutex_);
        ended = endOfData_ && played_ >= loaded_;
        request = !endOfData_ && !requestOpen_ && loaded_ - rendered_ < leadFrames_;
        requestOpen_ = requestOpen_ || request;
    }
    if (ended) {
        EndPlay();
        return;
    }
    if (request) {
        emit OnRequestOnLoadArray();
        if (generation != generation_) return;
    }
    bool tick = false;
    qint64 left = 0;
    qint64 right = 0;
    {
        const std::lock_guard lock(mutex_);
        tick = std::exchange(tickDue_, false);
        if (tick) Levels(played_, left, right);
    }
    if (tick) emit OnTimer(played_, left, right);
}

void TAudioPlayer2::EndPlay()
{
    ++generation_;
    StopThread();
    ClearQueue();
    emit OnEndPlay();
}

void TAudioPlayer2::Levels(qint64 sounded, qint64& left, qint64& right) const
{
    const size_t channels = size_t(streamChannels_);
    const qint64 window = std::min<qint64>(MillisecondsToSamples(kTimerMs), qint64(historyFrames_));
    const qint64 first =
        std::max<qint64>({sounded - window, rendered_ - qint64(historyFrames_), 0});
    float peaks[2] = {0.0f, 0.0f};
    for (qint64 frame = first; frame < sounded; ++frame) {
        const float* f = &history_[size_t(frame % qint64(historyFrames_)) * channels];
        peaks[0] = std::max(peaks[0], std::abs(f[0]));
        peaks[1] = std::max(peaks[1], std::abs(f[channels > 1 ? 1 : 0]));
    }
    // Levels never exceed the frame count, so callers taking the largest value get the count.
    left = std::min<qint64>(std::lround(std::min(peaks[0], 1.0f) * 100.0f), sounded);
    right = std::min<qint64>(std::lround(std::min(peaks[1], 1.0f) * 100.0f), sounded);
}

SampleArray TAudioPlayer2::GetPlayingSamples(int count) const
{
    if (!thread_ || count <= 0 || historyFrames_ == 0) return {};
    const size_t channels = size_t(streamChannels_);
    std::vector<float> samples(size_t(count) * channels, 0.0f);
    const std::lock_guard lock(mutex_);
    const qint64 oldest = std::max<qint64>(rendered_ - qint64(historyFrames_), 0);
    for (int i = 0; i < count; ++i) {
        const qint64 frame = played_ - count + i;
        if (frame < oldest) continue;
        std::memcpy(&samples[size_t(i) * channels],
                    &history_[size_t(frame % qint64(historyFrames_)) * channels],
                    channels * sizeof(float));
    }
    return SampleArray(std::move(samples), streamChannels_);
}

void TAudioPlayer2::SetEqualizer(std::span<const float> gainsDb)
{
    {
        const std::lock_guard lock(gainsMutex_);
        for (size_t band = 0; band < gains_.size(); ++band)
            gains_[band] = band < gainsDb.size() ? gainsDb[band] : 0.0f;
    }
    gainsChanged_.store(true);
}

void TAudioPlayer2::SetVolume(int volume)
{
    if (!MixerLineIsWave()) return;
    volume_ = std::clamp(volume, 0, 65535);
    outputGain_.store(OutputGain());
}

void TAudioPlayer2::SetMute(bool mute)
{
    mute_ = mute;
    outputGain_.store(OutputGain());
}

float TAudioPlayer2::OutputGain() const
{
    // The slider scale is perceptual; the output takes a linear gain.
    return mute_ ? 0.0f
                 : float(QAudio::convertVolume(volume_ / 65535.0, QAudio::LogarithmicVolumeScale,
                                               QAudio::LinearVolumeScale));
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
