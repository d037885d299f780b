#include "support/FFmpegTags.h"

#include "audio/codec/FFmpegPtr.h"

#include <QFile>

namespace testsupport {
namespace {

void Take(const AVDictionary* dictionary, QMap<QString, QString>& fields)
{
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        fields.insert(QString::fromUtf8(entry->key).toLower(), QString::fromUtf8(entry->value));
}

} // namespace

FFmpegTags ReadTagsWithFFmpeg(const QString& path)
{
    FFmpegTags tags;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return tags;
    const audio::codec::InputFormatPtr input(opened);
    avformat_find_stream_info(input.get(), nullptr);
    tags.opened = true;
    Take(input->metadata, tags.fields);
    bool audioSeen = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !audioSeen) {
            // Ogg keeps its comments on the stream.
            Take(stream->metadata, tags.fields);
            audioSeen = true;
        }
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) && tags.picture.isEmpty())
            tags.picture = QByteArray(reinterpret_cast<const char*>(stream->attached_pic.data),
                                      stream->attached_pic.size);
    }
    return tags;
}

QByteArray TinyPng()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
        "\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63"
        "\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5\x2a\x18\x5d\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
        "\x42\x60\x82";
    return QByteArray(bytes, sizeof bytes - 1);
}

} // namespace testsupport
