#include "audio/cd/SheetText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace audio::cd {

QByteArray ReadSheetBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) throw SheetFault{0, QStringLiteral("no such file")};
    // Checked before opening, so that a FIFO or a device is never opened and waited on.
    if (!info.isFile()) throw SheetFault{0, QStringLiteral("is not a regular file")};
    if (info.size() > kMaxSheetBytes)
        throw SheetFault{0,
                         QStringLiteral("is larger than 1 MB, too large for a cue or toc sheet")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw SheetFault{0, file.errorString()};
    const QByteArray bytes = file.read(kMaxSheetBytes + 1);
    if (bytes.size() > kMaxSheetBytes)
        throw SheetFault{0,
                         QStringLiteral("is larger than 1 MB, too large for a cue or toc sheet")};
    return bytes;
}

QString SheetTextField(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

int ParseCount(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 9) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int ParseMsf(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3 || parts[0].size() > 4 || parts[1].size() > 2 || parts[2].size() > 2)
        return -1;
    const int minutes = ParseCount(parts[0]);
    const int seconds = ParseCount(parts[1]);
    const int frames = ParseCount(parts[2]);
    if (minutes < 0 || seconds < 0 || seconds >= 60 || frames < 0 || frames >= 75) return -1;
    return (minutes * 60 + seconds) * 75 + frames;
}

QString MsfText(int sectors)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sectors / 75 / 60, 2, 10, QLatin1Char('0'))
        .arg(sectors / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(sectors % 75, 2, 10, QLatin1Char('0'));
}

} // namespace audio::cd
