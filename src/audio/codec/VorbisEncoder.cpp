#include "audio/codec/VorbisEncoder.h"

#include "audio/codec/OutputFile.h"

#include <vorbis/vorbisenc.h>

#include <QRandomGenerator>
#include <algorithm>

namespace audio::codec {
namespace {

constexpr int kSteps = 10;
constexpr size_t kChunkFrames = 1024;

class VorbisEncoder final : public Encoder
{
public:
    VorbisEncoder(const QString& path, const OggFormat& format) : file_(path), format_(format)
    {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisEncoder() override
    {
        if (streamStarted_) ogg_stream_clear(&stream_);
        if (blockStarted_) vorbis_block_clear(&block_);
        if (dspStarted_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    bool Start(QString* error)
    {
        if (vorbis_encode_init_vbr(&info_, format_.Channels, format_.SampleRate,
                                   VorbisQuality(format_.Quality)) != 0) {
            *error = QStringLiteral("libvorbis refuses %1 Hz, %2 channels")
                         .arg(format_.SampleRate)
                         .arg(format_.Channels);
            return false;
        }
        vorbis_comment_add_tag(&comment_, "ENCODER", "Vireo Audio Converter");
        dspStarted_ = vorbis_analysis_init(&dsp_, &info_) == 0;
        blockStarted_ = dspStarted_ && vorbis_block_init(&dsp_, &block_) == 0;
        streamStarted_ =
            ogg_stream_init(&stream_, int(QRandomGenerator::global()->generate() & 0x7FFFFFFF)) ==
            0;
        if (!blockStarted_ || !streamStarted_) {
            *error = QStringLiteral("libvorbis could not start");
            return false;
        }
        if (!file_.Open()) {
            *error = file_.ErrorText();
            return false;
        }
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        // Audio starts on a fresh page, as the Ogg Vorbis mapping asks.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page))
            if (!WritePage(page)) {
                *error = file_.ErrorText();
                return false;
            }
        return true;
    }

    int SampleRate() const override { return format_.SampleRate; }
    int Channels() const override { return format_.Channels; }

    bool Write(const float* samples, size_t frames) override
    {
        const size_t channels = size_t(format_.Channels);
        while (frames > 0) {
            const size_t chunk = std::min(frames, kChunkFrames);
            float** buffer = vorbis_analysis_buffer(&dsp_, int(chunk));
            for (size_t c = 0; c < channels; ++c) {
                float* out = buffer[c];
                const float* in = samples + c;
                for (size_t i = 0; i < chunk; ++i)
                    out[i] = in[i * channels];
            }
            vorbis_analysis_wrote(&dsp_, int(chunk));
            if (!Drain()) return false;
            samples += chunk * channels;
            frames -= chunk;
        }
        return true;
    }

    bool Finish() override
    {
        vorbis_analysis_wrote(&dsp_, 0);
        bool ok = Drain();
        ogg_page page;
        while (ok && ogg_stream_flush(&stream_, &page))
            ok = WritePage(page);
        return file_.Commit() && ok;
    }

    QString FormatText() const override
    {
        return QStringLiteral("Ogg Vorbis, %1 Hz, %2, quality %3")
            .arg(format_.SampleRate)
            .arg(ChannelsText(format_.Channels))
            .arg(double(VorbisQuality(format_.Quality)), 0, 'f', 2);
    }
    QString ErrorText() const override { return file_.ErrorText(); }

private:
    bool WritePage(const ogg_page& page)
    {
        return file_.Write(page.header, size_t(page.header_len)) &&
               file_.Write(page.body, size_t(page.body_len));
    }

    bool Drain()
    {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page))
                    if (!WritePage(page)) return false;
            }
        }
        return true;
    }

    OutputFile file_;
    OggFormat format_;
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool dspStarted_ = false;
    bool blockStarted_ = false;
    bool streamStarted_ = false;
};

} // namespace

float VorbisQuality(int qualitySetting)
{
    const int step = std::clamp((qualitySetting - 99) / 100, 0, kSteps - 1);
    return float(step) / float(kSteps - 1);
}

std::unique_ptr<Encoder> CreateVorbisEncoder(const QString& path, const OggFormat& format,
                                             QString* error)
{
    if (format.Channels < 1 || format.Channels > 8 || format.SampleRate < 8000 ||
        format.SampleRate > 192000) {
        *error = QStringLiteral("unsupported Ogg Vorbis format %1 Hz, %2 channels")
                     .arg(format.SampleRate)
                     .arg(format.Channels);
        return nullptr;
    }
    auto encoder = std::make_unique<VorbisEncoder>(path, format);
    if (!encoder->Start(error)) return nullptr;
    return encoder;
}

} // namespace audio::codec
