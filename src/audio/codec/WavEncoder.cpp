#include "audio/codec/WavEncoder.h"

#include "audio/codec/OutputFile.h"
#include "audio/codec/SampleConvert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace audio::codec {
namespace {

constexpr size_t kHeaderBytes = 44;

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

class WavEncoder final : public Encoder
{
public:
    WavEncoder(const QString& path, const WavFormat& format) : file_(path), format_(format) {}

    bool Start()
    {
        uint8_t header[kHeaderBytes];
        FillHeader(header, 0);
        return file_.Open() && file_.Write(header, sizeof header);
    }

    int SampleRate() const override { return format_.SampleRate; }
    int Channels() const override { return format_.Channels; }

    bool Write(const float* samples, size_t frames) override
    {
        const size_t count = frames * size_t(format_.Channels);
        if (format_.BitsPerSample == 16) {
            samples16_.resize(count);
            ConvertFloatsToInt16(samples, count, samples16_.data());
            return Write16(samples16_.data(), frames);
        }
        if (format_.BitsPerSample == 24) {
            buffer_.resize(count * 3);
            for (size_t i = 0; i < count; ++i) {
                const uint32_t value = uint32_t(FloatToInt24(samples[i]));
                buffer_[i * 3] = uint8_t(value);
                buffer_[i * 3 + 1] = uint8_t(value >> 8);
                buffer_[i * 3 + 2] = uint8_t(value >> 16);
            }
            dataBytes_ += buffer_.size();
            return file_.Write(buffer_.data(), buffer_.size());
        }
        buffer_.resize(count);
        for (size_t i = 0; i < count; ++i)
            buffer_[i] = uint8_t(std::clamp(std::lrint(samples[i] * 128.0f) + 128, 0L, 255L));
        dataBytes_ += buffer_.size();
        return file_.Write(buffer_.data(), buffer_.size());
    }

    bool Takes16() const override { return format_.BitsPerSample == 16; }

    bool Write16(const int16_t* samples, size_t frames) override
    {
        if (!Takes16()) return false;
        const size_t count = frames * size_t(format_.Channels);
        dataBytes_ += count * 2;
        if constexpr (std::endian::native == std::endian::little)
            return file_.Write(samples, count * 2);
        buffer_.resize(count * 2);
        for (size_t i = 0; i < count; ++i)
            Put16(&buffer_[i * 2], uint16_t(samples[i]));
        return file_.Write(buffer_.data(), buffer_.size());
    }

    bool Finish() override
    {
        uint8_t header[kHeaderBytes];
        FillHeader(header, dataBytes_);
        // A data chunk of odd length is padded to keep the RIFF structure valid.
        const uint8_t pad = 0;
        const bool ok = ((dataBytes_ & 1) == 0 || file_.Write(&pad, 1)) &&
                        file_.WriteAt(0, header, sizeof header);
        return file_.Commit() && ok;
    }

    QString FormatText() const override
    {
        return QStringLiteral("PCM, %1 Hz, %2, %3 bit")
            .arg(format_.SampleRate)
            .arg(ChannelsText(format_.Channels))
            .arg(format_.BitsPerSample);
    }
    QString ErrorText() const override { return file_.ErrorText(); }

private:
    void FillHeader(uint8_t* h, uint64_t dataBytes) const
    {
        const uint32_t data = uint32_t(std::min<uint64_t>(dataBytes, 0xFFFFFFFFu - 44));
        const uint32_t blockAlign = uint32_t(format_.Channels * format_.BitsPerSample / 8);
        std::memcpy(h, "RIFF", 4);
        Put32(h + 4, 36 + data + (data & 1));
        std::memcpy(h + 8, "WAVEfmt ", 8);
        Put32(h + 16, 16);
        Put16(h + 20, 1);
        Put16(h + 22, uint32_t(format_.Channels));
        Put32(h + 24, uint32_t(format_.SampleRate));
        Put32(h + 28, uint32_t(format_.SampleRate) * blockAlign);
        Put16(h + 32, blockAlign);
        Put16(h + 34, uint32_t(format_.BitsPerSample));
        std::memcpy(h + 36, "data", 4);
        Put32(h + 40, data);
    }

    OutputFile file_;
    WavFormat format_;
    std::vector<uint8_t> buffer_;
    std::vector<int16_t> samples16_;
    uint64_t dataBytes_ = 0;
};

} // namespace

std::unique_ptr<Encoder> CreateWavEncoder(const QString& path, const WavFormat& format,
                                          QString* error)
{
    if (format.SampleRate < 1000 || format.SampleRate > 384000 || format.Channels < 1 ||
        format.Channels > 8 ||
        (format.BitsPerSample != 8 && format.BitsPerSample != 16 && format.BitsPerSample != 24)) {
        *error = QStringLiteral("unsupported WAV format %1 Hz, %2 channels, %3 bit")
                     .arg(format.SampleRate)
                     .arg(format.Channels)
                     .arg(format.BitsPerSample);
        return nullptr;
    }
    auto encoder = std::make_unique<WavEncoder>(path, format);
    if (!encoder->Start()) {
        *error = encoder->ErrorText();
        return nullptr;
    }
    return encoder;
}

} // namespace audio::codec
