#include "jobs/LoudnessReader.h"

#include "audio/AudioFile2.h"
#include "audio/AudioFile2Pump.h"
#include "jobs/FailureTexts.h"

namespace {
// Blocks of a few seconds: one progress message each, and the stop request read as often.
constexpr qint64 kBlockSeconds = 4;
} // namespace

TLoudnessReader::TLoudnessReader(QString path, QObject* receiver, qint64 tag, int measureChannels)
    : path_(std::move(path)), receiver_(receiver), tag_(tag), measureChannels_(measureChannels)
{
}

void TLoudnessReader::Execute()
{
    QObject* receiver = receiver_.data();
    audio::TAudioFile2 file;
    file.OpenFile(path_, 0, 1);
    if (file.ErrorCode() != audio::TAudioFile2::kNoError || file.Channels() <= 0 ||
        file.SampleRate() <= 0) {
        errorText_ = UnreadableSourceText();
        return;
    }
    meter_.emplace(file.SampleRate(), measureChannels_ > 0 ? measureChannels_ : file.Channels(),
                   file.Channels());
    if (!meter_->IsValid()) {
        errorText_ = QStringLiteral("cannot measure %1 channels at %2 Hz")
                         .arg(file.Channels())
                         .arg(file.SampleRate());
        return;
    }
    const qint64 length = file.SampleCount();
    const qint64 block = kBlockSeconds * file.SampleRate();
    int64_t position = 0;
    int shown = -1;
    for (;;) {
        if (Terminated()) return;
        const audio::SampleArray samples = file.ReadSamples(block);
        if (samples.IsEmpty()) break;
        meter_->Add(samples);
        position += int64_t(samples.FrameCount());
        const int percent = audio::PumpPercent(position, length);
        if (receiver && percent != shown)
            platform::PostMessage(receiver, kProgressMessage, tag_, percent);
        shown = percent;
    }
    file.CloseFile();
    if (position == 0) {
        errorText_ = QStringLiteral("holds no sound that could be decoded");
        return;
    }
    succeeded_.store(true);
}
