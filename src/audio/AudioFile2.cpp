#include "audio/AudioFile2.h"

#include "audio/AudioFile2LameEnc.h"
#include "audio/codec/Decoder.h"
#include "audio/codec/Encoder.h"
#include "audio/codec/FFmpegEncoder.h"
#include "audio/codec/LameEncoder.h"
#include "audio/codec/Resampler.h"
#include "audio/codec/VorbisEncoder.h"
#include "audio/codec/WavEncoder.h"
#include "audio/codec/WmaEncoder.h"

#include <algorithm>

namespace audio {
namespace {

// Bounds one array, whatever count a caller asks for (about 6 s of 44100 Hz 8-channel audio).
constexpr qint64 kMaxReadSamples = qint64(1) << 21;

} // namespace

TAudioFile2::TAudioFile2() = default;
TAudioFile2::~TAudioFile2() = default;

void TAudioFile2::SetError(Error error, const QString& text)
{
    error_ = error;
    errorText_ = text;
}

void TAudioFile2::OpenFile(const QString& fileName, int mode, int flags)
{
    CloseFile();
    QString reason;
    decoder_ = codec::OpenDecoder(fileName, &reason);
    if (!decoder_)
        SetError(kOpenFailed, reason.isEmpty() ? QStringLiteral("cannot read the file") : reason);
    else
        SetError(kNoError, {});
}

qint64 TAudioFile2::SampleCount() const
{
    return decoder_ ? decoder_->SampleCount() : 0;
}

bool TAudioFile2::SampleCountExact() const
{
    return decoder_ && decoder_->SampleCountExact();
}

int TAudioFile2::FileBitsPerSample() const
{
    return decoder_ ? decoder_->BitsPerSample() : 0;
}

int TAudioFile2::SampleRate() const
{
    if (decoder_) return decoder_->SampleRate();
    return encoder_ ? encoder_->SampleRate() : 0;
}

int TAudioFile2::Channels() const
{
    if (decoder_) return decoder_->Channels();
    return encoder_ ? encoder_->Channels() : 0;
}

qint64 TAudioFile2::BoundedCount(qint64 count) const
{
    return std::min(count, std::max<qint64>(1, kMaxReadSamples / decoder_->Channels()));
}

SampleArray TAudioFile2::ReadSamples(qint64 count)
{
    if (!decoder_ || count <= 0) return {};
    const int channels = decoder_->Channels();
    count = BoundedCount(count);
    std::vector<float> samples;
    samples.reserve(size_t(count) * size_t(channels));
    decoder_->Read(samples, size_t(count));
    return SampleArray(std::move(samples), channels);
}

qint64 TAudioFile2::ReadSamples16(qint64 count, std::vector<int16_t>& out)
{
    out.clear();
    if (!decoder_ || count <= 0) return 0;
    return qint64(decoder_->Read16(out, size_t(BoundedCount(count))));
}

qint64 TAudioFile2::Seek(qint64 position, int origin)
{
    return decoder_ ? decoder_->Seek(position) : 0;
}

void TAudioFile2::ChooseFormat(EncoderFactory factory)
{
    nextEncoder_ = std::move(factory);
}

void TAudioFile2::SetWAVFormat(int sampleRate, int channels, int bitsPerSample)
{
    const codec::WavFormat format{sampleRate, channels, bitsPerSample};
    ChooseFormat([format](const QString& path, QString* error) {
        return codec::CreateWavEncoder(path, format, error);
    });
}

void TAudioFile2::SetMP3Format(int sampleRate, int bitRate, int channels,
                               const TAudioFile2LameEnc& encoder)
{
    codec::Mp3Format format = encoder.Format();
    format.SampleRate = sampleRate;
    format.BitRate = bitRate;
    format.Channels = channels;
    ChooseFormat([format](const QString& path, QString* error) {
        return codec::CreateLameEncoder(path, format, error);
    });
}

void TAudioFile2::SetOGGFormat(int sampleRate, int channels, int, int, int, int quality)
{
    const codec::OggFormat format{sampleRate, channels, quality};
    ChooseFormat([format](const QString& path, QString* error) {
        return codec::CreateVorbisEncoder(path, format, error);
    });
}

void TAudioFile2::SetWMAFormat(int profile)
{
    ChooseFormat([profile](const QString& path, QString* error) {
        return codec::CreateWmaEncoder(path, profile, error);
    });
}

void TAudioFile2::SetFLACFormat(int sampleRate, int channels, int bitsPerSample,
                                int compressionLevel)
{
    const codec::FlacFormat format{sampleRate, channels, bitsPerSample, compressionLevel};
    ChooseFormat([format](const QString& path, QString* error) {
        return codec::CreateFlacEncoder(path, format, error);
    });
}

void TAudioFile2::SetOpusFormat(int channels, int bitRate)
{
    const codec::OpusFormat format{channels, bitRate};
    ChooseFormat([format](const QString& path, QString* error) {
        return codec::CreateOpusEncoder(path, format, error);
    });
}

void TAudioFile2::CreateFile(const QString& fileName, int mode)
{
    CloseFile();
    formatText_.clear();
    if (!nextEncoder_) {
        SetError(kNoFormatChosen, QStringLiteral("no output format chosen"));
        return;
    }
    QString reason;
    encoder_ = nextEncoder_(fileName, &reason);
    if (!encoder_) {
        SetError(kCreateFailed,
                 reason.isEmpty() ? QStringLiteral("cannot create the file") : reason);
        return;
    }
    SetError(kNoError, {});
    formatText_ = encoder_->FormatText();
    inputRate_ = encoder_->SampleRate();
    inputChannels_ = encoder_->Channels();
    resampler_ = std::make_unique<codec::Resampler>();
    resampler_->Configure(inputRate_, inputChannels_, inputRate_, inputChannels_);
}

void TAudioFile2::SetInputFormat(int sampleRate, int channels)
{
    if (!encoder_ || (sampleRate == inputRate_ && channels == inputChannels_)) return;
    // Frames still inside the old conversion belong before the new input.
    FlushResampler();
    inputRate_ = sampleRate;
    inputChannels_ = channels;
    if (!resampler_->Configure(sampleRate, channels, encoder_->SampleRate(), encoder_->Channels()))
        SetError(kWriteFailed,
                 QStringLiteral("cannot convert %1 Hz, %2 channels").arg(sampleRate).arg(channels));
}

bool TAudioFile2::WriteConverted(const float* samples, size_t frames)
{
    if (frames == 0) return true;
    if (!encoder_->Write(samples, frames)) {
        SetError(kWriteFailed, encoder_->ErrorText());
        return false;
    }
    return true;
}

bool TAudioFile2::FlushResampler()
{
    if (!resampler_ || resampler_->Passthrough()) return true;
    scratch_.clear();
    resampler_->Flush(scratch_);
    return WriteConverted(scratch_.data(), scratch_.size() / size_t(encoder_->Channels()));
}

void TAudioFile2::WriteSamples(const SampleArray& samples)
{
    if (!encoder_ || samples.IsEmpty() || error_ != kNoError || inputChannels_ <= 0) return;
    const size_t frames = samples.SampleCount() / size_t(inputChannels_);
    if (resampler_->Passthrough()) {
        WriteConverted(samples.Data(), frames);
        return;
    }
    scratch_.clear();
    resampler_->Convert(samples.Data(), frames, scratch_);
    WriteConverted(scratch_.data(), scratch_.size() / size_t(encoder_->Channels()));
}

bool TAudioFile2::TakesSamples16() const
{
    return encoder_ && error_ == kNoError && encoder_->Takes16() &&
           inputRate_ == encoder_->SampleRate() && inputChannels_ == encoder_->Channels();
}

void TAudioFile2::WriteSamples16(const int16_t* samples, qint64 frames)
{
    if (frames <= 0 || !TakesSamples16()) return;
    if (!encoder_->Write16(samples, size_t(frames))) SetError(kWriteFailed, encoder_->ErrorText());
}

void TAudioFile2::CloseFile()
{
    decoder_.reset();
    if (!encoder_) return;
    const bool flushed = error_ == kNoError && FlushResampler();
    const bool finished = flushed && encoder_->Finish();
    if (!finished && error_ == kNoError) SetError(kCloseFailed, encoder_->ErrorText());
    // An unfinished encoder removes its file as it goes.
    encoder_.reset();
    resampler_.reset();
}

void TAudioFile2::DiscardFile()
{
    decoder_.reset();
    encoder_.reset();
    resampler_.reset();
}

} // namespace audio
