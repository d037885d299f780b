#include "audio/codec/FFmpegEncoder.h"

#include "audio/codec/CodecLog.h"
#include "audio/codec/EncoderMux.h"
#include "audio/codec/FFmpegPtr.h"
#include "audio/codec/SampleConvert.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

namespace audio::codec {
namespace {

// Frames per call for a codec that takes any frame size (FLAC's default block is 4608).
constexpr int kAnyFrameSize = 4608;

// What one FFmpeg output is: codec, container, the sample layout it is fed, its options.
struct FFmpegOutput
{
    const char* Encoder;    // FFmpeg's encoder name: "flac", "libopus"
    const char* Container;  // FFmpeg's muxer name: "flac", "ogg"
    AVSampleFormat Samples; // interleaved: S16, S32 (24 bits at the top) or FLT
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0; // stored bits of a PCM-exact codec, 0 for a lossy one
    int64_t BitRate = 0;   // bits/s, 0 for none
    int CompressionLevel = -1;
    QString Text; // FormatText()
};

class FFmpegEncoder final : public Encoder
{
public:
    FFmpegEncoder(const QString& path, FFmpegOutput output)
        : path_(path), output_(std::move(output)),
          bytesPerFrame_(size_t(av_get_bytes_per_sample(output_.Samples) * output_.Channels))
    {
    }
    ~FFmpegEncoder() override
    {
        muxer_.reset();
        if (fileCreated_ && !finished_) QFile::remove(path_);
    }

    bool Start(QString* error)
    {
        const AVCodec* codec = avcodec_find_encoder_by_name(output_.Encoder);
        if (!codec) {
            *error = QStringLiteral("this FFmpeg has no %1 encoder").arg(output_.Encoder);
            return false;
        }
        AVFormatContext* raw = nullptr;
        const QByteArray name = QFile::encodeName(path_);
        if (avformat_alloc_output_context2(&raw, nullptr, output_.Container, name.constData()) <
                0 ||
            !raw) {
            *error = QStringLiteral("this FFmpeg has no %1 container").arg(output_.Container);
            return false;
        }
        muxer_.reset(raw);
        codec_.reset(avcodec_alloc_context3(codec));
        if (!codec_) return Refuse(error, QStringLiteral("out of memory"));
        codec_->sample_fmt = output_.Samples;
        codec_->sample_rate = output_.SampleRate;
        av_channel_layout_default(&codec_->ch_layout, output_.Channels);
        codec_->time_base = AVRational{1, output_.SampleRate};
        if (output_.BitsPerSample > 0) codec_->bits_per_raw_sample = output_.BitsPerSample;
        if (output_.BitRate > 0) codec_->bit_rate = output_.BitRate;
        if (output_.CompressionLevel >= 0) codec_->compression_level = output_.CompressionLevel;
        if (raw->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(codec_.get(), codec, nullptr);
        if (result < 0)
            return Refuse(
                error,
                QStringLiteral("%1 encoder: %2").arg(output_.Encoder, FFmpegErrorText(result)));
        stream_ = avformat_new_stream(raw, nullptr);
        if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, codec_.get()) < 0)
            return Refuse(error, QStringLiteral("cannot add the audio stream"));
        stream_->time_base = codec_->time_base;
        result = avio_open(&raw->pb, name.constData(), AVIO_FLAG_WRITE);
        if (result < 0) return Refuse(error, FFmpegErrorText(result));
        fileCreated_ = true;
        result = avformat_write_header(raw, nullptr);
        if (result < 0) return Refuse(error, FFmpegErrorText(result));
        const bool anySize =
            (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || codec_->frame_size <= 0;
        frameSize_ = anySize ? kAnyFrameSize : codec_->frame_size;
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!frame_ || !packet_) return Refuse(error, QStringLiteral("out of memory"));
        return true;
    }

    int SampleRate() const override { return output_.SampleRate; }
    int Channels() const override { return output_.Channels; }
    bool Takes16() const override { return output_.Samples == AV_SAMPLE_FMT_S16; }

    bool Write(const float* samples, size_t frames) override
    {
        const size_t count = frames * size_t(output_.Channels);
        const size_t base = pending_.size();
        pending_.resize(base + frames * bytesPerFrame_);
        uint8_t* out = pending_.data() + base;
        switch (output_.Samples) {
        case AV_SAMPLE_FMT_S16:
            ConvertFloatsToInt16(samples, count, reinterpret_cast<int16_t*>(out));
            break;
        case AV_SAMPLE_FMT_S32:
            for (size_t i = 0; i < count; ++i) {
                // FFmpeg's S32 holds the stored bits at the top of the word.
                const int32_t value = int32_t(uint32_t(FloatToInt24(samples[i])) << 8);
                std::memcpy(out + i * 4, &value, 4);
            }
            break;
        default:
            std::memcpy(out, samples, count * sizeof(float));
        }
        return EncodeWholeFrames();
    }

    bool Write16(const int16_t* samples, size_t frames) override
    {
        if (!Takes16()) return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
        pending_.insert(pending_.end(), bytes, bytes + frames * bytesPerFrame_);
        return EncodeWholeFrames();
    }

    bool Finish() override
    {
        // Both codecs take a short last frame, so nothing is padded here.
        const size_t rest = pending_.size() / bytesPerFrame_;
        bool ok = rest == 0 || EncodeFrame(0, rest);
        pending_.clear();
        ok = ok && Send(nullptr);
        ok = ok && Check(av_write_trailer(muxer_.get()));
        ok = ok && Check(avio_closep(&muxer_->pb));
        finished_ = ok;
        return ok;
    }

    QString FormatText() const override { return output_.Text; }
    QString ErrorText() const override { return error_; }

private:
    bool Refuse(QString* error, const QString& text)
    {
        *error = text;
        return false;
    }

    bool EncodeWholeFrames()
    {
        const size_t frameBytes = size_t(frameSize_) * bytesPerFrame_;
        size_t used = 0;
        while (pending_.size() - used >= frameBytes) {
            if (!EncodeFrame(used, size_t(frameSize_))) return false;
            used += frameBytes;
        }
        pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(used));
        return true;
    }

    bool EncodeFrame(size_t byteOffset, size_t frames)
    {
        av_frame_unref(frame_.get());
        frame_->format = output_.Samples;
        frame_->sample_rate = output_.SampleRate;
        frame_->nb_samples = int(frames);
        if (av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout) < 0 ||
            av_frame_get_buffer(frame_.get(), 0) < 0)
            return Fail(QStringLiteral("out of memory"));
        std::memcpy(frame_->data[0], pending_.data() + byteOffset, frames * bytesPerFrame_);
        frame_->pts = nextPts_;
        nextPts_ += int64_t(frames);
        return Send(frame_.get());
    }

    bool Send(AVFrame* frame)
    {
        return Check(EncodeToStream(codec_.get(), frame, packet_.get(), muxer_.get(), stream_));
    }

    bool Check(int result) { return result >= 0 || Fail(FFmpegErrorText(result)); }

    bool Fail(const QString& text)
    {
        error_ = text;
        return false;
    }

    QString path_;
    FFmpegOutput output_;
    size_t bytesPerFrame_;
    OutputFormatPtr muxer_;
    CodecContextPtr codec_;
    FramePtr frame_;
    PacketPtr packet_;
    AVStream* stream_ = nullptr;
    int frameSize_ = kAnyFrameSize;
    int64_t nextPts_ = 0;
    std::vector<uint8_t> pending_; // interleaved frames in the codec's layout, less than a frame
    bool fileCreated_ = false;
    bool finished_ = false;
    QString error_;
};

std::unique_ptr<Encoder> Create(const QString& path, FFmpegOutput output, QString* error)
{
    InstallCodecLog();
    if (output.Channels <= 0 || output.SampleRate <= 0) {
        *error = QStringLiteral("no output format: %1 Hz, %2 channels")
                     .arg(output.SampleRate)
                     .arg(output.Channels);
        return nullptr;
    }
    auto encoder = std::make_unique<FFmpegEncoder>(path, std::move(output));
    if (!encoder->Start(error)) return nullptr;
    return encoder;
}

} // namespace

std::unique_ptr<Encoder> CreateFlacEncoder(const QString& path, const FlacFormat& format,
                                           QString* error)
{
    if (format.BitsPerSample != 16 && format.BitsPerSample != 24) {
        *error =
            QStringLiteral("FLAC is written with 16 or 24 bits, not %1").arg(format.BitsPerSample);
        return nullptr;
    }
    FFmpegOutput output;
    output.Encoder = "flac";
    output.Container = "flac";
    output.Samples = format.BitsPerSample == 16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_S32;
    output.SampleRate = format.SampleRate;
    output.Channels = format.Channels;
    output.BitsPerSample = format.BitsPerSample;
    output.CompressionLevel = std::clamp(format.CompressionLevel, 0, 12);
    output.Text = QStringLiteral("FLAC, %1 Hz, %2, %3 bit, level %4")
                      .arg(format.SampleRate)
                      .arg(ChannelsText(format.Channels))
                      .arg(format.BitsPerSample)
                      .arg(output.CompressionLevel);
    return Create(path, std::move(output), error);
}

std::unique_ptr<Encoder> CreateOpusEncoder(const QString& path, const OpusFormat& format,
                                           QString* error)
{
    FFmpegOutput output;
    output.Encoder = "libopus";
    output.Container = "ogg";
    output.Samples = AV_SAMPLE_FMT_FLT;
    output.SampleRate = kOpusSampleRate;
    output.Channels = format.Channels;
    output.BitRate = int64_t(format.BitRate) * 1000;
    output.Text = QStringLiteral("Opus, %1 Hz, %2, %3 kbps")
                      .arg(kOpusSampleRate)
                      .arg(ChannelsText(format.Channels))
                      .arg(format.BitRate);
    return Create(path, std::move(output), error);
}

} // namespace audio::codec
