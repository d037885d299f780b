#include "jobs/RipperThread.h"

#include "audio/ReplayGain.h"
#include "audio/cd/AudioCDGrabber2.h"
#include "jobs/ConversionRules.h"
#include "jobs/RipRules.h"
#include "platform/MessageEvent.h"

#include <QFile>

namespace {
// Sectors are read 26 at a time, about a third of a second of sound.
constexpr int kSectorsPerBlock = 26;
} // namespace

TRipper::TRipper(audio::TAudioCDGrabber2& grabber, audio::TAudioFile2& writer, RipTrackPlan plan,
                 PublishedSettings settings, EffectsPassFunction effects, QObject* receiver)
    : grabber_(grabber), writer_(writer), plan_(std::move(plan)), settings_(std::move(settings)),
      effects_(std::move(effects)), receiver_(receiver)
{
    SetPriority(platform::ThreadPriority::Idle);
}

QString TRipper::EffectName() const
{
    std::lock_guard lock(nameMutex_);
    return effectName_;
}

void TRipper::Post(int message, int percent)
{
    if (receiver_) platform::PostMessage(receiver_, message, 1, percent);
}

int TRipper::MeterChannels(int inputChannels) const
{
    return plan_.MeasureChannels > 0 ? plan_.MeasureChannels : inputChannels;
}

void TRipper::Execute()
{
    if (plan_.Part != RipTrackPlan::Stage::EncodeOnly) {
        if (!Grab() || Terminated()) return;
        if (plan_.RunEffects) {
            EffectsOutput output;
            // The pass writes a CD-quality WAV again: the track is encoded into its final format
            // once, by the re-encode, not twice.
            output.FormatPosition = 0;
            output.Settings = settings_;
            output.Settings.WavFreq = 44100;
            output.Settings.WavChannels = 2;
            output.Settings.WavSampleRate = 16;
            const QString failure = effects_(
                plan_.GrabFile, plan_.Effects, output,
                [this](int percent, const QString& name) {
                    {
                        std::lock_guard lock(nameMutex_);
                        effectName_ = name;
                    }
                    Post(kRipEffectsMessage, std::clamp(percent, 0, 100));
                },
                abortEffects_);
            if (Terminated() || abortEffects_.load()) return;
            if (!failure.isEmpty()) {
                error_ = failure;
                return;
            }
            // The effects changed the sound the grab measured.
            if (plan_.MeasureSource && !MeasureGrabFile()) return;
        }
        if (plan_.Part == RipTrackPlan::Stage::UntilEncode) return;
    }
    if (plan_.EncodeFile.isEmpty()) return;
    double gainDb = plan_.GainDb.value_or(0.0);
    if (!plan_.GainDb && plan_.Normalize && sourceMeter_) {
        const audio::LoudnessFigures figures = sourceMeter_->Figures();
        gainDb = audio::NormalizeGainDb(figures.IntegratedLufs, figures.TruePeak, plan_.TargetLufs);
    }
    Reencode(gainDb);
}

bool TRipper::Grab()
{
    if (!grabber_.StartGrab()) {
        error_ = QStringLiteral("the track cannot be read");
        return false;
    }
    const int total = grabber_.TrackSectors();
    checksums_.emplace(qint64(total) * audio::cd::kFramesPerSector, plan_.FirstTrack,
                       plan_.LastTrack);
    // Without effects the grabbed sound is the sound to measure, so it is measured on the way.
    const bool measure = plan_.MeasureSource && !plan_.RunEffects;
    if (measure) sourceMeter_.emplace(44100, MeterChannels(2), 2);
    // Without a re-encode the grab writes the final file, so its ReplayGain is measured here.
    const bool measureOutput = plan_.MeasureOutput && plan_.EncodeFile.isEmpty();
    if (measureOutput) outputMeter_.emplace(44100, MeterChannels(2), 2);
    // A CD-quality file takes the disc's samples as they are read; floats are made only for a
    // writer that converts them or for the meter.
    const bool direct = writer_.TakesSamples16();
    int block = 0;
    for (;;) {
        audio::SampleArray samples;
        const int n = grabber_.ReadSectors(
            kSectorsPerBlock, direct && !measure && !measureOutput ? nullptr : &samples);
        if (n == 0) break;
        sectors_ += n;
        const auto& raw = grabber_.RawSamples();
        checksums_->Add(raw.data(), raw.size() / 2);
        if (direct)
            writer_.WriteSamples16(raw.data(), qint64(raw.size() / 2));
        else
            writer_.WriteSamples(samples);
        if (measure) sourceMeter_->Add(samples);
        if (measureOutput) outputMeter_->Add(samples);
        Post(kRipGrabMessage, int(sectors_ * 100 / std::max(1, total)));
        if (blockHook_) blockHook_(++block);
        if (Terminated()) break;
    }
    grabber_.StopGrab();
    writer_.CloseFile();
    if (Terminated()) {
        outputMeter_.reset();
        return false;
    }
    if (writer_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = writer_.ErrorText();
        return false;
    }
    if (sectors_ < total) {
        error_ = QStringLiteral("only %1 of the track's %2 sectors could be read")
                     .arg(sectors_)
                     .arg(total);
        return false;
    }
    return true;
}

bool TRipper::MeasureGrabFile()
{
    reader_.OpenFile(plan_.GrabFile, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = reader_.ErrorText();
        return false;
    }
    sourceMeter_.emplace(reader_.SampleRate(), MeterChannels(reader_.Channels()),
                         reader_.Channels());
    for (;;) {
        const audio::SampleArray block =
            reader_.ReadSamples(qint64(reader_.FileChannels()) * reader_.FileSampleRate());
        if (block.IsEmpty() || Terminated()) break;
        sourceMeter_->Add(block);
    }
    reader_.CloseFile();
    if (Terminated()) {
        sourceMeter_.reset();
        return false;
    }
    return true;
}

bool TRipper::Reencode(double gainDb)
{
    reader_.OpenFile(plan_.GrabFile, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = reader_.ErrorText();
        return false;
    }
    SetUpRipWriter(plan_.Format, settings_, encoder_);
    encoder_.CreateFile(plan_.EncodeFile, 0);
    encoder_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());
    encoder_.SetInputFormat(reader_.SampleRate(), reader_.Channels());
    const qint64 count = std::max<qint64>(1, reader_.SampleCount());
    qint64 frames = 0;
    const float factor = float(audio::DbToLinear(gainDb));
    appliedGainDb_ = gainDb;
    if (plan_.MeasureOutput)
        outputMeter_.emplace(reader_.SampleRate(), MeterChannels(reader_.Channels()),
                             reader_.Channels());
    for (;;) {
        audio::SampleArray block =
            reader_.ReadSamples(qint64(reader_.FileChannels()) * reader_.FileSampleRate());
        if (block.IsEmpty()) break;
        if (gainDb != 0.0) block = audio::ApplyGain(block, factor);
        if (outputMeter_) outputMeter_->Add(block);
        encoder_.WriteSamples(block);
        frames = std::min(count, frames + qint64(block.FrameCount()));
        Post(kRipReencodeMessage, int(frames * 100 / count));
        if (Terminated()) break;
    }
    reader_.CloseFile();
    if (Terminated()) {
        encoder_.DiscardFile();
        outputMeter_.reset();
        return false;
    }
    encoder_.CloseFile();
    if (encoder_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = encoder_.ErrorText();
        outputMeter_.reset();
        return false;
    }
    QFile::remove(plan_.GrabFile);
    return true;
}
