// ReplayGain tags through TagLib, and the gain stage they drive.
#include "audio/ReplayGain.h"

#include "audio/LoudnessMeter.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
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

// An MP3's ID3v2 tag keeps its version and its ID3v1 and APE tags stay; nothing is copied
// between them.
bool SaveMpeg(TagLib::MPEG::File* mpeg)
{
    int tags = TagLib::MPEG::File::ID3v2;
    if (mpeg->hasID3v1Tag()) tags |= TagLib::MPEG::File::ID3v1;
    if (mpeg->hasAPETag()) tags |= TagLib::MPEG::File::APE;
    const bool wasV3 = mpeg->hasID3v2Tag() && mpeg->ID3v2Tag()->header()->majorVersion() == 3;
    return mpeg->save(tags, TagLib::File::StripNone, wasV3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4,
                      TagLib::File::DoNotDuplicate);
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
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid()) {
        *error = QStringLiteral("cannot read the tags of %1").arg(path);
        return false;
    }
    bool saved = false;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        WriteId3v2(mpeg->ID3v2Tag(true), info);
        saved = SaveMpeg(mpeg);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        WriteXiph(flac->xiphComment(true), info);
        saved = flac->save();
    } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        WriteXiph(vorbis->tag(), info);
        saved = vorbis->save();
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        WriteMp4(mp4->tag(), info);
        saved = mp4->save();
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        WriteAsf(asf->tag(), info);
        saved = asf->save();
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        WriteId3v2(wav->ID3v2Tag(), info);
        saved = wav->save();
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        WriteId3v2(aiff->tag(), info);
        saved = aiff->save();
    } else {
        *error = QStringLiteral("%1 is of a format that holds no ReplayGain tags").arg(path);
        return false;
    }
    if (!saved) *error = QStringLiteral("cannot save the tags of %1").arg(path);
    return saved;
}

ReplayGainInfo ReadReplayGainTags(const QString& path)
{
    ReplayGainInfo info;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid()) return info;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        ReadId3v2(mpeg->hasID3v2Tag() ? mpeg->ID3v2Tag() : nullptr, info);
    else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        ReadXiph(flac->hasXiphComment() ? flac->xiphComment() : nullptr, info);
    else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        ReadXiph(vorbis->tag(), info);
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
