#include "jobs/ConversionRules.h"

#include "core/FileNameFit.h"
#include "core/Helpers.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList& ControlFormatTable()
{
    static const QStringList table = {"3g2", "3gp",  "aac", "mp3",  "mp2", "ac3", "m4a",
                                      "wav", "aiff", "au",  "flac", "ogg", "wma"};
    return table;
}

} // namespace

int ControlFormatNumber(const QString& format)
{
    const QString wanted = format.trimmed().toUpper();
    const QStringList& table = ControlFormatTable();
    for (int i = 0; i < table.size(); ++i)
        if (table[i].trimmed().toUpper() == wanted) return i + 1;
    return 0;
}

QString ConversionTargetName(const QString& source, const QString& format,
                             const PublishedSettings& settings, const TakenName& taken)
{
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    FileNameParts parts;
    parts.Folder = settings.ConvertSaveToAppointed ? AsFolder(settings.ConvertOutputPath)
                                                   : source.left(slash + 1);
    parts.Stem = WithoutExtension(source.mid(slash + 1));
    parts.Extension = QLatin1Char('.') + format.toLower();
    return FreeFileName(parts, [&](const QString& path) {
        return (settings.ConvertAddNew && QFileInfo::exists(path)) || (taken && taken(path));
    });
}

QString FileKey(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath()) return true;
    return first.exists() && second.exists() &&
           first.canonicalFilePath() == second.canonicalFilePath();
}

QString ConversionWritePath(const QString& target)
{
    const QString suffix = QFileInfo(target).suffix();
    const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const QString first = TempFileName(target);
    const QString mark = QStringLiteral("_Tmp");
    const QString stem = first.left(first.size() - mark.size() - extension.size());
    // The scratch name of a name that just fits is longer than the file system takes.
    const auto fitted = [&](const QString& number) {
        const QString tail = mark + number + extension;
        return FitLastLevel(stem, tail) + tail;
    };
    QString candidate = fitted({});
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = fitted(QString::number(n));
    return candidate;
}

bool SetUpWriter(const QString& format, const PublishedSettings& settings,
                 audio::TAudioFile2& writer)
{
    const OutputFormat* entry = FindOutputFormat(format);
    if (!entry || !entry->SetUpWriter) return false;
    entry->SetUpWriter(settings, writer);
    return true;
}

std::optional<ControlParameters> ControlParametersFor(const QString& format,
                                                      const PublishedSettings& settings)
{
    const OutputFormat* entry = FindOutputFormat(format);
    if (!entry || !entry->ControlValues) return std::nullopt;
    const EncoderFormat& values = settings.*(entry->ControlValues);
    return ControlParameters{ControlFormatNumber(format), entry->Extension(), values.BitRate,
                             values.SampleRate, values.Channels};
}
