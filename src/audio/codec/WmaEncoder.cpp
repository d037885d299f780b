#include "audio/codec/WmaEncoder.h"

#include "audio/codec/CodecLog.h"
#include "audio/codec/EncoderMux.h"
#include "audio/codec/FFmpegPtr.h"
#include "platform/FileSync.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace audio::codec {
namespace {

constexpr int kDistinctProfiles = 15;

class WmaEncoder final : public Encoder
{
public:
    WmaEncoder(const QString& path, const WmaProfile& profile) : path_(path), profile_(profile) {}
    ~WmaEncoder() override
    {
        output_.reset();
        if (fileCreated_ && !finished_) QFile::remove(path_);
    }

    bool Start(QString* error)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (!codec) {
            *error = QStringLiteral("this FFmpeg has no WMA encoder");
            return false;
        }
        AVFormatContext* raw = nullptr;
        const QByteArray name = QFile::encodeName(path_);
        if (avformat_alloc_output_context2(&raw, nullptr, "asf", name.constData()) < 0 || !raw) {
            *error = QStringLiteral("no ASF muxer");
            return false;
        }
        output_.reset(raw);
        codec_.reset(avcodec_alloc_context3(codec));
        codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
        codec_->sample_rate = profile_.SampleRate;
        av_channel_layout_default(&codec_->ch_layout, profile_.Channels);
        codec_->bit_rate = int64_t(profile_.BitRateUsed) * 1000;
        codec_->time_base = AVRational{1, profile_.SampleRate};
        if (raw->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(codec_.get(), codec, nullptr);
        if (result < 0) {
            *error = QStringLiteral("WMA encoder: %1").arg(FFmpegErrorText(result));
            return false;
        }
        stream_ = avformat_new_stream(raw, nullptr);
        if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, codec_.get()) < 0) {
            *error = QStringLiteral("cannot add the WMA stream");
            return false;
        }
        stream_->time_base = codec_->time_base;
        // Created fresh first, so that avio_open writes a file of our own, never through a link.
        const int fresh = platform::CreateFreshFile(path_);
        if (fresh < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        ::close(fresh);
        result = avio_open(&raw->pb, name.constData(), AVIO_FLAG_WRITE);
        if (result < 0) {
            *error = FFmpegErrorText(result);
            return false;
        }
        fileCreated_ = true;
        result = avformat_write_header(raw, nullptr);
        if (result < 0) {
            *error = FFmpegErrorText(result);
            return false;
        }
        frameSize_ = codec_->frame_size > 0 ? codec_->frame_size : 2048;
        planar_.assign(size_t(profile_.Channels), {});
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        return frame_ && packet_;
    }

    int SampleRate() const override { return profile_.SampleRate; }
    int Channels() const override { return profile_.Channels; }

    bool Write(const float* samples, size_t frames) override
    {
        const size_t channels = size_t(profile_.Channels);
        for (size_t c = 0; c < channels; ++c) {
            std::vector<float>& plane = planar_[c];
            const size_t base = plane.size();
            plane.resize(base + frames);
            for (size_t i = 0; i < frames; ++i)
                plane[base + i] = samples[i * channels + c];
        }
        size_t used = 0;
        while (planar_[0].size() - used >= size_t(frameSize_)) {
            if (!EncodeFrame(used, size_t(frameSize_))) return false;
            used += size_t(frameSize_);
        }
        for (auto& plane : planar_)
            plane.erase(plane.begin(), plane.begin() + ptrdiff_t(used));
        return true;
    }

    bool Finish() override
    {
        // The encoder takes whole frames only, so the last one is padded with silence; one more
        // frame of silence follows, as the decoder gives out a frame only with the packet after it.
        const size_t frame = size_t(frameSize_);
        const size_t rest = planar_[0].size();
        const size_t wholeFrames = (rest + frame - 1) / frame * frame;
        soundEnd_ = nextPts_ + int64_t(wholeFrames);
        const size_t padded = wholeFrames + (soundEnd_ > 0 ? frame : 0);
        for (auto& plane : planar_)
            plane.resize(padded, 0.0f);
        bool ok = true;
        for (size_t at = 0; ok && at < padded; at += frame)
            ok = EncodeFrame(at, frame);
        ok = ok && Send(nullptr);
        ok = ok && av_write_trailer(output_.get()) == 0;
        ok = ok && avio_closep(&output_->pb) == 0;
        finished_ = ok;
        return ok;
    }

    QString FormatText() const override
    {
        return QStringLiteral("Windows Media Audio 2, %1 Hz, %2, %3 kbps")
            .arg(profile_.SampleRate)
            .arg(ChannelsText(profile_.Channels))
            .arg(profile_.BitRateUsed);
    }
    QString ErrorText() const override { return error_; }

private:
    bool EncodeFrame(size_t offset, size_t frames)
    {
        av_frame_unref(frame_.get());
        frame_->format = AV_SAMPLE_FMT_FLTP;
        frame_->sample_rate = profile_.SampleRate;
        frame_->nb_samples = int(frames);
        av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
        if (av_frame_get_buffer(frame_.get(), 0) < 0) return Fail(QStringLiteral("out of memory"));
        for (size_t c = 0; c < planar_.size(); ++c)
            std::copy_n(planar_[c].data() + offset, frames,
                        reinterpret_cast<float*>(frame_->extended_data[c]));
        frame_->pts = nextPts_;
        nextPts_ += int64_t(frames);
        return Send(frame_.get());
    }

    bool Send(AVFrame* frame)
    {
        const int result = EncodeToStream(
            codec_.get(), frame, packet_.get(), output_.get(), stream_,
            [this](AVPacket& packet, int64_t codecPts) {
                // Packet times run the encoder's padding ahead of frame times. The trailing
                // silent frame only completes the one before it: a duration of one tick (none
                // would count as unknown) keeps the length the file states at what decodes.
                if (codecPts + codec_->initial_padding >= soundEnd_) packet.duration = 1;
            });
        return result == 0 || Fail(FFmpegErrorText(result));
    }

    bool Fail(const QString& text)
    {
        error_ = text;
        return false;
    }

    QString path_;
    WmaProfile profile_;
    OutputFormatPtr output_;
    CodecContextPtr codec_;
    FramePtr frame_;
    PacketPtr packet_;
    AVStream* stream_ = nullptr;
    int frameSize_ = 2048;
    int64_t nextPts_ = 0;
    int64_t soundEnd_ = INT64_MAX; // pts after the last frame of sound, known in Finish
    std::vector<std::vector<float>> planar_;
    bool fileCreated_ = false;
    bool finished_ = false;
    QString error_;
};

} // namespace

const QStringList& WmaProfileTexts()
{
    static const QStringList texts = [] {
        const QStringList distinct = {
            "8000Hz,mono,4kbps",     "8000Hz,mono,5kbps",     "8000Hz,mono,6kbps",
            "8000Hz,mono,8kbps",     "11025Hz,mono,10kbps",   "16000Hz,mono,16kbps",
            "22050Hz,mono,20kbps",   "22050Hz,stereo,20kbps", "22050Hz,stereo,32kbps",
            "32000Hz,stereo,32kbps", "32000Hz,stereo,40kbps", "32000Hz,stereo,48kbps",
            "44100Hz,stereo,64kbps", "44100Hz,stereo,96kbps", "44100Hz,stereo,128kbps"};
        QStringList all;
        for (int i = 0; i < kWmaProfileCount / kDistinctProfiles; ++i)
            all += distinct;
        return all;
    }();
    return texts;
}

WmaProfile WmaProfileFor(int profileNumber)
{
    if (profileNumber < 1 || profileNumber > kWmaProfileCount) return {};
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)Hz,(mono|stereo),(\\d+)kbps$"));
    const auto match = pattern.match(WmaProfileTexts().at(profileNumber - 1));
    WmaProfile profile;
    profile.SampleRate = match.captured(1).toInt();
    profile.Channels = match.captured(2) == QLatin1String("stereo") ? 2 : 1;
    profile.BitRate = match.captured(3).toInt();
    profile.BitRateUsed = std::max(profile.BitRate, kWmaMinimumBitRate);
    return profile;
}

std::unique_ptr<Encoder> CreateWmaEncoder(const QString& path, int profileNumber, QString* error)
{
    InstallCodecLog();
    const WmaProfile profile = WmaProfileFor(profileNumber);
    if (profile.SampleRate <= 0) {
        *error = QStringLiteral("no WMA profile %1").arg(profileNumber);
        return nullptr;
    }
    auto encoder = std::make_unique<WmaEncoder>(path, profile);
    if (!encoder->Start(error)) return nullptr;
    return encoder;
}

} // namespace audio::codec
