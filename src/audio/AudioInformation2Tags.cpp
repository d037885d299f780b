// Tag copying of TAudioInformation2, through TagLib.
#include "audio/AudioInformation2.h"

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
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <QFile>
#include <optional>

namespace audio {
namespace {

struct Cover
{
    TagLib::String mimeType;
    TagLib::ByteVector data;
};

std::optional<Cover> CoverOfId3v2(TagLib::ID3v2::Tag* tag)
{
    if (!tag) return std::nullopt;
    std::optional<Cover> any;
    for (auto* frame : tag->frameList("APIC")) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture) continue;
        Cover cover{picture->mimeType(), picture->picture()};
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) return cover;
        if (!any) any = cover;
    }
    return any;
}

std::optional<Cover> CoverOfFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    std::optional<Cover> any;
    for (auto* picture : pictures) {
        Cover cover{picture->mimeType(), picture->data()};
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) return cover;
        if (!any) any = cover;
    }
    return any;
}

std::optional<Cover> ReadCover(TagLib::File* file)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) return CoverOfId3v2(mpeg->ID3v2Tag());
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return CoverOfId3v2(wav->ID3v2Tag());
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        return CoverOfFlacPictures(flac->pictureList());
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return vorbis->tag() ? CoverOfFlacPictures(vorbis->tag()->pictureList()) : std::nullopt;
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        if (!asf->tag()) return std::nullopt;
        for (const auto& attribute : asf->tag()->attribute("WM/Picture")) {
            const TagLib::ASF::Picture picture = attribute.toPicture();
            if (picture.isValid()) return Cover{picture.mimeType(), picture.picture()};
        }
        return std::nullopt;
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        if (!mp4->tag() || !mp4->tag()->contains("covr")) return std::nullopt;
        const auto list = mp4->tag()->item("covr").toCoverArtList();
        if (list.isEmpty()) return std::nullopt;
        const auto& art = list.front();
        return Cover{art.format() == TagLib::MP4::CoverArt::PNG ? "image/png" : "image/jpeg",
                     art.data()};
    }
    return std::nullopt;
}

void AddId3v2Cover(TagLib::ID3v2::Tag* tag, const Cover& cover)
{
    tag->removeFrames("APIC");
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType(cover.mimeType);
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setPicture(cover.data);
    tag->addFrame(frame);
}

TagLib::FLAC::Picture* NewFlacPicture(const Cover& cover)
{
    auto* picture = new TagLib::FLAC::Picture;
    picture->setMimeType(cover.mimeType);
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setData(cover.data);
    return picture;
}

void WriteCover(TagLib::File* file, const Cover& cover)
{
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        AddId3v2Cover(mpeg->ID3v2Tag(true), cover);
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        AddId3v2Cover(wav->ID3v2Tag(), cover);
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        flac->removePictures();
        flac->addPicture(NewFlacPicture(cover));
    } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        vorbis->tag()->removeAllPictures();
        vorbis->tag()->addPicture(NewFlacPicture(cover));
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        TagLib::ASF::Picture picture;
        picture.setMimeType(cover.mimeType);
        picture.setType(TagLib::ASF::Picture::FrontCover);
        picture.setPicture(cover.data);
        asf->tag()->setAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
    }
}

// The tags a file carries. A WAV file's are often only in its RIFF INFO chunk, which TagLib's
// generic view of WAV leaves out.
const TagLib::Tag* ReadableTag(const TagLib::FileRef& ref)
{
    if (ref.isNull()) return nullptr;
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file()))
        if ((!wav->hasID3v2Tag() || wav->ID3v2Tag()->isEmpty()) && wav->hasInfoTag())
            return wav->InfoTag();
    return ref.tag();
}

} // namespace

bool TAudioInformation2::WriteTags(const QString& targetFileName) const
{
    if (fileName_.isEmpty()) return false;
    const QByteArray sourceName = QFile::encodeName(fileName_);
    const QByteArray targetName = QFile::encodeName(targetFileName);
    TagLib::FileRef source(sourceName.constData(), false);
    TagLib::FileRef target(targetName.constData(), false);
    const TagLib::Tag* from = ReadableTag(source);
    if (!from || target.isNull() || !target.tag()) return false;
    TagLib::Tag* to = target.tag();
    to->setTitle(from->title());
    to->setArtist(from->artist());
    to->setAlbum(from->album());
    // A number the source lacks stays absent, rather than becoming a written 0.
    if (from->year()) to->setYear(from->year());
    if (from->track()) to->setTrack(from->track());
    to->setGenre(from->genre());
    to->setComment(from->comment());
    if (const auto cover = ReadCover(source.file())) WriteCover(target.file(), *cover);
    return target.save();
}

TAudioInformation2::Tags TAudioInformation2::ReadTags() const
{
    Tags tags;
    if (fileName_.isEmpty()) return tags;
    const TagLib::FileRef file(QFile::encodeName(fileName_).constData(), false);
    const TagLib::Tag* tag = ReadableTag(file);
    if (!tag) return tags;
    const auto text = [](const TagLib::String& value) {
        return QString::fromStdString(value.to8Bit(true));
    };
    tags.Title = text(tag->title());
    tags.Artist = text(tag->artist());
    tags.Album = text(tag->album());
    tags.Genre = text(tag->genre());
    tags.Comment = text(tag->comment());
    tags.Year = int(tag->year());
    tags.Track = int(tag->track());
    return tags;
}

} // namespace audio
