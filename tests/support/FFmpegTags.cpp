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

} // namespace testsupport
