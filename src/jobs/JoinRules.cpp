#include "jobs/JoinRules.h"

#include "core/FileNameFit.h"
#include "core/Helpers.h"
#include "jobs/RipRules.h"

#include <QFileInfo>

QString JoinName(const PublishedSettings& s, const QDateTime& at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    // The name parts are settings texts: cleaned as rip names are, so no part climbs out of the
    // output folder.
    QString name = RipNameText(s.JoinPreName, QString()) + QLatin1Char(' ');
    if (s.JoinUseDate)
        name += ZeroPad(date.year(), 4) + QLatin1Char('-') + ZeroPad(date.month(), 2) +
                QLatin1Char('-') + ZeroPad(date.day(), 2) + QLatin1Char(' ');
    name += ZeroPad(time.hour(), 2) + QLatin1Char('-') + ZeroPad(time.minute(), 2) +
            QLatin1Char('-') + ZeroPad(time.second(), 2) + QLatin1Char(' ') +
            RipNameText(s.JoinPosName, QString());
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
