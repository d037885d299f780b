#include "pavo/Transcoder.h"

#include "pavo/FormatTable.h"

#include "audio/ChannelMix.h"
#include "audio/codec/NonFiniteSamples.h"
#include "platform/FileSync.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pavo {

namespace {

// Samples per encode call for codecs without a fixed frame size (PCM and the like).
constexpr int kVariableFrameSamples = 4096;

} // namespace

TTranscoder::TTranscoder(ConversionSettings settings, std::shared_ptr<StopRequest> stop,
                         Events& events)
    : settings_(std::move(settings)), stop_(std::move(stop)), events_(events)
{
}

TTranscoder::~TTranscoder()
{
    CloseOutputFile();
    avformat_free_context(output_);
    if (convertBuffer_) av_freep(&convertBuffer_[0]);
    av_freep(&convertBuffer_);
    av_channel_layout_uninit(&decodedLayout_);
}

TTranscoder::Outcome TTranscoder::Run()
{
    bool stopped = false;
    if (!SetUp() || !PacketLoop(&stopped) || (!stopped && !CheckSomethingDecoded()) || !Finish())
        return Outcome::Failed;
    return stopped ? Outcome::Stopped : Outcome::Completed;
}

bool TTranscoder::Fail(const QString& text)
{
    // The partial output is of no use to anyone; a failed conversion leaves no file behind.
    CloseOutputFile();
    if (outputCreated_ && !outputCommitted_) QFile::remove(settings_.outputName);
    events_.Error(text);
    return false;
}

void TTranscoder::CloseOutputFile()
{
    if (outputFileOpen_) {
        avio_closep(&output_->pb);
        outputFileOpen_ = false;
    }
}

bool TTranscoder::SetUp()
{
    QString error;
    input_ = OpenInput(settings_.inputName, true, &error);
    if (!input_) return Fail(error);
    inputSize_ = input_->pb ? std::max<int64_t>(avio_size(input_->pb), 0) : 0;

    for (unsigned i = 0; i < input_->nb_streams; ++i) {
        if (input_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audioIndex_ = int(i);
            break;
        }
    }
    if (audioIndex_ < 0)
        return Fail(QStringLiteral("'%1' holds no audio stream").arg(settings_.inputName));
    decoder_ = OpenDecoder(*input_->streams[audioIndex_], &error);
    if (!decoder_) return Fail(error);
    if (av_channel_layout_check(&decoder_->ch_layout) &&
        decoder_->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&decodedLayout_, &decoder_->ch_layout);
    else
        av_channel_layout_default(&decodedLayout_, std::max(decoder_->ch_layout.nb_channels, 1));

    const QByteArray outputName = QFile::encodeName(settings_.outputName);
    const AVOutputFormat* container = av_guess_format(nullptr, outputName.constData(), nullptr);
    if (!container)
        return Fail(QStringLiteral("No container is known for '%1'").arg(settings_.outputName));
    int result =
        avformat_alloc_output_context2(&output_, container, nullptr, outputName.constData());
    if (result < 0) return Fail(ErrorText(result));
    stream_ = avformat_new_stream(output_, nullptr);
    if (!stream_) return Fail(ErrorText(AVERROR(ENOMEM)));
    stream_->id = 1;
    if (!OpenEncoder(*container)) return false;
    if (!OpenOutputFile(*container)) return false;
    result = avformat_write_header(output_, nullptr);
    if (result < 0)
        return Fail(QStringLiteral("The header of '%1' cannot be written: %2")
                        .arg(settings_.outputName, ErrorText(result)));

    packet_.reset(av_packet_alloc());
    encodedPacket_.reset(av_packet_alloc());
    decodedFrame_.reset(av_frame_alloc());
    encodeFrame_.reset(av_frame_alloc());
    fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels,
                                    std::max(frameSize_, 1) * 4));
    if (!packet_ || !encodedPacket_ || !decodedFrame_ || !encodeFrame_ || !fifo_)
        return Fail(ErrorText(AVERROR(ENOMEM)));
    encodeFrame_->format = encoder_->sample_fmt;
    encodeFrame_->sample_rate = encoder_->sample_rate;
    encodeFrame_->nb_samples = frameSize_;
    av_channel_layout_copy(&encodeFrame_->ch_layout, &encoder_->ch_layout);
    result = av_frame_get_buffer(encodeFrame_.get(), 0);
    if (result < 0) return Fail(ErrorText(result));

    const bool sameFormat = decoder_->sample_fmt == encoder_->sample_fmt &&
                            decoder_->sample_rate == encoder_->sample_rate &&
                            av_channel_layout_compare(&decodedLayout_, &encoder_->ch_layout) == 0;
    if (!sameFormat) {
        SwrContext* raw = nullptr;
        result = swr_alloc_set_opts2(&raw, &encoder_->ch_layout, encoder_->sample_fmt,
                                     encoder_->sample_rate, &decodedLayout_, decoder_->sample_fmt,
                                     decoder_->sample_rate, 0, nullptr);
        resampler_.reset(raw);
        if (result >= 0) result = audio::SetChannelMix(raw, decodedLayout_, encoder_->ch_layout);
        if (result >= 0) result = swr_init(resampler_.get());
        if (result < 0)
            return Fail(QStringLiteral("The resampler cannot be made: %1").arg(ErrorText(result)));
    }
    return true;
}

bool TTranscoder::OpenEncoder(const AVOutputFormat& container)
{
    const EncoderRequest request = RequestFor(settings_, container);
    const AVCodecID codecId =
        CodecForSourceWidth(container, request.codec, decoder_->bits_per_raw_sample);
    const AVCodec* codec = codecId == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(codecId);
    if (!codec)
        return Fail(QStringLiteral("No encoder for format %1 in '%2'")
                        .arg(settings_.formatId)
                        .arg(settings_.outputName));
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) return Fail(ErrorText(AVERROR(ENOMEM)));
    encoder_->bit_rate = request.bitRate;
    encoder_->sample_rate = NearestSupportedRate(*codec, request.sampleRate);
    av_channel_layout_default(&encoder_->ch_layout, request.channels);
    encoder_->sample_fmt = ChooseSampleFormat(*codec, decoder_->sample_fmt);
    encoder_->time_base = AVRational{1, encoder_->sample_rate};
    if (WantsGlobalHeader(container)) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = avcodec_open2(encoder_.get(), codec, nullptr);
    if (result < 0)
        return Fail(QStringLiteral("The encoder '%1' does not open: %2")
                        .arg(QString::fromUtf8(codec->name), ErrorText(result)));
    result = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
    if (result < 0) return Fail(ErrorText(result));
    stream_->time_base = encoder_->time_base;
    const bool anySize = codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    frameSize_ =
        encoder_->frame_size > 1 && !anySize ? encoder_->frame_size : kVariableFrameSamples;
    return true;
}

bool TTranscoder::OpenOutputFile(const AVOutputFormat& container)
{
    if (container.flags & AVFMT_NOFILE) return true;
    const QByteArray name = QFile::encodeName(settings_.outputName);
    // Created fresh first, so that avio_open writes a file of our own, never through a link.
    const int fresh = platform::CreateFreshFile(settings_.outputName);
    if (fresh < 0)
        return Fail(QStringLiteral("Could not open '%1': %2")
                        .arg(settings_.outputName, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fresh);
    const int result = avio_open(&output_->pb, name.constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        return Fail(
            QStringLiteral("Could not open '%1': %2").arg(settings_.outputName, ErrorText(result)));
    }
    outputFileOpen_ = true;
    outputCreated_ = true;
    return true;
}

bool TTranscoder::PacketLoop(bool* stopped)
{
    while (av_read_frame(input_.get(), packet_.get()) >= 0) {
        if (stop_->flag.load() != 0) {
            av_packet_unref(packet_.get());
            *stopped = true;
            break;
        }
        bytesRead_ += packet_->size;
        events_.Process(double(bytesRead_), double(inputSize_));
        const bool ok = packet_->stream_index != audioIndex_ || packet_->size <= 0 ||
                        DecodePacket(packet_.get());
        av_packet_unref(packet_.get());
        if (!ok) return false;
    }
    // What the decoder, the resampler and the FIFO still hold is part of the output.
    return DecodePacket(nullptr) && FlushResampler() && EncodeFromFifo(true) &&
           EncodeFrame(nullptr);
}

bool TTranscoder::DecodePacket(const AVPacket* packet)
{
    // A damaged packet is skipped, as the audio components' reader skips it: what decodes of a
    // file cut short or partly overwritten is still converted.
    int result = avcodec_send_packet(decoder_.get(), packet);
    if (result < 0 && result != AVERROR_EOF) {
        NoteDamage(result);
        return true;
    }
    while ((result = avcodec_receive_frame(decoder_.get(), decodedFrame_.get())) >= 0) {
        framesDecoded_ += decodedFrame_->nb_samples > 0 ? 1 : 0;
        audio::codec::MendNonFiniteFrame(*decodedFrame_, &mendNoted_,
                                         settings_.inputName.toUtf8().constData());
        const bool ok = StoreFrame(*decodedFrame_);
        av_frame_unref(decodedFrame_.get());
        if (!ok) return false;
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) NoteDamage(result);
    return true;
}

void TTranscoder::NoteDamage(int error)
{
    ++damagedPackets_;
    lastDamage_ = error;
}

bool TTranscoder::CheckSomethingDecoded()
{
    if (framesDecoded_ > 0) return true;
    QString text = QStringLiteral("No audio of '%1' could be decoded").arg(settings_.inputName);
    if (damagedPackets_ > 0)
        text += QStringLiteral(" (damaged packets: %1, the last: %2)")
                    .arg(damagedPackets_)
                    .arg(ErrorText(lastDamage_));
    return Fail(text);
}

bool TTranscoder::StoreFrame(const AVFrame& frame)
{
    if (!resampler_) {
        if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(frame.extended_data),
                                frame.nb_samples) < frame.nb_samples)
            return Fail(ErrorText(AVERROR(ENOMEM)));
        return EncodeFromFifo(false);
    }
    return Resample(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples) >= 0 &&
           EncodeFromFifo(false);
}

int TTranscoder::Resample(const uint8_t** samples, int count)
{
    const int wanted = swr_get_out_samples(resampler_.get(), count);
    if (wanted > convertCapacity_) {
        if (convertBuffer_) av_freep(&convertBuffer_[0]);
        av_freep(&convertBuffer_);
        convertCapacity_ = 0;
        if (av_samples_alloc_array_and_samples(&convertBuffer_, nullptr,
                                               encoder_->ch_layout.nb_channels, wanted,
                                               encoder_->sample_fmt, 0) < 0) {
            Fail(ErrorText(AVERROR(ENOMEM)));
            return -1;
        }
        convertCapacity_ = wanted;
    }
    const int produced = swr_convert(resampler_.get(), convertBuffer_, convertCapacity_, samples,
                                     samples ? count : 0);
    if (produced < 0) {
        Fail(ErrorText(produced));
        return -1;
    }
    // Nothing to store, and the buffer may not exist yet when no frame was decoded.
    if (produced == 0) return 0;
    if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(convertBuffer_), produced) <
        produced) {
        Fail(ErrorText(AVERROR(ENOMEM)));
        return -1;
    }
    return produced;
}

bool TTranscoder::FlushResampler()
{
    if (!resampler_) return true;
    int produced = 0;
    while ((produced = Resample(nullptr, 0)) > 0) {
    }
    return produced == 0;
}

bool TTranscoder::EncodeFromFifo(bool final)
{
    const AVCodec* codec = encoder_->codec;
    const bool shortLastFrame =
        codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    while (true) {
        const int available = av_audio_fifo_size(fifo_.get());
        if (available == 0 || (available < frameSize_ && !final)) return true;
        const int result = av_frame_make_writable(encodeFrame_.get());
        if (result < 0) return Fail(ErrorText(result));
        const int count = std::min(available, frameSize_);
        if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(encodeFrame_->data), count) <
            count)
            return Fail(ErrorText(AVERROR(EIO)));
        encodeFrame_->nb_samples = count;
        if (count < frameSize_ && !shortLastFrame) {
            // The encoder takes only whole frames: the tail is padded with silence.
            av_samples_set_silence(encodeFrame_->data, count, frameSize_ - count,
                                   encoder_->ch_layout.nb_channels, encoder_->sample_fmt);
            encodeFrame_->nb_samples = frameSize_;
        }
        encodeFrame_->pts = samplesEncoded_;
        samplesEncoded_ += encodeFrame_->nb_samples;
        const bool ok = EncodeFrame(encodeFrame_.get());
        encodeFrame_->nb_samples = frameSize_;
        if (!ok) return false;
    }
}

bool TTranscoder::EncodeFrame(const AVFrame* frame)
{
    int result = avcodec_send_frame(encoder_.get(), frame);
    if (result < 0) return Fail(QStringLiteral("Error while encoding: %1").arg(ErrorText(result)));
    while ((result = avcodec_receive_packet(encoder_.get(), encodedPacket_.get())) >= 0) {
        encodedPacket_->stream_index = stream_->index;
        av_packet_rescale_ts(encodedPacket_.get(), encoder_->time_base, stream_->time_base);
        result = av_interleaved_write_frame(output_, encodedPacket_.get());
        if (result < 0)
            return Fail(QStringLiteral("Could not write to '%1': %2")
                            .arg(settings_.outputName, ErrorText(result)));
    }
    if (result != AVERROR(EAGAIN) && result != AVERROR_EOF)
        return Fail(QStringLiteral("Error while encoding: %1").arg(ErrorText(result)));
    return true;
}

bool TTranscoder::Finish()
{
    const int result = av_write_trailer(output_);
    if (result < 0)
        return Fail(QStringLiteral("The trailer of '%1' cannot be written: %2")
                        .arg(settings_.outputName, ErrorText(result)));
    if (outputFileOpen_) {
        const int closed = avio_closep(&output_->pb);
        outputFileOpen_ = false;
        if (closed < 0)
            return Fail(QStringLiteral("Could not write to '%1': %2")
                            .arg(settings_.outputName, ErrorText(closed)));
    }
    outputCommitted_ = true;
    decoder_.reset();
    encoder_.reset();
    input_.reset();
    return true;
}

} // namespace pavo
