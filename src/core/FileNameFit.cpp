#include "core/FileNameFit.h"

#include <QStringList>

int Utf8Bytes(const QString& text)
{
    return int(text.toUtf8().size());
}

QString FitFileName(const QString& stem, const QString& tail)
{
    int room = kMaxNameBytes - Utf8Bytes(tail);
    if (room <= 0) return tail;
    qsizetype end = 0;
    while (end < stem.size()) {
        // A surrogate pair is one character of four UTF-8 bytes and is never split.
        const bool pair =
            stem[end].isHighSurrogate() && end + 1 < stem.size() && stem[end + 1].isLowSurrogate();
        const int bytes = pair ? 4 : Utf8Bytes(stem.mid(end, 1));
        if (bytes > room) break;
        room -= bytes;
        end += pair ? 2 : 1;
    }
    return stem.left(end) + tail;
}

QString FitPathLevels(const QString& relative)
{
    QStringList levels = relative.split(QLatin1Char('/'));
    for (QString& level : levels)
        level = FitFileName(level, {});
    return levels.join(QLatin1Char('/'));
}

QString FitLastLevel(const QString& path, const QString& tail)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    const QString fitted = FitFileName(path.mid(slash + 1), tail);
    return folder + fitted.left(fitted.size() - tail.size());
}

QString FreeFileName(const FileNameParts& parts, const std::function<bool(const QString&)>& taken)
{
    QString suffix = parts.Suffix;
    for (;;) {
        const QString candidate = parts.Folder + FitFileName(parts.Stem, suffix + parts.Extension);
        if (!taken || !taken(candidate)) return candidate;
        suffix += QStringLiteral(" New");
    }
}
