#include "jobs/JoinRules.h"

#include "core/FileNameFit.h"
#include "core/Helpers.h"

#include <QFileInfo>

QString JoinName(const PublishedSettings& s, const QDateTime& at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    QString name = s.JoinPreName.trimmed() + QLatin1Char(' ');
    if (s.JoinUseDate)
        name += ZeroPad(date.year(), 4) + QLatin1Char('-') + ZeroPad(date.month(), 2) +
                QLatin1Char('-') + ZeroPad(date.day(), 2) + QLatin1Char(' ');
    name += ZeroPad(time.hour(), 2) + QLatin1Char('-') + ZeroPad(time.minute(), 2) +
            QLatin1Char('-') + ZeroPad(time.second(), 2) + QLatin1Char(' ') +
            s.JoinPosName.trimmed();
    return name.trimmed();
}

QString JoinTargetName(const PublishedSettings& settings, const QString& format,
                       const QDateTime& at)
{
    const FileNameParts parts{AsFolder(settings.JoinOutputPath),
                              JoinName(settings, at),
                              {},
                              QLatin1Char('.') + format.toLower()};
    return FreeFileName(
        parts, [&](const QString& path) { return settings.JoinAddNew && QFileInfo::exists(path); });
}

QString MergingText(int percent)
{
    return QStringLiteral("Merging: ") + QString::number(percent) + QStringLiteral(" % done");
}
