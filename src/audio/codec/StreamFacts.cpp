#include "audio/codec/StreamFacts.h"

#include "audio/codec/FFmpegPtr.h"
#include "audio/codec/Mp3Header.h"

#include <QFile>
#include <optional>

namespace audio::codec {
namespace {

constexpr qint64 kMp3ProbeBytes = 64 * 1024;

QString FormatName(AVCodecID id)
{
    switch (id) {
    case AV_CODEC_ID_MP3:
        return QStringLiteral("MPEG Layer-3");
    case AV_CODEC_ID_MP2:
        return QStringLiteral("MPEG Layer-2");
    case AV_CODEC_ID_VORBIS:
        return QStringLiteral("Ogg Vorbis");
    case AV_CODEC_ID_OPUS:
        return QStringLiteral("Opus");
    case AV_CODEC_ID_FLAC:
        return QStringLiteral("FLAC");
    case AV_CODEC_ID_AAC:
        return QStringLiteral("AAC");
    case AV_CODEC_ID_AC3:
        return QStringLiteral("AC3");
    case AV_CODEC_ID_WMAV1:
        return QStringLiteral("Windows Media Audio 1");
    case AV_CODEC_ID_WMAV2:
        return QStringLiteral("Windows Media Audio 2");
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_F32LE:
        return QStringLiteral("PCM");
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_S24BE:
    case AV_CODEC_ID_PCM_S32BE:
        return QStringLiteral("PCM (big-endian)");
    default:
        break;
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    return descriptor ? QString::fromUtf8(descriptor->name).toUpper() : QString();
}

std::optional<Mp3Facts> ReadMp3Facts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray head = file.read(kMp3ProbeBytes);
    // A large ID3v2 tag (cover art) pushes the first frame further: read past it.
    if (head.size() >= 10 && head.startsWith("ID3")) {
        const auto* d = reinterpret_cast<const uint8_t*>(head.constData());
        const qint64 tagSize = (qint64(d[6] & 0x7F) << 21) | (qint64(d[7] & 0x7F) << 14) |
                               (qint64(d[8] & 0x7F) << 7) | qint64(d[9] & 0x7F);
        if (tagSize + 10 > head.size() - 4096 && tagSize < (qint64(1) << 28)) {
            file.seek(0);
            head = file.read(tagSize + 20 + kMp3ProbeBytes);
        }
    }
    return ParseMp3Start(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
}

} // namespace

QString StreamFacts::Description() const
{
    if (!Complete()) return {};
    QString text = Format.isEmpty() ? QStringLiteral("Audio") : Format;
    text += QStringLiteral(", %1 Hz, ").arg(SampleRate);
    text += Channels == 1   ? QStringLiteral("Mono")
            : Channels == 2 ? QStringLiteral("Stereo")
                            : QStringLiteral("%1 channels").arg(Channels);
    if (BitRate > 0) text += QStringLiteral(", %1 kbps").arg((BitRate + 500) / 1000);
    return text;
}

int FindAudioStream(AVFormatContext* input)
{
    int best = -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* par = input->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO || par->codec_id == AV_CODEC_ID_NONE) continue;
        if (best < 0 || (input->streams[i]->disposition & AV_DISPOSITION_DEFAULT)) best = int(i);
        if (input->streams[i]->disposition & AV_DISPOSITION_DEFAULT) break;
    }
    return best;
}

StreamFacts ReadStreamFacts(AVFormatContext* input, int streamIndex, const QString& path)
{
    StreamFacts facts;
    if (!input || streamIndex < 0 || unsigned(streamIndex) >= input->nb_streams) return facts;
    const AVStream* stream = input->streams[streamIndex];
    const AVCodecParameters* par = stream->codecpar;
    facts.Format = FormatName(par->codec_id);
    facts.SampleRate = par->sample_rate;
    facts.Channels = par->ch_layout.nb_channels;
    facts.BitRate = par->bit_rate > 0 ? par->bit_rate : 0;
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id);
    if (descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS))
        facts.BitsPerSample = par->bits_per_raw_sample > 0
                                  ? par->bits_per_raw_sample
                                  : av_get_exact_bits_per_sample(par->codec_id);

    if (par->codec_id == AV_CODEC_ID_FLAC && par->extradata_size >= 18) {
        const uint8_t* s = par->extradata;
        const int rate = (s[10] << 12) | (s[11] << 4) | (s[12] >> 4);
        const int channels = ((s[12] >> 1) & 7) + 1;
        const int64_t total = (int64_t(s[13] & 15) << 32) | (int64_t(s[14]) << 24) |
                              (int64_t(s[15]) << 16) | (int64_t(s[16]) << 8) | s[17];
        if (facts.SampleRate <= 0) facts.SampleRate = rate;
        if (facts.Channels <= 0) facts.Channels = channels;
        if (total > 0) {
            facts.SampleCount = total;
            facts.SampleCountExact = true;
        }
    }

    if (par->codec_id == AV_CODEC_ID_MP3 && input->iformat &&
        !strcmp(input->iformat->name, "mp3")) {
        if (const auto mp3 = ReadMp3Facts(path)) {
            const int64_t fileSize = input->pb ? avio_size(input->pb) : -1;
            if (facts.SampleRate <= 0) facts.SampleRate = mp3->SampleRate;
            if (facts.Channels <= 0) facts.Channels = mp3->Channels;
            facts.SampleCount = mp3->SampleCount(fileSize > 0 ? fileSize : 0);
            if (facts.BitRate <= 0) {
                if (mp3->IsVbr && mp3->Frames > 0 && mp3->StreamBytes > 0)
                    facts.BitRate = mp3->StreamBytes * 8 * mp3->SampleRate /
                                    (mp3->Frames * mp3->SamplesPerFrame);
                else
                    facts.BitRate = mp3->BitRate;
            }
        }
    }

    if (facts.SampleCount <= 0 && facts.SampleRate > 0) {
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            facts.SampleCount =
                av_rescale_q(stream->duration, stream->time_base, AVRational{1, facts.SampleRate});
        else if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
            facts.SampleCount =
                av_rescale_q(input->duration, AV_TIME_BASE_Q, AVRational{1, facts.SampleRate});
    }
    if (facts.BitRate <= 0 && input->bit_rate > 0) facts.BitRate = input->bit_rate;
    if (facts.BitRate <= 0 && facts.SampleRate > 0 && facts.Channels > 0) {
        const int bits = av_get_bits_per_sample(par->codec_id);
        if (bits > 0) facts.BitRate = int64_t(bits) * facts.SampleRate * facts.Channels;
    }
    if (facts.SampleCount < 0) facts.SampleCount = 0;
    return facts;
}

} // namespace audio::codec
