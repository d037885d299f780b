#include "ArgumentRules.h"

#include "core/SourceFormats.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Longer numbers are not times anyone means; they would only overflow.
constexpr int kMostDigits = 12;

} // namespace

std::optional<qint64> ParseTime(const QString& text)
{
    static const QRegularExpression milliseconds(QStringLiteral("^\\d{1,%1}$").arg(kMostDigits));
    static const QRegularExpression clock(
        QStringLiteral("^(\\d{1,%1}):([0-5]\\d)(?:\\.(\\d{1,3}))?$").arg(kMostDigits - 3));
    const QString trimmed = text.trimmed();
    if (milliseconds.match(trimmed).hasMatch()) return trimmed.toLongLong();
    const QRegularExpressionMatch match = clock.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    const qint64 minutes = match.captured(1).toLongLong();
    const qint64 seconds = match.captured(2).toLongLong();
    const qint64 fraction = match.captured(3).leftJustified(3, QLatin1Char('0')).toLongLong();
    return (minutes * 60 + seconds) * 1000 + fraction;
}

std::optional<QStringList> ExpandSources(const QStringList& arguments, bool recursive,
                                         QString* error)
{
    QStringList files;
    for (const QString& argument : arguments) {
        if (!QFileInfo(argument).isDir()) {
            files << argument;
            continue;
        }
        if (!recursive) {
            *error = QStringLiteral("%1: is a folder (give -r to take the audio files in it)")
                         .arg(argument);
            return std::nullopt;
        }
        QStringList found;
        QDirIterator it(argument, SourceNameFilters(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        files << found;
    }
    return files;
}
