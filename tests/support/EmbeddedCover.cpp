#include "support/EmbeddedCover.h"

#include <QFile>

#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

namespace testsupport {

namespace {

QByteArray Bytes(const TagLib::ByteVector& data)
{
    return QByteArray(data.data(), int(data.size()));
}

QString Text(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

EmbeddedPicture FromId3v2(TagLib::ID3v2::Tag* tag)
{
    if (!tag) return {};
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture && picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
            return {Bytes(picture->picture()), Text(picture->mimeType())};
    }
    return {};
}

EmbeddedPicture FromFlac(const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    for (const TagLib::FLAC::Picture* picture : pictures)
        if (picture->type() == TagLib::FLAC::Picture::FrontCover)
            return {Bytes(picture->data()), Text(picture->mimeType())};
    return {};
}

bool EndsWith(const QString& path, const char* extension)
{
    return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

} // namespace

EmbeddedPicture EmbeddedFrontCover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (EndsWith(path, ".mp3")) {
        TagLib::MPEG::File file(name.constData());
        return file.isValid() ? FromId3v2(file.ID3v2Tag()) : EmbeddedPicture{};
    }
    if (EndsWith(path, ".wav")) {
        TagLib::RIFF::WAV::File file(name.constData());
        return file.isValid() && file.hasID3v2Tag() ? FromId3v2(file.ID3v2Tag())
                                                    : EmbeddedPicture{};
    }
    if (EndsWith(path, ".flac")) {
        TagLib::FLAC::File file(name.constData());
        return file.isValid() ? FromFlac(file.pictureList()) : EmbeddedPicture{};
    }
    if (EndsWith(path, ".ogg")) {
        TagLib::Ogg::Vorbis::File file(name.constData());
        return file.isValid() && file.tag() ? FromFlac(file.tag()->pictureList())
                                            : EmbeddedPicture{};
    }
    if (EndsWith(path, ".opus")) {
        TagLib::Ogg::Opus::File file(name.constData());
        return file.isValid() && file.tag() ? FromFlac(file.tag()->pictureList())
                                            : EmbeddedPicture{};
    }
    if (EndsWith(path, ".wma")) {
        TagLib::ASF::File file(name.constData());
        if (!file.isValid() || !file.tag() || !file.tag()->contains("WM/Picture")) return {};
        for (const TagLib::ASF::Attribute& attribute : file.tag()->attribute("WM/Picture")) {
            const TagLib::ASF::Picture picture = attribute.toPicture();
            if (picture.isValid() && picture.type() == TagLib::ASF::Picture::FrontCover)
                return {Bytes(picture.picture()), Text(picture.mimeType())};
        }
    }
    return {};
}

QByteArray TestJpeg(int size)
{
    QByteArray data("\xff\xd8\xff\xe0", 4);
    for (int i = 0; data.size() < size - 2; ++i)
        data += char(i * 7 % 251);
    return data + QByteArray("\xff\xd9", 2);
}

} // namespace testsupport
