#include "pavo/PAVOICtrl.h"

#include "pavo/AboutBox.h"
#include "pavo/FFmpegPtr.h"

#include <algorithm>
#include <limits>

namespace pavo {

QString CodecNameFor(int32_t formatId)
{
    switch (formatId) {
    case 1:
        return QStringLiteral("AAC");
    case 2:
        return QStringLiteral("AMR_NB");
    case 3:
        return QStringLiteral("MP3");
    case 4:
        return QStringLiteral("MP2");
    case 5:
        return QStringLiteral("AC3");
    case 11:
        return QStringLiteral("FLAC");
    default:
        return QString();
    }
}

com::HResult CPAVOICtrl::Invoke(com::DispId member, com::InvokeKind kind,
                                const std::vector<com::Variant>& args, com::Variant* result)
{
    using com::InvokeKind;
    if (member == kDispGetInformation || member == com::kDispIdAboutBox) {
        if (kind != InvokeKind::Method) return com::kMemberNotFound;
        if (member == com::kDispIdAboutBox) {
            ShowAboutBox(QStringLiteral("About PAVOI Control"),
                         QStringLiteral("PAVOI Control, Version 1.0"));
            return com::kOk;
        }
        if (args.size() != 1) return com::kBadParamCount;
        const auto name = TextArg(args, 0);
        if (!name) return com::kTypeMismatch;
        SetResult(result, GetInformation(*name));
        return com::kOk;
    }

    int32_t* number = nullptr;
    QString* text = nullptr;
    switch (member) {
    case kDispFormatID:
        number = &formatId_;
        break;
    case kDispFormatString:
        text = &formatString_;
        break;
    case kDispBitrate:
        number = &bitrate_;
        break;
    case kDispSample:
        number = &sample_;
        break;
    case kDispChannels:
        number = &channels_;
        break;
    case kDispCodecName:
        text = &codecName_;
        break;
    case kDispDuration:
        number = &duration_;
        break;
    default:
        return com::kMemberNotFound;
    }
    if (kind == InvokeKind::Method) return com::kMemberNotFound;
    if (kind == InvokeKind::PropertyGet) {
        SetResult(result, number ? com::Variant(*number) : com::Variant(*text));
        return com::kOk;
    }
    if (args.size() != 1) return com::kBadParamCount;
    if (number) {
        const auto value = Int32Arg(args, 0);
        if (!value) return com::kTypeMismatch;
        *number = *value;
    } else {
        const auto value = TextArg(args, 0);
        if (!value) return com::kTypeMismatch;
        *text = *value;
    }
    return com::kOk;
}

bool CPAVOICtrl::GetInformation(const QString& fileName)
{
    QString error;
    const InputPtr input = OpenInput(fileName, false, &error);
    if (!input) return false;
    const AVStream* audio = nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            audio = input->streams[i];
    if (!audio) return false;
    const CodecPtr decoder = OpenDecoder(*audio, &error);
    if (!decoder) return false;
    const auto clamp = [](int64_t value) {
        return int32_t(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
    };
    channels_ = decoder->ch_layout.nb_channels;
    sample_ = decoder->sample_rate;
    bitrate_ = clamp(decoder->bit_rate);
    formatString_ = QString::fromUtf8(decoder->codec->name);
    codecName_ = CodecNameFor(formatId_);
    // A container that does not know its length reports 0.
    duration_ = input->duration == AV_NOPTS_VALUE ? 0 : clamp(input->duration / 1000);
    return true;
}

} // namespace pavo
