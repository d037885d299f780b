#include "audio/codec/Decoder.h"

#include "audio/codec/CodecLog.h"
#include "audio/codec/FFmpegPtr.h"
#include "audio/codec/NonFiniteSamples.h"
#include "audio/codec/SampleConvert.h"
#include "audio/codec/StreamFacts.h"
#include "audio/codec/WavData.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace audio::codec {
namespace {

// Decode calls without a frame before a damaged file counts as ended.
constexpr int kMaxFruitlessSteps = 100000;

template <typename T, typename Out, typename Convert>
void AppendSamples(const AVFrame* frame, bool planar, int channels, size_t skip,
                   std::vector<Out>& out, Convert convert)
{
    const size_t frames = size_t(frame->nb_samples) - skip;
    const size_t base = out.size();
    out.resize(base + frames * size_t(channels));
    Out* dst = out.data() + base;
    if (planar) {
        for (int c = 0; c < channels; ++c) {
            const T* src = reinterpret_cast<const T*>(frame->extended_data[c]) + skip;
            for (size_t i = 0; i < frames; ++i)
                dst[i * size_t(channels) + size_t(c)] = convert(src[i]);
        }
    } else {
        const T* src =
            reinterpret_cast<const T*>(frame->extended_data[0]) + skip * size_t(channels);
        const size_t count = frames * size_t(channels);
        for (size_t i = 0; i < count; ++i)
            dst[i] = convert(src[i]);
    }
}

// Samples of type T as the float path hands them out (toFloat), or as 16-bit samples of exactly
// the values that float is stored as in a 16-bit file.
template <typename T, typename Out, typename ToFloat>
void AppendAs(const AVFrame* frame, bool planar, int channels, size_t skip, std::vector<Out>& out,
              ToFloat toFloat)
{
    if constexpr (std::is_same_v<Out, float>)
        AppendSamples<T>(frame, planar, channels, skip, out, toFloat);
    else
        AppendSamples<T>(frame, planar, channels, skip, out,
                         [toFloat](T v) { return FloatToInt16(toFloat(v)); });
}

// Interleaved samples of frame from `skip` on; false for a sample format we do not read.
template <typename Out>
bool AppendFrame(const AVFrame* frame, int channels, size_t skip, std::vector<Out>& out)
{
    const auto format = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT: {
        const auto* const* planes = reinterpret_cast<const float* const*>(frame->extended_data);
        if constexpr (std::is_same_v<Out, float>) {
            if (!planar) {
                out.insert(out.end(), planes[0] + skip * size_t(channels),
                           planes[0] + size_t(frame->nb_samples) * size_t(channels));
                return true;
            }
            AppendSamples<float>(frame, planar, channels, skip, out, [](float v) { return v; });
        } else {
            const size_t frames = size_t(frame->nb_samples) - skip;
            const size_t base = out.size();
            out.resize(base + frames * size_t(channels));
            if (planar)
                InterleavePlanesToInt16(planes, channels, skip, frames, out.data() + base);
            else
                ConvertFloatsToInt16(planes[0] + skip * size_t(channels), frames * size_t(channels),
                                     out.data() + base);
        }
        return true;
    }
    case AV_SAMPLE_FMT_S16:
        // v / 32768 is exact in float and stores back as v, so 16-bit samples are copied.
        if constexpr (std::is_same_v<Out, int16_t>)
            AppendSamples<int16_t>(frame, planar, channels, skip, out, [](int16_t v) { return v; });
        else
            AppendSamples<int16_t>(frame, planar, channels, skip, out,
                                   [](int16_t v) { return float(v) * (1.0f / 32768.0f); });
        return true;
    case AV_SAMPLE_FMT_S32:
        AppendAs<int32_t>(frame, planar, channels, skip, out,
                          [](int32_t v) { return float(double(v) * (1.0 / 2147483648.0)); });
        return true;
    case AV_SAMPLE_FMT_U8:
        AppendAs<uint8_t>(frame, planar, channels, skip, out,
                          [](uint8_t v) { return (float(v) - 128.0f) * (1.0f / 128.0f); });
        return true;
    case AV_SAMPLE_FMT_DBL:
        AppendAs<double>(frame, planar, channels, skip, out, [](double v) { return float(v); });
        return true;
    case AV_SAMPLE_FMT_S64:
        AppendAs<int64_t>(frame, planar, channels, skip, out, [](int64_t v) {
            return float(double(v) * (1.0 / 9223372036854775808.0));
        });
        return true;
    default:
        return false;
    }
}

// Frames kept back as float go out as they are, or as the 16-bit values they are stored as.
void AppendPending(const float* first, const float* last, std::vector<float>& out)
{
    out.insert(out.end(), first, last);
}
void AppendPending(const float* first, const float* last, std::vector<int16_t>& out)
{
    const size_t base = out.size();
    out.resize(base + size_t(last - first));
    ConvertFloatsToInt16(first, size_t(last - first), out.data() + base);
}

class FFmpegDecoder final : public Decoder
{
public:
    ~FFmpegDecoder() override
    {
        if (rawFd_ >= 0) ::close(rawFd_);
    }
    bool Open(const QString& path, QString* error);

    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    int64_t SampleCount() const override { return sampleCount_; }
    bool SampleCountExact() const override { return sampleCountExact_; }
    int BitsPerSample() const override { return bitsPerSample_; }
    size_t Read(std::vector<float>& out, size_t maxFrames) override
    {
        return raw_ ? ReadRaw(out, maxFrames) : ReadAs(out, maxFrames);
    }
    size_t Read16(std::vector<int16_t>& out, size_t maxFrames) override
    {
        return raw_ ? ReadRaw(out, maxFrames) : ReadAs(out, maxFrames);
    }
    int64_t Seek(int64_t frame) override;

private:
    template <typename Sample> size_t ReadAs(std::vector<Sample>& out, size_t maxFrames);
    template <typename Sample> size_t ReadRaw(std::vector<Sample>& out, size_t maxFrames);
    void OpenRaw();
    bool OpenStreams(QString* error);
    bool DecodeNext();
    void Skip(int64_t frames);
    bool SeekByTimestamp(int64_t target);
    void SeekFromStart(int64_t target, bool reopen);

    QString path_;
    InputFormatPtr input_;
    CodecContextPtr codec_;
    PacketPtr packet_{av_packet_alloc()};
    FramePtr frame_{av_frame_alloc()};
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    int64_t sampleCount_ = 0;
    bool sampleCountExact_ = false;
    int bitsPerSample_ = 0;
    bool timestampSeek_ = false;
    bool pcm_ = false;

    std::vector<float> pending_; // decoded frames not yet handed out
    size_t pendingAt_ = 0;       // samples of pending_ already handed out
    int64_t position_ = 0;       // frame the next Read starts at
    bool flushing_ = false;
    bool finished_ = false;
    bool mendNoted_ = false;

    // A 16-bit PCM WAV is read as bytes from its data chunk, FFmpeg having read its header.
    std::optional<WavData> raw_;
    int rawFd_ = -1;
    std::vector<int16_t> rawBlock_;
};

bool FFmpegDecoder::Open(const QString& path, QString* error)
{
    path_ = path;
    if (!OpenStreams(error)) return false;
    const AVStream* stream = input_->streams[stream_];
    const StreamFacts facts = ReadStreamFacts(input_.get(), stream_, path_);
    rate_ = facts.SampleRate > 0 ? facts.SampleRate : codec_->sample_rate;
    channels_ = facts.Channels > 0 ? facts.Channels : codec_->ch_layout.nb_channels;
    sampleCount_ = facts.SampleCount;
    sampleCountExact_ = facts.SampleCountExact;
    bitsPerSample_ = facts.BitsPerSample;
    if (rate_ <= 0 || channels_ <= 0 || channels_ > 64) {
        *error = QStringLiteral("no usable audio format");
        return false;
    }
    pcm_ = avcodec_descriptor_get(codec_->codec_id) &&
           (avcodec_descriptor_get(codec_->codec_id)->props & AV_CODEC_PROP_LOSSLESS) &&
           av_get_bits_per_sample(codec_->codec_id) > 0;
    // MP3 packet times after a seek are estimates, and a coarse time base cannot name a frame:
    // those files are positioned by decoding from the start.
    const bool mp3Demuxer = !strcmp(input_->iformat->name, "mp3");
    const bool fineTimeBase = stream->time_base.num > 0 &&
                              int64_t(stream->time_base.num) * rate_ <= stream->time_base.den;
    timestampSeek_ =
        !mp3Demuxer && fineTimeBase && input_->pb && (input_->pb->seekable & AVIO_SEEKABLE_NORMAL);
    if (codec_->codec_id == AV_CODEC_ID_PCM_S16LE && !strcmp(input_->iformat->name, "wav"))
        OpenRaw();
    return true;
}

void FFmpegDecoder::OpenRaw()
{
    const int fd = ::open(path_.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
    struct stat info
    {
    };
    if (fd < 0) return;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    const std::optional<WavData> data = FindWavPcm16(
        [fd](int64_t offset, void* buffer, int64_t size) {
            return int64_t(::pread(fd, buffer, size_t(size), off_t(offset)));
        },
        int64_t(info.st_size));
    // Only where both readings of the header agree are the bytes the samples FFmpeg would give;
    // a file without whole frames is left to FFmpeg, which reports what is wrong with it.
    if (!data || data->SampleRate != rate_ || data->Channels != channels_ ||
        data->Frames != sampleCount_ || data->Frames == 0 ||
        data->Bytes != data->Frames * 2 * data->Channels) {
        ::close(fd);
        return;
    }
    raw_ = data;
    rawFd_ = fd;
}

template <typename Sample> size_t FFmpegDecoder::ReadRaw(std::vector<Sample>& out, size_t maxFrames)
{
    const size_t channels = size_t(channels_);
    const size_t frames = size_t(std::min<int64_t>(int64_t(maxFrames), raw_->Frames - position_));
    if (frames == 0) return 0;
    // 16-bit samples are read into place; floats are made from a block of them.
    const size_t base = out.size();
    int16_t* samples = nullptr;
    if constexpr (std::is_same_v<Sample, int16_t>) {
        out.resize(base + frames * channels);
        samples = out.data() + base;
    } else {
        rawBlock_.resize(frames * channels);
        samples = rawBlock_.data();
    }
    const size_t wanted = frames * channels * 2;
    const int64_t at = raw_->Offset + position_ * int64_t(channels) * 2;
    size_t bytes = 0;
    while (bytes < wanted) {
        const ssize_t got = ::pread(rawFd_, reinterpret_cast<char*>(samples) + bytes,
                                    wanted - bytes, off_t(at + int64_t(bytes)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes += size_t(got);
    }
    const size_t got = bytes / (2 * channels);
    const size_t count = got * channels;
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < count; ++i)
            samples[i] = int16_t(uint16_t(uint16_t(samples[i]) << 8 | uint16_t(samples[i]) >> 8));
    if constexpr (std::is_same_v<Sample, int16_t>) {
        out.resize(base + count);
    } else {
        out.resize(base + count);
        // v / 32768 is exact in float, as the decoded path hands 16-bit samples out.
        for (size_t i = 0; i < count; ++i)
            out[base + i] = float(samples[i]) * (1.0f / 32768.0f);
    }
    position_ += int64_t(got);
    return got;
}

bool FFmpegDecoder::OpenStreams(QString* error)
{
    codec_.reset();
    input_.reset();
    pending_.clear();
    pendingAt_ = 0;
    position_ = 0;
    flushing_ = finished_ = false;

    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, path_.toUtf8().constData(), nullptr, nullptr);
    if (result < 0) {
        *error = FFmpegErrorText(result);
        return false;
    }
    input_.reset(raw);
    result = avformat_find_stream_info(raw, nullptr);
    if (result < 0) {
        *error = FFmpegErrorText(result);
        return false;
    }
    stream_ = FindAudioStream(raw);
    if (stream_ < 0) {
        *error = QStringLiteral("no audio stream");
        return false;
    }
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (int(i) != stream_) raw->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = raw->streams[stream_];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        *error =
            QStringLiteral("no decoder for %1").arg(avcodec_get_name(stream->codecpar->codec_id));
        return false;
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0) {
        *error = QStringLiteral("cannot set up the decoder");
        return false;
    }
    codec_->pkt_timebase = stream->time_base;
    result = avcodec_open2(codec_.get(), decoder, nullptr);
    if (result < 0) {
        *error = FFmpegErrorText(result);
        return false;
    }
    return true;
}

bool FFmpegDecoder::DecodeNext()
{
    if (finished_ || !codec_) return false;
    for (int step = 0; step < kMaxFruitlessSteps; ++step) {
        av_frame_unref(frame_.get());
        int result = avcodec_receive_frame(codec_.get(), frame_.get());
        if (result == 0) {
            if (frame_->nb_samples <= 0 || frame_->ch_layout.nb_channels != channels_) continue;
            MendNonFiniteFrame(*frame_, &mendNoted_, path_.toUtf8().constData());
            return true;
        }
        if (result == AVERROR_EOF || flushing_) {
            finished_ = true;
            return false;
        }
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            // Frames still inside the decoder come out with the next receive calls.
            flushing_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
    finished_ = true;
    return false;
}

template <typename Sample> size_t FFmpegDecoder::ReadAs(std::vector<Sample>& out, size_t maxFrames)
{
    const size_t channels = size_t(channels_);
    size_t delivered = 0;
    while (delivered < maxFrames) {
        if (pendingAt_ < pending_.size()) {
            const size_t take =
                std::min(maxFrames - delivered, (pending_.size() - pendingAt_) / channels);
            AppendPending(pending_.data() + pendingAt_,
                          pending_.data() + pendingAt_ + take * channels, out);
            pendingAt_ += take * channels;
            delivered += take;
            continue;
        }
        pending_.clear();
        pendingAt_ = 0;
        if (!DecodeNext()) break;
        // Whole frames that fit go straight to the caller; the rest waits in pending_.
        if (size_t(frame_->nb_samples) <= maxFrames - delivered) {
            if (AppendFrame(frame_.get(), channels_, 0, out))
                delivered += size_t(frame_->nb_samples);
        } else {
            AppendFrame(frame_.get(), channels_, 0, pending_);
        }
    }
    position_ += int64_t(delivered);
    return delivered;
}

void FFmpegDecoder::Skip(int64_t frames)
{
    const int64_t channels = channels_;
    while (frames > 0) {
        if (pendingAt_ < pending_.size()) {
            const int64_t take =
                std::min<int64_t>(frames, int64_t(pending_.size() - pendingAt_) / channels);
            pendingAt_ += size_t(take * channels);
            frames -= take;
            position_ += take;
            continue;
        }
        pending_.clear();
        pendingAt_ = 0;
        if (!DecodeNext()) return;
        if (frame_->nb_samples <= frames) {
            frames -= frame_->nb_samples;
            position_ += frame_->nb_samples;
        } else {
            AppendFrame(frame_.get(), channels_, size_t(frames), pending_);
            position_ += frames;
            frames = 0;
        }
    }
}

void FFmpegDecoder::SeekFromStart(int64_t target, bool reopen)
{
    QString error;
    if ((reopen || target < position_) && !OpenStreams(&error)) {
        finished_ = true;
        position_ = target;
        return;
    }
    Skip(target - position_);
    position_ = target;
}

bool FFmpegDecoder::SeekByTimestamp(int64_t target)
{
    const AVStream* stream = input_->streams[stream_];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const int64_t preroll = pcm_ ? 0 : rate_ / 4;
    const int64_t timestamp = start + av_rescale_q(std::max<int64_t>(0, target - preroll),
                                                   AVRational{1, rate_}, stream->time_base);
    if (av_seek_frame(input_.get(), stream_, timestamp, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec_.get());
    pending_.clear();
    pendingAt_ = 0;
    flushing_ = finished_ = false;
    int64_t next = -1;
    while (DecodeNext()) {
        const int64_t pts = frame_->best_effort_timestamp;
        const int64_t at = pts != AV_NOPTS_VALUE
                               ? av_rescale_q(pts - start, stream->time_base, AVRational{1, rate_})
                               : next;
        if (at < 0 || at > target) return false;
        next = at + frame_->nb_samples;
        if (next <= target) continue;
        AppendFrame(frame_.get(), channels_, size_t(target - at), pending_);
        position_ = target;
        return true;
    }
    position_ = target;
    return true;
}

int64_t FFmpegDecoder::Seek(int64_t frame)
{
    frame = std::max<int64_t>(0, frame);
    if (raw_) return position_ = std::min(frame, raw_->Frames);
    if (sampleCount_ > 0 && frame >= sampleCount_) {
        pending_.clear();
        pendingAt_ = 0;
        finished_ = true;
        position_ = sampleCount_;
        return position_;
    }
    if (frame == position_) return position_;
    // Short forward steps decode through; other moves use the container index when it is exact.
    if (!timestampSeek_ || (frame > position_ && frame - position_ < rate_))
        SeekFromStart(frame, false);
    else if (!SeekByTimestamp(frame))
        SeekFromStart(frame, true);
    return position_;
}

} // namespace

std::unique_ptr<Decoder> OpenDecoder(const QString& path, QString* error)
{
    InstallCodecLog();
    auto decoder = std::make_unique<FFmpegDecoder>();
    QString reason;
    if (!decoder->Open(path, &reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return decoder;
}

} // namespace audio::codec
