// The one tag reader and writer, through TagLib.
#include "audio/TrackTags.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <QFile>
#include <optional>

namespace audio {
namespace {

constexpr const char* kMp4Freeform = "----:com.apple.iTunes:";

// The text fields: TagLib's property name, and the RIFF INFO field of a WAV where one exists.
struct TextField
{
    const char* key;
    const char* infoId;
    QString TrackTags::*member;
};

const TextField kTextFields[] = {
    {"TITLE", "INAM", &TrackTags::Title},     {"ARTIST", "IART", &TrackTags::Artist},
    {"ALBUM", "IPRD", &TrackTags::Album},     {"ALBUMARTIST", nullptr, &TrackTags::AlbumArtist},
    {"GENRE", "IGNR", &TrackTags::Genre},     {"COMPOSER", "IMUS", &TrackTags::Composer},
    {"COMMENT", "ICMT", &TrackTags::Comment}, {"DATE", "ICRD", &TrackTags::Date},
    {"ISRC", "ISRC", &TrackTags::Isrc},
};

QString NumberText(int number, int total)
{
    return total > 0 ? QStringLiteral("%1/%2").arg(number).arg(total) : QString::number(number);
}

TagLib::String Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

QString FromTag(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::ByteVector Bytes(const QByteArray& data)
{
    return TagLib::ByteVector(data.constData(), unsigned(data.size()));
}

QByteArray FromBytes(const TagLib::ByteVector& data)
{
    return QByteArray(data.data(), int(data.size()));
}

// Vorbis comments keep a total in a field of its own; ID3v2, MP4 and ASF as "7/12".
bool KeepsTotalsApart(const TagLib::File* file)
{
    return dynamic_cast<const TagLib::FLAC::File*>(file) ||
           dynamic_cast<const TagLib::Ogg::Vorbis::File*>(file) ||
           dynamic_cast<const TagLib::Ogg::Opus::File*>(file);
}

TagLib::PropertyMap PropertiesOf(const TrackTags& tags, bool totalsApart)
{
    TagLib::PropertyMap map;
    const auto put = [&map](const char* key, const QString& value) {
        if (!value.trimmed().isEmpty()) map.replace(key, TagLib::StringList(Text(value.trimmed())));
    };
    const auto putNumber = [&](const char* key, const char* totalKey, int number, int total) {
        if (number <= 0) return;
        put(key, totalsApart ? QString::number(number) : NumberText(number, total));
        if (totalsApart && total > 0) put(totalKey, QString::number(total));
    };
    for (const TextField& field : kTextFields)
        put(field.key, tags.*field.member);
    putNumber("TRACKNUMBER", "TRACKTOTAL", tags.Track, tags.TrackTotal);
    putNumber("DISCNUMBER", "DISCTOTAL", tags.Disc, tags.DiscTotal);
    for (auto it = tags.Extra.cbegin(); it != tags.Extra.cend(); ++it)
        put(it.key().toUpper().toLatin1().constData(), it.value());
    return map;
}

// Names the MP4 and ASF property maps do not know, as their free-form fields.
void PutFreeform(TagLib::File* file, const TagLib::PropertyMap& left)
{
    for (const auto& [key, values] : left) {
        if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file))
            mp4->tag()->setItem(TagLib::String(kMp4Freeform) + key, TagLib::MP4::Item(values));
        else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file))
            asf->tag()->setAttribute(key, TagLib::ASF::Attribute(values.toString()));
    }
}

// WAV readers that know no ID3 chunk read RIFF INFO.
void PutInfo(TagLib::RIFF::Info::Tag* info, const TrackTags& tags)
{
    const auto put = [info](const char* id, const QString& value) {
        if (!value.trimmed().isEmpty()) info->setFieldText(id, Text(value.trimmed()));
    };
    for (const TextField& field : kTextFields)
        if (field.infoId) put(field.infoId, tags.*field.member);
    if (tags.Track > 0) put("IPRT", NumberText(tags.Track, tags.TrackTotal));
}

std::optional<TagPicture> CoverOfId3v2(const TagLib::ID3v2::Tag* tag)
{
    if (!tag) return std::nullopt;
    std::optional<TagPicture> any;
    for (auto* frame : tag->frameList("APIC")) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture) continue;
        TagPicture cover{FromBytes(picture->picture()), FromTag(picture->mimeType())};
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) return cover;
        if (!any) any = cover;
    }
    return any;
}

std::optional<TagPicture> CoverOfFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    std::optional<TagPicture> any;
    for (auto* picture : pictures) {
        TagPicture cover{FromBytes(picture->data()), FromTag(picture->mimeType())};
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) return cover;
        if (!any) any = cover;
    }
    return any;
}

std::optional<TagPicture> CoverOfMp4(const TagLib::MP4::Tag* tag)
{
    if (!tag || !tag->contains("covr")) return std::nullopt;
    const auto list = tag->item("covr").toCoverArtList();
    if (list.isEmpty()) return std::nullopt;
    const auto& art = list.front();
    return TagPicture{FromBytes(art.data()), art.format() == TagLib::MP4::CoverArt::PNG
                                                 ? QStringLiteral("image/png")
                                                 : QStringLiteral("image/jpeg")};
}

std::optional<TagPicture> CoverOfAsf(const TagLib::ASF::Tag* tag)
{
    if (!tag || !tag->contains("WM/Picture")) return std::nullopt;
    for (const auto& attribute : tag->attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        if (picture.isValid())
            return TagPicture{FromBytes(picture.picture()), FromTag(picture.mimeType())};
    }
    return std::nullopt;
}

std::optional<TagPicture> ReadCover(TagLib::File* file)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        return mpeg->hasID3v2Tag() ? CoverOfId3v2(mpeg->ID3v2Tag()) : std::nullopt;
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return wav->hasID3v2Tag() ? CoverOfId3v2(wav->ID3v2Tag()) : std::nullopt;
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
        return aiff->hasID3v2Tag() ? CoverOfId3v2(aiff->tag()) : std::nullopt;
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        return CoverOfFlacPictures(flac->pictureList());
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return vorbis->tag() ? CoverOfFlacPictures(vorbis->tag()->pictureList()) : std::nullopt;
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        return opus->tag() ? CoverOfFlacPictures(opus->tag()->pictureList()) : std::nullopt;
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) return CoverOfAsf(asf->tag());
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) return CoverOfMp4(mp4->tag());
    return std::nullopt;
}

void PutId3v2Cover(TagLib::ID3v2::Tag* tag, const TagPicture& cover)
{
    tag->removeFrames("APIC");
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType(Text(cover.MimeType));
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setPicture(Bytes(cover.Data));
    tag->addFrame(frame);
}

TagLib::FLAC::Picture* NewFlacPicture(const TagPicture& cover)
{
    auto* picture = new TagLib::FLAC::Picture;
    picture->setMimeType(Text(cover.MimeType));
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setData(Bytes(cover.Data));
    return picture;
}

void PutXiphCover(TagLib::Ogg::XiphComment* comment, const TagPicture& cover)
{
    comment->removeAllPictures();
    comment->addPicture(NewFlacPicture(cover));
}

void PutCover(TagLib::File* file, const TagPicture& cover)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        PutId3v2Cover(mpeg->ID3v2Tag(true), cover);
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        PutId3v2Cover(wav->ID3v2Tag(), cover);
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        PutId3v2Cover(aiff->tag(), cover);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        flac->removePictures();
        flac->addPicture(NewFlacPicture(cover));
    } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        PutXiphCover(vorbis->tag(), cover);
    } else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        PutXiphCover(opus->tag(), cover);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        TagLib::ASF::Picture picture;
        picture.setMimeType(Text(cover.MimeType));
        picture.setType(TagLib::ASF::Picture::FrontCover);
        picture.setPicture(Bytes(cover.Data));
        asf->tag()->setAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        const auto format = cover.MimeType == QLatin1String("image/png")
                                ? TagLib::MP4::CoverArt::PNG
                                : TagLib::MP4::CoverArt::JPEG;
        TagLib::MP4::CoverArtList list;
        list.append(TagLib::MP4::CoverArt(format, Bytes(cover.Data)));
        mp4->tag()->setItem("covr", TagLib::MP4::Item(list));
    }
}

// An MP3's ID3v2 tag keeps its version and an APE tag stays; ID3v1 is written only when asked
// and otherwise left as it was.
bool SaveMpeg(TagLib::MPEG::File* mpeg, bool id3v1)
{
    int tags = TagLib::MPEG::File::ID3v2;
    if (id3v1) tags |= TagLib::MPEG::File::ID3v1;
    if (mpeg->hasAPETag()) tags |= TagLib::MPEG::File::APE;
    const bool wasV3 = mpeg->hasID3v2Tag() && mpeg->ID3v2Tag()->header()->majorVersion() == 3;
    return mpeg->save(tags, TagLib::File::StripNone, wasV3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4,
                      id3v1 ? TagLib::File::Duplicate : TagLib::File::DoNotDuplicate);
}

bool Save(TagLib::File* file, bool id3v1)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) return SaveMpeg(mpeg, id3v1);
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return wav->save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone,
                         TagLib::ID3v2::v4);
    return file->save();
}

// "7/12" or "7" with the total in a field of its own ("TRACKTOTAL" or "TOTALTRACKS").
void TakeNumber(const TagLib::PropertyMap& map, const char* key, const char* totalKey,
                const char* otherTotalKey, int& number, int& total)
{
    const auto first = [&map](const char* name) {
        const auto it = map.find(name);
        return it == map.end() || it->second.isEmpty() ? QString() : FromTag(it->second.front());
    };
    const QStringList parts = first(key).split(QLatin1Char('/'));
    number = parts.value(0).trimmed().toInt();
    total = parts.size() > 1 ? parts.at(1).trimmed().toInt() : 0;
    if (total <= 0) total = first(totalKey).toInt();
    if (total <= 0) total = first(otherTotalKey).toInt();
}

} // namespace

bool TrackTags::IsEmpty() const
{
    return Title.isEmpty() && Artist.isEmpty() && Album.isEmpty() && AlbumArtist.isEmpty() &&
           Genre.isEmpty() && Composer.isEmpty() && Comment.isEmpty() && Date.isEmpty() &&
           Track <= 0 && Disc <= 0 && Isrc.isEmpty() && Gain.IsEmpty() && Extra.isEmpty() &&
           Cover.IsEmpty();
}

TrackTags ReadTrackTags(const QString& path)
{
    TrackTags tags;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid()) return tags;
    TagLib::PropertyMap map = file->properties();
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        if ((!wav->hasID3v2Tag() || wav->ID3v2Tag()->isEmpty()) && wav->hasInfoTag())
            map = wav->InfoTag()->properties();
    const auto first = [&map](const char* key) {
        const auto it = map.find(key);
        return it == map.end() || it->second.isEmpty() ? QString() : FromTag(it->second.front());
    };
    for (const TextField& field : kTextFields)
        tags.*field.member = first(field.key);
    TakeNumber(map, "TRACKNUMBER", "TRACKTOTAL", "TOTALTRACKS", tags.Track, tags.TrackTotal);
    TakeNumber(map, "DISCNUMBER", "DISCTOTAL", "TOTALDISCS", tags.Disc, tags.DiscTotal);
    for (const auto& [key, values] : map)
        if (key.startsWith("MUSICBRAINZ_") && !values.isEmpty())
            tags.Extra.insert(FromTag(key), FromTag(values.front()));
    if (const auto cover = ReadCover(file)) tags.Cover = *cover;
    tags.Gain = ReadReplayGainTags(file);
    return tags;
}

bool WriteTrackTags(const QString& path, const TrackTags& tags, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData(), false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid()) {
        *error = QFile::exists(path)
                     ? QStringLiteral("%1 is of a format that holds no tags").arg(path)
                     : QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    const TagLib::PropertyMap wanted = PropertiesOf(tags, KeepsTotalsApart(file));
    if (!wanted.isEmpty()) {
        TagLib::PropertyMap merged = file->properties();
        for (const auto& [key, values] : wanted)
            merged.replace(key, values);
        PutFreeform(file, file->setProperties(merged));
    }
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) PutInfo(wav->InfoTag(), tags);
    if (!tags.Gain.IsEmpty() && !PutReplayGainTags(file, tags.Gain)) {
        *error = QStringLiteral("%1 is of a format that holds no ReplayGain tags").arg(path);
        return false;
    }
    if (!tags.Cover.IsEmpty()) PutCover(file, tags.Cover);
    if (!Save(file, tags.Id3v1)) {
        *error = QStringLiteral("cannot save the tags of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace audio
