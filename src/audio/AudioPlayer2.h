#pragma once

#include "audio/SampleArray.h"
#include "audio/dsp/Equalizer.h"
#include "audio/output/AudioOutput.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace audio {

// Plays pushed sample arrays. Threads: everything here, the output included, lives on the thread
// that created the player (the user-interface thread). The output is written in push mode from a
// 10 ms timer, so no lock is needed and every event is raised on that thread. The null output
// (environment VIREO_AUDIO_OUTPUT=null) stands in for a sound device.
//
// Events: OnRequestOnLoadArray when less than kLeadMs of data waits to be played and no request
// is unanswered; OnEndArrayPlay when the last frame of one queued array has sounded;
// OnEndPlay when everything queued before an empty LoadArray has sounded, or when the output
// breaks down; OnTimer every kTimerMs with the frames sounded since Play and the peak levels
// (0..100, never above the frame count, so the largest of the three is the frame count).
// Stop raises no event.
class TAudioPlayer2 : public QObject
{
    Q_OBJECT
public:
    static constexpr int kServiceMs = 10;
    static constexpr int kTimerMs = 50;
    static constexpr int kLeadMs = 300;
    static constexpr int kHistoryMs = 3000;

    enum Error
    {
        NoError = 0,
        BadFormat = 1,
        OutputFailed = 2
    };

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
    bool Playing() const { return output_ != nullptr; }
    qint64 PlayedSamples() const;
    // The most recent `count` frames that have sounded, as heard (after the equalizer).
    SampleArray GetPlayingSamples(int count) const;

    void SetEqualizer(std::span<const float> gainsDb);
    void SetEqualizerEnabled(bool enabled);
    bool EqualizerEnabled() const { return equalizer_.Enabled(); }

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

signals:
    void OnRequestOnLoadArray();
    void OnEndArrayPlay();
    void OnEndPlay();
    void OnTimer(qint64 CurrentSamples, qint64 LevelLeft, qint64 LevelRight);

private:
    struct Queued
    {
        SampleArray array;
        qint64 start = 0; // stream frame of its first frame
        qint64 end = 0;   // stream frame after its last frame
    };

    std::unique_ptr<AudioOutput> MakeOutput() const;
    bool StartOutput();
    void StopOutput();
    void Service();
    int Render(float* out, int frames);
    qint64 Sounded() const;
    void Levels(qint64 sounded, qint64& left, qint64& right) const;
    void ApplyVolume();
    static bool NullOutputChosen();

    int sampleRate_ = 44100;
    int channels_ = 2;
    int errorCode_ = NoError;
    int mixerLine_ = 0;
    int volume_ = 65535;
    bool mute_ = false;
    int outputDevice_ = -1;
    int tuning_ = 0;

    std::unique_ptr<AudioOutput> output_;
    QTimer service_;
    QElapsedTimer sinceTick_;
    unsigned generation_ = 0; // bumped by Play and Stop, so a handler's call ends the running tick

    Equalizer equalizer_;
    std::deque<Queued> queue_;
    qint64 loaded_ = 0;     // stream frames queued since Play
    qint64 rendered_ = 0;   // stream frames handed to the output
    qint64 playedBase_ = 0; // frames sounded before the output was last restarted
    qint64 lastPlayed_ = 0;
    bool endOfData_ = false;
    bool requestOpen_ = false;

    std::vector<float> history_; // ring of the last rendered samples
    size_t historyFrames_ = 0;
};

} // namespace audio
