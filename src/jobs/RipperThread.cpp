#include "jobs/RipperThread.h"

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

void TRipper::Execute()
{
    if (!Grab() || Terminated()) return;
    if (plan_.Phases >= 2) {
        EffectsOutput output;
        // The pass writes a CD-quality WAV again: the track is encoded into its final format once,
        // by the re-encode, not twice.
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
    }
    if (plan_.Phases >= 3) Reencode();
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
    int block = 0;
    for (;;) {
        audio::SampleArray samples;
        const int n = grabber_.ReadSectors(kSectorsPerBlock, &samples);
        if (n == 0) break;
        sectors_ += n;
        const auto& raw = grabber_.RawSamples();
        checksums_->Add(raw.data(), raw.size() / 2);
        writer_.WriteSamples(samples);
        Post(kRipGrabMessage, int(sectors_ * 100 / std::max(1, total)));
        if (blockHook_) blockHook_(++block);
        if (Terminated()) break;
    }
    grabber_.StopGrab();
    writer_.CloseFile();
    if (Terminated()) return false;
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

bool TRipper::Reencode()
{
    reader_.OpenFile(plan_.GrabFile, 0, 1);
    if (reader_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = reader_.ErrorText();
        return false;
    }
    SetUpWriter(RipFormatName(plan_.FormatCode), settings_, encoder_);
    encoder_.CreateFile(plan_.EncodeFile, 0);
    encoder_.SetInputFormat(reader_.FileSampleRate(), reader_.FileChannels());
    encoder_.SetInputFormat(reader_.SampleRate(), reader_.Channels());
    const qint64 count = std::max<qint64>(1, reader_.SampleCount());
    qint64 frames = 0;
    for (;;) {
        const audio::SampleArray block =
            reader_.ReadSamples(qint64(reader_.FileChannels()) * reader_.FileSampleRate());
        if (block.IsEmpty()) break;
        encoder_.WriteSamples(block);
        frames = std::min(count, frames + qint64(block.FrameCount()));
        Post(kRipReencodeMessage, int(frames * 100 / count));
        if (Terminated()) break;
    }
    reader_.CloseFile();
    if (Terminated()) {
        encoder_.DiscardFile();
        return false;
    }
    encoder_.CloseFile();
    if (encoder_.ErrorCode() != audio::TAudioFile2::kNoError) {
        error_ = encoder_.ErrorText();
        return false;
    }
    QFile::remove(plan_.GrabFile);
    return true;
}
