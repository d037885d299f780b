#pragma once
// An independent reader of a file's tags: FFmpeg's own view of the container's and the first
// audio stream's metadata, and of an attached picture.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

struct FFmpegTags
{
    bool opened = false;
    QMap<QString, QString> fields; // keys in lower case, as FFmpeg names them ("album_artist")
    QByteArray picture;            // the first attached picture's bytes

    QString Field(const QString& key) const { return fields.value(key.toLower()); }
};

FFmpegTags ReadTagsWithFFmpeg(const QString& path);

} // namespace testsupport
