#include "player/output/SinkOutput.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace audio {

SinkOutput::SinkOutput(QAudioDevice device) : device_(std::move(device)) {}

SinkOutput::~SinkOutput()
{
    Stop();
}

bool SinkOutput::Start(int sampleRate, int channels, int bufferMs)
{
    Stop();
    if (device_.isNull() || sampleRate <= 0 || channels <= 0) return false;
    format_.setSampleRate(sampleRate);
    format_.setChannelCount(channels);
    format_.setSampleFormat(QAudioFormat::Float);
    if (!device_.isFormatSupported(format_)) format_.setSampleFormat(QAudioFormat::Int16);
    channels_ = channels;
    bytesPerFrame_ = format_.bytesPerFrame();
    sink_ = std::make_unique<QAudioSink>(device_, format_);
    if (bufferMs > 0) sink_->setBufferSize(int(format_.bytesForDuration(qint64(bufferMs) * 1000)));
    sink_->setVolume(volume_);
    io_ = sink_->start();
    if (!io_ || sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        Stop();
        return false;
    }
    return true;
}

void SinkOutput::Stop()
{
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    io_ = nullptr;
    pending_.clear();
    writtenBytes_ = 0;
}

void SinkOutput::Pump(const RenderFunction& render)
{
    if (!sink_ || !io_) return;
    int room = int(sink_->bytesFree());
    if (!pending_.isEmpty()) {
        const qint64 written =
            io_->write(pending_.constData(), std::min<qint64>(room, pending_.size()));
        if (written > 0) {
            writtenBytes_ += written;
            pending_.remove(0, int(written));
            room -= int(written);
        }
        if (!pending_.isEmpty()) return;
    }
    const int frames = room / bytesPerFrame_;
    if (frames <= 0) return;
    scratch_.resize(size_t(frames) * size_t(channels_));
    const int got = render(scratch_.data(), frames);
    if (got <= 0) return;
    const size_t count = size_t(got) * size_t(channels_);
    QByteArray bytes;
    if (format_.sampleFormat() == QAudioFormat::Float) {
        bytes =
            QByteArray(reinterpret_cast<const char*>(scratch_.data()), int(count * sizeof(float)));
    } else {
        bytes.resize(int(count * sizeof(int16_t)));
        auto* out = reinterpret_cast<int16_t*>(bytes.data());
        for (size_t i = 0; i < count; ++i)
            out[i] = int16_t(std::lrint(std::clamp(scratch_[i], -1.0f, 1.0f) * 32767.0f));
    }
    const qint64 written = std::max<qint64>(io_->write(bytes), 0);
    writtenBytes_ += written;
    if (written < bytes.size()) pending_ = bytes.mid(int(written));
}

int64_t SinkOutput::SoundedFrames() const
{
    if (!sink_) return 0;
    // An idle sink has played everything it was given; otherwise trust its clock.
    if (sink_->state() == QAudio::IdleState && pending_.isEmpty())
        return writtenBytes_ / bytesPerFrame_;
    return std::min<int64_t>(sink_->processedUSecs() * format_.sampleRate() / 1000000,
                             writtenBytes_ / bytesPerFrame_);
}

bool SinkOutput::Failed() const
{
    return sink_ && (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError ||
                     sink_->error() == QAudio::IOError);
}

void SinkOutput::SetVolume(float volume)
{
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (sink_) sink_->setVolume(volume_);
}

} // namespace audio
