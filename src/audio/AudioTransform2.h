#pragma once

#include "audio/SampleArray.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace audio {

class FilterGraph;

// Effects on sample arrays, in place: an operation replaces the array it is given with the
// result. Each one reports OnTransformBlock(Percent) as it goes and OnEndTransform when done; an
// aborted one leaves the array as it was and ends without OnEndTransform. Filters, compressor,
// vibrato and tempo run through libavfilter; the rest is plain arithmetic.
//
// Threads: an instance is used by one thread at a time; only Abort may be called from another,
// which is why the abort flag is atomic. Arrays carry no rate, so the filters read SampleRate
// (44100 until set).
class TAudioTransform2 : public QObject
{
    Q_OBJECT
public:
    static constexpr size_t kBlockFrames = 65536;

    explicit TAudioTransform2(QObject* parent = nullptr);
    ~TAudioTransform2() override;

    // Reserved: stored, no effect.
    int TransformOptionA() const { return optionA_; }
    void SetTransformOptionA(int value) { optionA_ = value; }
    int TransformOptionB() const { return optionB_; }
    void SetTransformOptionB(int value) { optionB_ = value; }

    int SampleRate() const { return sampleRate_; }
    void SetSampleRate(int hz) { sampleRate_ = hz > 0 ? hz : 44100; }

    SampleArray GetLeftChannel(const SampleArray& array);
    SampleArray GetRightChannel(const SampleArray& array);
    // Interleaves two one-channel arrays; the shorter is padded with silence.
    SampleArray MergeChannels(const SampleArray& left, const SampleArray& right);

    bool Invert(SampleArray& array);
    bool Reverse(SampleArray& array);
    bool Silence(SampleArray& array);
    bool Amplify(SampleArray& array, float gain);
    // "Amplify to" percent as a linear gain: 100 % leaves the level as it is.
    static float PercentToGain(float percent);
    // Scales the array so that its peak is `percent` of full scale (every mode).
    bool Normalize(SampleArray& array, float percent, int mode);
    // Gain ramps in a straight line from startPercent to endPercent of the original level.
    bool Fade(SampleArray& array, float startPercent, float endPercent);
    // depthPercent of the filter's largest pitch swing, at `frequency` Hz, the swing starting at
    // `phaseDegrees`.
    bool Vibrato(SampleArray& array, float depthPercent, float frequency, float phaseDegrees);
    // thresholdDb above which `amountPercent` of the excess is taken off; the result is made up
    // so that full scale comes out at outputPercent of full scale.
    bool Compress(SampleArray& array, float thresholdDb, float amountPercent, float outputPercent);
    // Two-pole filters; resonancePercent 50 is the flat Butterworth response (Q = 0.707).
    bool LowPass(SampleArray& array, float cutoffHz, float resonancePercent);
    bool HighPass(SampleArray& array, float cutoffHz, float resonancePercent);
    // Tempo in percent with the pitch kept. Consecutive calls with the same percent and array
    // format continue one stream, so blocks join without clicks; a non-empty array never comes
    // back empty, since an empty array means the end of the data.
    bool ChangeTempo(SampleArray& array, float percent);
    // Forgets the tempo stream, for a new start elsewhere in the source.
    void ResetTempo();

    void Abort() { abort_.store(true); }

signals:
    void OnTransformBlock(int Percent);
    void OnEndTransform();

private:
    using BlockStep = std::function<void(size_t from, size_t to)>;
    // Runs step over [0, frames) in blocks with progress; false when aborted.
    bool RunBlocks(size_t frames, const BlockStep& step, int fromPercent = 0, int toPercent = 100);
    bool Finish(bool done);
    bool Map(SampleArray& array, const std::function<void(float* samples, size_t count)>& op);
    bool Filter(SampleArray& array, const std::string& filters, size_t leadFrames = 0);
    SampleArray Channel(const SampleArray& array, int channel);

    int optionA_ = 0;
    int optionB_ = 0;
    int sampleRate_ = 44100;
    std::atomic<bool> abort_{false};

    std::unique_ptr<FilterGraph> tempo_;
    int tempoRate_ = 0;
    int tempoChannels_ = 0;
    float tempoPercent_ = 0;
};

} // namespace audio
