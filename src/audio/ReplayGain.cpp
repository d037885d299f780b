// ReplayGain tags in each format's form, for the tag writer, and the gain stage they drive.
#include "audio/ReplayGain.h"

#include "audio/LoudnessMeter.h"
#include "audio/TrackTags.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace audio {
namespace {

enum class Field
{
    TrackGain,
    TrackPeak,
    AlbumGain,
    AlbumPeak
};

struct FieldName
{
    Field field;
    const char* upper; // Vorbis comments, ID3v2 TXXX descriptions
    const char* lower; // MP4 freeform atoms, ASF attributes
};

constexpr std::array<FieldName, 4> kFields{{
    {Field::TrackGain, "REPLAYGAIN_TRACK_GAIN", "replaygain_track_gain"},
    {Field::TrackPeak, "REPLAYGAIN_TRACK_PEAK", "replaygain_track_peak"},
    {Field::AlbumGain, "REPLAYGAIN_ALBUM_GAIN", "replaygain_album_gain"},
    {Field::AlbumPeak, "REPLAYGAIN_ALBUM_PEAK", "replaygain_album_peak"},
}};

constexpr const char* kMp4Prefix = "----:com.apple.iTunes:";

std::optional<double>& Slot(ReplayGainInfo& info, Field field)
{
    switch (field) {
    case Field::TrackGain:
        return info.TrackGainDb;
    case Field::TrackPeak:
        return info.TrackPeak;
    case Field::AlbumGain:
        return info.AlbumGainDb;
    case Field::AlbumPeak:
        break;
    }
    return info.AlbumPeak;
}

bool IsGain(Field field)
{
    return field == Field::TrackGain || field == Field::AlbumGain;
}

TagLib::String Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString FromTag(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

// The text of one set field, or nullopt.
std::optional<QString> ValueText(const ReplayGainInfo& info, Field field)
{
    ReplayGainInfo copy = info;
    const std::optional<double> value = Slot(copy, field);
    if (!value) return std::nullopt;
    return IsGain(field) ? FormatReplayGain(*value) : FormatReplayPeak(*value);
}

void Take(ReplayGainInfo& info, Field field, const QString& text)
{
    Slot(info, field) = IsGain(field) ? ParseReplayGain(text) : ParseReplayPeak(text);
}

void WriteId3v2(TagLib::ID3v2::Tag* tag, const ReplayGainInfo& info)
{
    for (const FieldName& name : kFields) {
        const std::optional<QString> value = ValueText(info, name.field);
        if (!value) continue;
        // Other writers use other cases for the description; one frame per field stays.
        const TagLib::ID3v2::FrameList frames = tag->frameList("TXXX");
        for (auto* frame : frames) {
            auto* user = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame);
            if (user && user->description().upper() == name.upper) tag->removeFrame(frame);
        }
        tag->addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
            name.upper, TagLib::StringList(Text(*value)), TagLib::String::UTF8));
    }
}

void ReadId3v2(const TagLib::ID3v2::Tag* tag, ReplayGainInfo& info)
{
    if (!tag) return;
    for (auto* frame : tag->frameList("TXXX")) {
        auto* user = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame);
        if (!user || user->fieldList().size() < 2) continue;
        for (const FieldName& name : kFields)
            if (user->description().upper() == name.upper)
                Take(info, name.field, FromTag(user->fieldList()[1]));
    }
}

void WriteXiph(TagLib::Ogg::XiphComment* comment, const ReplayGainInfo& info)
{
    for (const FieldName& name : kFields)
        if (const std::optional<QString> value = ValueText(info, name.field))
            comment->addField(name.upper, Text(*value), true);
}

void ReadXiph(const TagLib::Ogg::XiphComment* comment, ReplayGainInfo& info)
{
    if (!comment) return;
    const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
    for (const FieldName& name : kFields) {
        const auto it = fields.find(name.upper);
        if (it != fields.end() && !it->second.isEmpty())
            Take(info, name.field, FromTag(it->second.front()));
    }
}

void WriteMp4(TagLib::MP4::Tag* tag, const ReplayGainInfo& info)
{
    for (const FieldName& name : kFields)
        if (const std::optional<QString> value = ValueText(info, name.field))
            tag->setItem(TagLib::String(kMp4Prefix) + name.lower,
                         TagLib::MP4::Item(TagLib::StringList(Text(*value))));
}

void ReadMp4(const TagLib::MP4::Tag* tag, ReplayGainInfo& info)
{
    if (!tag) return;
    for (const FieldName& name : kFields) {
        // Freeform names are matched without case, as players do.
        for (const auto& [key, item] : tag->itemMap()) {
            if (key.upper() != (TagLib::String(kMp4Prefix) + name.lower).upper()) continue;
            const TagLib::StringList values = item.toStringList();
            if (!values.isEmpty()) Take(info, name.field, FromTag(values.front()));
        }
    }
}

void WriteAsf(TagLib::ASF::Tag* tag, const ReplayGainInfo& info)
{
    for (const FieldName& name : kFields)
        if (const std::optional<QString> value = ValueText(info, name.field))
            tag->setAttribute(name.lower, TagLib::ASF::Attribute(Text(*value)));
}

void ReadAsf(const TagLib::ASF::Tag* tag, ReplayGainInfo& info)
{
    if (!tag) return;
    for (const FieldName& name : kFields) {
        for (const auto& [key, attributes] : tag->attributeListMap()) {
            if (key.upper() != name.upper || attributes.isEmpty()) continue;
            Take(info, name.field, FromTag(attributes.front().toString()));
        }
    }
}

// Opus keeps gains as R128_*_GAIN: Q7.8 steps of 1/256 dB towards -23 LUFS, where ReplayGain
// aims at -18 LUFS; Opus players ignore REPLAYGAIN_* tags and no peak is kept.
constexpr double kR128Offset = 5.0;
constexpr std::array<std::pair<Field, const char*>, 2> kR128Fields{{
    {Field::TrackGain, "R128_TRACK_GAIN"},
    {Field::AlbumGain, "R128_ALBUM_GAIN"},
}};

void WriteR128(TagLib::Ogg::XiphComment* comment, const ReplayGainInfo& info)
{
    ReplayGainInfo copy = info;
    for (const auto& [field, name] : kR128Fields)
        if (const std::optional<double> gain = Slot(copy, field)) {
            const long steps =
                std::lround(std::clamp((*gain - kR128Offset) * 256.0, -32768.0, 32767.0));
            comment->addField(name, TagLib::String::number(int(steps)), true);
        }
}

void ReadR128(const TagLib::Ogg::XiphComment* comment, ReplayGainInfo& info)
{
    if (!comment) return;
    const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
    for (const auto& [field, name] : kR128Fields) {
        const auto it = fields.find(name);
        if (it == fields.end() || it->second.isEmpty()) continue;
        bool ok = false;
        const int steps = FromTag(it->second.front()).trimmed().toInt(&ok);
        if (ok) Slot(info, field) = steps / 256.0 + kR128Offset;
    }
}

} // namespace

QString FormatReplayGain(double gainDb)
{
    return QStringLiteral("%1 dB").arg(QString::number(gainDb, 'f', 2));
}

QString FormatReplayPeak(double peak)
{
    return QString::number(peak, 'f', 6);
}

std::optional<double> ParseReplayGain(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([+-]?\d+(?:\.\d*)?|[+-]?\.\d+)\s*(?:dB)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toDouble();
}

std::optional<double> ParseReplayPeak(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

bool WriteReplayGainTags(const QString& path, const ReplayGainInfo& info, QString* error)
{
    TrackTags tags;
    tags.Gain = info;
    return WriteTrackTags(path, tags, error);
}

bool PutReplayGainTags(TagLib::File* file, const ReplayGainInfo& info)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        WriteId3v2(mpeg->ID3v2Tag(true), info);
    else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        WriteXiph(flac->xiphComment(true), info);
    else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        WriteXiph(vorbis->tag(), info);
    else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        WriteR128(opus->tag(), info);
    else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file))
        WriteMp4(mp4->tag(), info);
    else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file))
        WriteAsf(asf->tag(), info);
    else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        WriteId3v2(wav->ID3v2Tag(), info);
    else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
        WriteId3v2(aiff->tag(), info);
    else
        return false;
    return true;
}

ReplayGainInfo ReadReplayGainTags(TagLib::File* file)
{
    ReplayGainInfo info;
    if (!file || !file->isValid()) return info;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        ReadId3v2(mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag() : nullptr, info);
    else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        ReadXiph(flac->hasXiphComment() ? flac->xiphComment() : nullptr, info);
    else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        ReadXiph(vorbis->tag(), info);
    else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        ReadR128(opus->tag(), info);
    else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file))
        ReadMp4(mp4->tag(), info);
    else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file))
        ReadAsf(asf->tag(), info);
    else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        ReadId3v2(wav->hasID3v2Tag() ? wav->ID3v2Tag() : nullptr, info);
    else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
        ReadId3v2(aiff->hasID3v2Tag() ? aiff->tag() : nullptr, info);
    return info;
}

ReplayGainInfo ReadReplayGainTags(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), false);
    return ReadReplayGainTags(ref.file());
}

float PlaybackGainFactor(const ReplayGainInfo& info, bool album)
{
    const std::optional<double> gain =
        album && info.AlbumGainDb ? info.AlbumGainDb : info.TrackGainDb;
    return gain ? float(DbToLinear(*gain)) : 1.0f;
}

SampleArray ApplyGain(const SampleArray& samples, float factor)
{
    if (factor == 1.0f || samples.IsEmpty()) return samples;
    std::vector<float> scaled(samples.Data(), samples.Data() + samples.SampleCount());
    for (float& sample : scaled)
        sample = std::clamp(sample * factor, -1.0f, 1.0f);
    return SampleArray(std::move(scaled), samples.Channels());
}

} // namespace audio
