#pragma once

#include "audio/SampleArray.h"
#include "audio/dsp/Equalizer.h"
#include "player/output/AudioOutput.h"

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace audio {

// Plays pushed sample arrays.
//
// Threads: the player lives on the thread that created it (the user-interface thread), which
// makes every call and receives every event. From Play to Stop an audio thread owned by the
// player runs an event loop of its own: every kServiceMs (less for a short output buffer) it
// renders queued frames, applies the equalizer and feeds the output, which it alone starts, pumps,
// stops and destroys. mutex_ guards the queue, the frame counters and the history; new equalizer
// gains cross under gainsMutex_, the equalizer switch and the volume as atomics. The audio thread
// never waits for the other: it posts a wake (one at a time) tagged with its Play generation, and
// the wake raises the events on the user-interface thread. Play, Reset, Stop and the destructor
// join the audio thread first, so nothing is posted after they return and a wake from an earlier
// run is dropped. The null output (environment VIREO_AUDIO_OUTPUT=null) stands in for a sound
// device.
//
// Events: OnRequestOnLoadArray when less than kLeadMs of data waits to be played and no request
// is unanswered; OnEndArrayPlay when the last frame of one queued array has sounded;
// OnEndPlay when everything queued before an empty LoadArray has sounded, or when the output
// breaks down; OnTimer every kTimerMs with the frames sounded since Play and the peak levels
// (0..100, never above the frame count, so the largest of the three is the frame count).
// PlayedSamples and GetPlayingSamples answer as of the latest event, so a handler sees the
// position its event reports. Stop raises no event.
class TAudioPlayer2 : public QObject
{
    Q_OBJECT
public:
    // Two services to a tick, and a quarter of the 100 ms an output buffers by default: the
    // thread wakes no more often than the output needs it.
    static constexpr int kServiceMs = 25;
    static constexpr int kTimerMs = 50;
    // Requests go out while less than a second waits, so the user-interface thread may be busy
    // for half a second, answer late, and the output still does not run dry.
    static constexpr int kLeadMs = 1000;
    static constexpr int kHistoryMs = 3000;

    enum Error
    {
        NoError = 0,
        BadFormat = 1,
        OutputFailed = 2
    };

    using OutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

    explicit TAudioPlayer2(QObject* parent = nullptr);
    ~TAudioPlayer2() override;

    void SetFormat(int sampleRate, int channels);
    qint64 MillisecondsToSamples(qint64 milliseconds) const;
    qint64 SamplesToMilliseconds(qint64 samples) const;

    void Play();
    int ErrorCode() const { return errorCode_; }
    void LoadArray(const SampleArray& array);
    void Stop();
    void Reset();
    bool Playing() const { return thread_ != nullptr; }
    qint64 PlayedSamples() const { return played_; }
    // The most recent `count` frames that have sounded, as heard (after the equalizer).
    SampleArray GetPlayingSamples(int count) const;

    // The ReplayGain factor of the file being played: arrays loaded from now on are scaled by it
    // (and clamped to full scale) before they are queued; 1 leaves them as they are.
    void SetReplayGain(float factor) { replayGain_ = factor; }
    float ReplayGain() const { return replayGain_; }

    void SetEqualizer(std::span<const float> gainsDb);
    void SetEqualizerEnabled(bool enabled) { equalizerEnabled_.store(enabled); }
    bool EqualizerEnabled() const { return equalizerEnabled_.load(); }

    // One mixer line, the wave line, whose volume is the output's volume.
    int MixerLineCount() const { return 1; }
    int MixerLine() const { return mixerLine_; }
    void SetMixerLine(int index) { mixerLine_ = index; }
    bool MixerLineIsWave() const { return mixerLine_ == 0; }
    int Volume() const { return MixerLineIsWave() ? volume_ : 0; }
    void SetVolume(int volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    int OutputDeviceCount() const;
    QString OutputDeviceName(int index) const;
    // The device chosen, or the system's default device until one is chosen.
    int OutputDevice() const;
    void SetOutputDevice(int index);

    // Output buffer length in tens of milliseconds for the next Play; 0 lets the device choose.
    int Tuning() const { return tuning_; }
    void SetTuning(int tuning) { tuning_ = tuning; }

    // Test hook: the outputs of later runs come from `factory` instead of the device choice.
    void SetOutputFactory(OutputFactory factory) { outputFactory_ = std::move(factory); }

signals:
    void OnRequestOnLoadArray();
    void OnEndArrayPlay();
    void OnEndPlay();
    void OnTimer(qint64 CurrentSamples, qint64 LevelLeft, qint64 LevelRight);

private:
    class AudioThread;

    struct Queued
    {
        SampleArray array;
        qint64 start = 0; // stream frame of its first frame
        qint64 end = 0;   // stream frame after its last frame
    };

    std::unique_ptr<AudioOutput> MakeOutput() const;
    bool StartThread(qint64 playedBase);
    void StopThread();
    void ClearQueue();
    void Deliver(unsigned generation);
    void EndPlay();
    float OutputGain() const;
    static bool NullOutputChosen();

    // Audio thread.
    int Render(float* out, int frames);
    void TakeEqualizerSettings();
    bool Publish(qint64 sounded, bool failed, bool tickDue);
    void WakeOwner(unsigned generation);

    // Called with mutex_ held.
    void Levels(qint64 sounded, qint64& left, qint64& right) const;

    // User-interface thread only.
    int sampleRate_ = 44100;
    int channels_ = 2;
    int errorCode_ = NoError;
    int mixerLine_ = 0;
    int volume_ = 65535;
    bool mute_ = false;
    int outputDevice_ = -1;
    int tuning_ = 0;
    float replayGain_ = 1.0f;
    OutputFactory outputFactory_;
    std::unique_ptr<AudioThread> thread_; // set from Play to Stop
    unsigned generation_ = 0; // bumped by Play, Reset and Stop, so a handler's call ends a wake
    qint64 played_ = 0;       // frames sounded as of the latest event

    // Set by the user-interface thread only while no audio thread runs, and then read by both;
    // the equalizer is the audio thread's alone while it runs.
    Equalizer equalizer_;
    int streamChannels_ = 2;
    qint64 leadFrames_ = 0;
    size_t historyFrames_ = 0;

    mutable std::mutex mutex_;
    std::deque<Queued> queue_;
    qint64 loaded_ = 0;   // stream frames queued since Play
    qint64 rendered_ = 0; // stream frames handed to the output
    qint64 sounded_ = 0;  // stream frames the output has played, as last seen by the audio thread
    bool endOfData_ = false;
    bool requestOpen_ = false;
    bool failed_ = false;
    bool tickDue_ = false;
    std::vector<float> history_; // ring of the last rendered samples

    std::mutex gainsMutex_;
    std::array<float, kBands> gains_{};
    std::atomic<bool> gainsChanged_{false};
    std::atomic<bool> equalizerEnabled_{true};
    std::atomic<float> outputGain_{1.0f};
    std::atomic<bool> wakePending_{false};
};

} // namespace audio
