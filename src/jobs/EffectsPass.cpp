#include "jobs/EffectsPass.h"

#include "audio/AudioFile2.h"
#include "audio/AudioTransform2.h"
#include "jobs/ConversionRules.h"
#include "jobs/FailureTexts.h"
#include "jobs/OutputFormats.h"
#include "platform/FileSync.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int kNoLimit = INT_MAX;
// An effect's share of the pass: split left, split right, left, right, merge.
constexpr int kSteps = 5;

const EffectEntryInfo kInfo[EffectTable::kEntries] = {
    {"Fade In", "ms", 0, kNoLimit, 6000, "Fade In"},
    {"Fade Out", "ms", 0, kNoLimit, 6000, "Fade Out"},
    {"Silence Begin", "ms", 0, kNoLimit, 5000, "Silence"},
    {"Silence End", "ms", 0, kNoLimit, 5000, "Silence"},
    {"Normalize to ", "%", 0, 100, 90, "Normalize"},
    {"Compress", "%", 1, 100, 10, "Compressor"},
    {"Amplify to", "%", 0, 300, 150, "Amplify"},
    {"Vibrato", "Hz", 0, kNoLimit, 20, "Vibrato"},
    {"LowPass", "Hz", 1, 20000, 8000, "Low Pass"},
    {"HighPass", "Hz", 1, 20000, 200, "HighPass"},
};

// The transform's fixed arguments for the whole-track effects.
constexpr float kCompressThresholdDb = -50.0f;
constexpr float kCompressOutputPercent = 100.0f;
constexpr int kNormalizeMode = -1;
constexpr float kVibratoDepthPercent = 80.0f;
constexpr float kSecondChannelPhase = 180.0f;
constexpr float kFilterResonancePercent = 50.0f;

// Frames per read, and per array of silence written beyond a copied track end.
constexpr qint64 kChunkFrames = 1 << 18;

using Samples = std::vector<float>;

// One array the writer gets, or a run of silent frames written in chunks so that a silence far
// longer than the track never has to sit in memory.
struct Piece
{
    audio::SampleArray Array;
    qint64 SilentFrames = 0;
};

// One run of the pass. Threads: made, used and dropped on the caller's thread; only the caller's
// abort flag is read from another thread's writes, which is why it is atomic.
class EffectsRun
{
public:
    EffectsRun(const QString& track, const EffectTable& table, const EffectsOutput& output,
               const EffectsProgress& progress, const std::atomic_bool& abort,
               const EffectsRewritten& rewritten)
        : track_(track), table_(table), output_(output), progress_(progress), abort_(abort),
          rewritten_(rewritten), enabledCount_(table.EnabledCount())
    {
        QObject::connect(&transform_, &audio::TAudioTransform2::OnTransformBlock, &transform_,
                         [this](int percent) {
                             if (abort_.load()) transform_.Abort();
                             Report(EffectsPercent(effectsDone_, step_, enabledCount_, percent));
                         });
        QObject::connect(
            &transform_, &audio::TAudioTransform2::OnEndTransform, &transform_,
            [this] { Report(EffectsPercent(effectsDone_, step_, enabledCount_, {})); });
    }

    ~EffectsRun()
    {
        // A pass that ends early leaves none of its files behind; the track was never touched.
        writer_.DiscardFile();
        reader_.CloseFile();
        if (current_ != track_) QFile::remove(current_);
        if (!writing_.isEmpty()) QFile::remove(writing_);
    }

    QString Run();

private:
    bool Enabled(EffectTable::Entry entry) const { return table_.Effects[entry].Enabled; }
    qint64 Frames(EffectTable::Entry entry) const
    {
        return std::llround(double(table_.Effects[entry].Value) * rate_ / 1000.0);
    }
    float Value() const { return float(table_.Effects[running_].Value); }
    bool Fail(const QString& text)
    {
        if (error_.isEmpty()) error_ = text;
        return false;
    }
    bool Stopped()
    {
        if (!abort_.load()) return false;
        Fail(QStringLiteral("the effects were stopped"));
        return true;
    }
    void Report(int percent)
    {
        percent_ = percent;
        if (progress_) progress_(percent_, QString::fromLatin1(kInfo[running_].RunningName));
    }

    bool Open();
    bool ReadAll(Samples& all);
    bool HeadTail(EffectTable::Entry entry);
    bool WholeTrack();
    bool Split(const audio::SampleArray& array, audio::SampleArray& left,
               audio::SampleArray& right);
    bool Apply(EffectTable::Entry entry, audio::SampleArray& channel, bool firstChannel);
    bool Merge(const audio::SampleArray& left, const audio::SampleArray& right,
               audio::SampleArray& merged);
    bool Process(audio::SampleArray& array, EffectTable::Entry entry);
    bool Write(const std::vector<Piece>& pieces, bool last);
    void SetUpOutput();

    const QString track_;
    const EffectTable& table_;
    const EffectsOutput& output_;
    const EffectsProgress& progress_;
    const std::atomic_bool& abort_;
    const EffectsRewritten& rewritten_;
    const int enabledCount_;

    audio::TAudioFile2 reader_;
    audio::TAudioFile2 writer_;
    audio::TAudioTransform2 transform_;
    int rate_ = 0;
    int channels_ = 0;
    int effectsDone_ = 0;
    int step_ = 0;
    int percent_ = 0;
    EffectTable::Entry running_ = EffectTable::FadeIn;
    QString current_ = track_; // what the next group reads
    QString writing_;          // the temporary file being written
    QString error_;
};

bool EffectsRun::Open()
{
    if (const auto problem = SourceProblem(current_)) return Fail(*problem);
    reader_.SetUseWMA(true);
    reader_.OpenFile(current_, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError || reader_.Channels() <= 0)
        return Fail(UnreadableSourceText());
    return true;
}

// The file to its end: the length a file states may be short of what it holds.
bool EffectsRun::ReadAll(Samples& all)
{
    if (!Open()) return false;
    all.clear();
    all.reserve(size_t(std::max<qint64>(reader_.SampleCount(), 0)) * size_t(channels_));
    for (;;) {
        if (Stopped()) return false;
        const audio::SampleArray block = reader_.ReadSamples(kChunkFrames);
        if (block.IsEmpty()) break;
        all.insert(all.end(), block.Data(), block.Data() + block.SampleCount());
    }
    reader_.CloseFile();
    return true;
}

bool EffectsRun::Split(const audio::SampleArray& array, audio::SampleArray& left,
                       audio::SampleArray& right)
{
    step_ = 1;
    Report(percent_);
    left = transform_.GetLeftChannel(array);
    if (Stopped()) return false;
    step_ = 2;
    right = transform_.GetRightChannel(array);
    return !Stopped();
}

bool EffectsRun::Apply(EffectTable::Entry entry, audio::SampleArray& channel, bool firstChannel)
{
    running_ = entry;
    step_ = firstChannel ? 3 : 4;
    Report(percent_);
    transform_.SetTransformOptionA(0);
    transform_.SetTransformOptionB(0);
    const float n = Value();
    bool done = false;
    switch (entry) {
    case EffectTable::FadeIn:
        done = transform_.Fade(channel, 0.0f, 100.0f);
        break;
    case EffectTable::FadeOut:
        done = transform_.Fade(channel, 100.0f, 0.0f);
        break;
    case EffectTable::SilenceBegin:
    case EffectTable::SilenceEnd:
        done = transform_.Silence(channel);
        break;
    case EffectTable::Normalize:
        done = transform_.Normalize(channel, n, kNormalizeMode);
        break;
    case EffectTable::Compress:
        done = transform_.Compress(channel, kCompressThresholdDb, n, kCompressOutputPercent);
        break;
    case EffectTable::Amplify:
        done = transform_.Amplify(channel, audio::TAudioTransform2::PercentToGain(n));
        break;
    case EffectTable::Vibrato:
        done = transform_.Vibrato(channel, kVibratoDepthPercent, n,
                                  firstChannel ? 0.0f : kSecondChannelPhase);
        break;
    case EffectTable::LowPass:
        done = transform_.LowPass(channel, n, kFilterResonancePercent);
        break;
    case EffectTable::HighPass:
        done = transform_.HighPass(channel, n, kFilterResonancePercent);
        break;
    case EffectTable::kEntries:
        break;
    }
    if (Stopped()) return false;
    return done || Fail(QStringLiteral("the effect \"%1\" failed").arg(kInfo[entry].Caption));
}

bool EffectsRun::Merge(const audio::SampleArray& left, const audio::SampleArray& right,
                       audio::SampleArray& merged)
{
    step_ = 5;
    merged = transform_.MergeChannels(left, right);
    return !Stopped();
}

// One head/tail effect on its part of the track, by the channel pattern.
bool EffectsRun::Process(audio::SampleArray& array, EffectTable::Entry entry)
{
    running_ = entry;
    step_ = 0;
    audio::SampleArray left, right;
    return Split(array, left, right) && Apply(entry, left, true) && Apply(entry, right, false) &&
           Merge(left, right, array);
}

bool EffectsRun::HeadTail(EffectTable::Entry entry)
{
    Samples all;
    if (!ReadAll(all)) return false;
    const qint64 total = qint64(all.size()) / channels_;
    // A fade longer than the track covers the track; a silence is as long as asked.
    const qint64 asked = Frames(entry);
    const long n = long(std::min(asked, total) * channels_);
    const auto first = all.begin();
    const auto last = all.end();
    std::vector<Piece> pieces;
    if (entry == EffectTable::FadeIn || entry == EffectTable::FadeOut) {
        const auto cut = entry == EffectTable::FadeIn ? first + n : last - n;
        audio::SampleArray head(Samples(first, cut), channels_);
        audio::SampleArray tail(Samples(cut, last), channels_);
        all = {};
        if (!Process(entry == EffectTable::FadeIn ? head : tail, entry)) return false;
        pieces = {{head}, {tail}};
    } else {
        const bool begin = entry == EffectTable::SilenceBegin;
        audio::SampleArray copy(begin ? Samples(first, first + n) : Samples(last - n, last),
                                channels_);
        if (!Process(copy, entry)) return false;
        const Piece silence{copy, asked - n / channels_};
        const Piece track{audio::SampleArray(std::move(all), channels_)};
        pieces = begin ? std::vector<Piece>{silence, track} : std::vector<Piece>{track, silence};
    }
    if (!Write(pieces, effectsDone_ + 1 == enabledCount_)) return false;
    ++effectsDone_;
    return true;
}

bool EffectsRun::WholeTrack()
{
    std::vector<EffectTable::Entry> entries;
    for (int e = EffectTable::Normalize; e < EffectTable::kEntries; ++e)
        if (Enabled(EffectTable::Entry(e))) entries.push_back(EffectTable::Entry(e));
    if (entries.empty()) return true;
    Samples all;
    if (!ReadAll(all)) return false;
    running_ = entries.front();
    step_ = 0;
    audio::SampleArray left, right;
    if (!Split(audio::SampleArray(std::move(all), channels_), left, right)) return false;
    for (const EffectTable::Entry entry : entries) {
        if (!Apply(entry, left, true) || !Apply(entry, right, false)) return false;
        ++effectsDone_;
    }
    audio::SampleArray merged;
    return Merge(left, right, merged) && Write({{merged}}, true);
}

void EffectsRun::SetUpOutput()
{
    const PublishedSettings& s = output_.Settings;
    switch (output_.FormatPosition) {
    case 1:
        writer_.SetMP3Format(s.MP3Freq, s.MP3BitRate, s.MP3Channels, output_.Mp3);
        break;
    case 0:
    case 2:
    case 3:
        OutputFormats()[output_.FormatPosition].SetUpWriter(s, SourceAudio{}, writer_);
        break;
    }
}

// Writes the group's arrays to a free temporary name beside the track: the last group in the
// rip's output format, the others losslessly in the format they were read in, so the track is
// encoded once however many groups run.
bool EffectsRun::Write(const std::vector<Piece>& pieces, bool last)
{
    if (last)
        SetUpOutput();
    else
        writer_.SetWAVFormat(rate_, channels_, 16);
    writing_ = ConversionWritePath(track_);
    writer_.CreateFile(writing_, 0);
    bool ok = writer_.ErrorCode() == audio::TAudioFile2::kNoError;
    for (const Piece& piece : pieces) {
        if (!ok || Stopped()) break;
        writer_.SetInputFormat(rate_, piece.Array.Channels());
        writer_.WriteSamples(piece.Array);
        const int channels = piece.Array.Channels();
        for (qint64 left = piece.SilentFrames; left > 0 && !Stopped(); left -= kChunkFrames)
            writer_.WriteSamples(audio::SampleArray(
                Samples(size_t(std::min(left, kChunkFrames) * channels), 0.0f), channels));
        ok = writer_.ErrorCode() == audio::TAudioFile2::kNoError;
    }
    if (ok && error_.isEmpty()) writer_.CloseFile();
    if (!error_.isEmpty()) return false;
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError)
        return Fail(WriteProblem(writing_, writer_.ErrorText()));
    if (current_ != track_) QFile::remove(current_);
    current_ = writing_;
    writing_.clear();
    if (rewritten_) rewritten_(current_);
    return true;
}

QString EffectsRun::Run()
{
    if (enabledCount_ == 0) return {};
    if (output_.FormatPosition < 0 || output_.FormatPosition > 3)
        return QStringLiteral("there is no output format %1").arg(output_.FormatPosition);
    if (!Open()) return error_;
    rate_ = reader_.SampleRate();
    channels_ = reader_.Channels();
    reader_.CloseFile();
    transform_.SetSampleRate(rate_);
    for (int e = EffectTable::FadeIn; e <= EffectTable::SilenceEnd; ++e)
        if (Enabled(EffectTable::Entry(e)) && !HeadTail(EffectTable::Entry(e))) return error_;
    if (!WholeTrack()) return error_;
    if (current_ != track_ && !platform::PutFileInPlace(current_, track_))
        return WriteProblem(track_, QStringLiteral("cannot replace %1").arg(track_));
    current_ = track_;
    return {};
}

} // namespace

int EffectTable::EnabledCount() const
{
    return int(std::count_if(Effects.begin(), Effects.end(),
                             [](const Effect& effect) { return effect.Enabled; }));
}

const EffectEntryInfo& EffectInfo(EffectTable::Entry entry)
{
    return kInfo[entry];
}

int EffectsPercent(int effectsDone, int step, int enabledCount, std::optional<int> blockPercent)
{
    if (enabledCount <= 0) return 0;
    const int units = blockPercent ? (effectsDone * kSteps + step - 1) * 100 + *blockPercent
                                   : (effectsDone * kSteps + step) * 100;
    return std::clamp(units / (enabledCount * kSteps), 0, 100);
}

QString ApplyEffects(const QString& trackFile, const EffectTable& table,
                     const EffectsOutput& output, const EffectsProgress& progress,
                     const std::atomic_bool& abort)
{
    return ApplyEffects(trackFile, table, output, progress, abort, {});
}

QString ApplyEffects(const QString& trackFile, const EffectTable& table,
                     const EffectsOutput& output, const EffectsProgress& progress,
                     const std::atomic_bool& abort, const EffectsRewritten& rewritten)
{
    EffectsRun run(trackFile, table, output, progress, abort, rewritten);
    return run.Run();
}
