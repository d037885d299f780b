#include "audio/codec/LameEncoder.h"

#include "audio/codec/OutputFile.h"

#include <lame/lame.h>

#include <algorithm>
#include <vector>

namespace audio::codec {
namespace {

// LAME's own bound for the output of one call: 1.25 x samples + 7200 bytes.
constexpr size_t kChunkFrames = 8192;
constexpr size_t kOutputBytes = kChunkFrames * 5 / 4 + 7200;

struct LameClose
{
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

class LameEncoder final : public Encoder
{
public:
    LameEncoder(const QString& path, const Mp3Format& format)
        : file_(path), format_(format), output_(kOutputBytes)
    {
    }

    bool Start(QString* error)
    {
        lame_.reset(lame_init());
        if (!lame_) {
            *error = QStringLiteral("LAME could not start");
            return false;
        }
        lame_global_flags* gf = lame_.get();
        lame_set_in_samplerate(gf, format_.SampleRate);
        lame_set_out_samplerate(gf, format_.SampleRate);
        lame_set_num_channels(gf, format_.Channels);
        lame_set_mode(gf, format_.Channels == 1 ? MONO : JOINT_STEREO);
        lame_set_quality(gf, std::clamp(format_.EncoderQuality, 0, 9));
        lame_set_write_id3tag_automatic(gf, 0);
        if (format_.ConstantBitrate) {
            lame_set_VBR(gf, vbr_off);
            lame_set_brate(gf, format_.BitRate);
            lame_set_bWriteVbrTag(gf, 1);
        } else {
            lame_set_VBR(gf, vbr_default);
            lame_set_VBR_quality(gf, float(std::clamp(format_.VBRQuality, 0, 9)));
            if (format_.VBRMaxBitrate > 0) lame_set_VBR_max_bitrate_kbps(gf, format_.VBRMaxBitrate);
            lame_set_bWriteVbrTag(gf, format_.WriteVBRHeader ? 1 : 0);
        }
        if (lame_init_params(gf) < 0) {
            *error = QStringLiteral("LAME refuses %1 Hz, %2 channels, %3 kbps")
                         .arg(format_.SampleRate)
                         .arg(format_.Channels)
                         .arg(format_.BitRate);
            return false;
        }
        if (!file_.Open()) {
            *error = file_.ErrorText();
            return false;
        }
        return true;
    }

    int SampleRate() const override { return format_.SampleRate; }
    int Channels() const override { return format_.Channels; }

    bool Write(const float* samples, size_t frames) override
    {
        while (frames > 0) {
            const size_t chunk = std::min(frames, kChunkFrames);
            const int bytes =
                format_.Channels == 1
                    ? lame_encode_buffer_ieee_float(lame_.get(), samples, nullptr, int(chunk),
                                                    output_.data(), int(output_.size()))
                    : lame_encode_buffer_interleaved_ieee_float(
                          lame_.get(), samples, int(chunk), output_.data(), int(output_.size()));
            if (bytes < 0 || !file_.Write(output_.data(), size_t(bytes))) {
                error_ = bytes < 0 ? QStringLiteral("LAME encoding failed") : file_.ErrorText();
                return false;
            }
            samples += chunk * size_t(format_.Channels);
            frames -= chunk;
        }
        return true;
    }

    bool Finish() override
    {
        const int bytes = lame_encode_flush(lame_.get(), output_.data(), int(output_.size()));
        bool ok = bytes >= 0 && file_.Write(output_.data(), size_t(bytes));
        if (ok && lame_get_bWriteVbrTag(lame_.get())) {
            // The first frame was a placeholder; it now gets the final frame count and delays.
            const size_t tagBytes =
                lame_get_lametag_frame(lame_.get(), output_.data(), output_.size());
            if (tagBytes > 0 && tagBytes <= output_.size())
                ok = file_.WriteAt(0, output_.data(), tagBytes);
        }
        if (!ok && error_.isEmpty()) error_ = file_.ErrorText();
        return file_.Commit() && ok;
    }

    QString FormatText() const override
    {
        QString text = QStringLiteral("MPEG Layer-3, %1 Hz, %2, ")
                           .arg(format_.SampleRate)
                           .arg(ChannelsText(format_.Channels));
        if (format_.ConstantBitrate)
            return text + QStringLiteral("%1 kbps CBR").arg(format_.BitRate);
        return text + QStringLiteral("VBR quality %1, max %2 kbps")
                          .arg(format_.VBRQuality)
                          .arg(format_.VBRMaxBitrate);
    }
    QString ErrorText() const override { return error_.isEmpty() ? file_.ErrorText() : error_; }

private:
    OutputFile file_;
    Mp3Format format_;
    std::unique_ptr<lame_global_flags, LameClose> lame_;
    std::vector<unsigned char> output_;
    QString error_;
};

} // namespace

std::unique_ptr<Encoder> CreateLameEncoder(const QString& path, const Mp3Format& format,
                                           QString* error)
{
    if (format.Channels < 1 || format.Channels > 2) {
        *error = QStringLiteral("MP3 takes 1 or 2 channels, not %1").arg(format.Channels);
        return nullptr;
    }
    auto encoder = std::make_unique<LameEncoder>(path, format);
    if (!encoder->Start(error)) return nullptr;
    return encoder;
}

} // namespace audio::codec
