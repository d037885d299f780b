#include "jobs/RunRules.h"

#include "jobs/ConversionRules.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

int64_t RoundHalfEven(int64_t numerator, int64_t denominator)
{
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    const int64_t twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
    return quotient;
}

int OverallPercent(int currentJob, int jobCount, int percent)
{
    if (jobCount <= 0) return 0;
    return int(RoundHalfEven(int64_t(currentJob) * 100 + percent, jobCount));
}

int ControlPercent(double current, double total)
{
    if (!(total > 0)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(current * 100.0 / total));
}

QString ConvertingText(int percent)
{
    return QStringLiteral("Converting: ") + QString::number(percent) + QStringLiteral(" % done");
}

int32_t ControlPriorityFor(platform::ThreadPriority priority)
{
    using platform::ThreadPriority;
    switch (priority) {
    case ThreadPriority::AboveNormal:
        return 4;
    case ThreadPriority::BelowNormal:
        return 2;
    case ThreadPriority::Idle:
        return 1;
    default:
        return 3;
    }
}

bool MayDeleteSource(const QString& source, const QString& target)
{
    const QFileInfo written(target);
    return written.isFile() && written.size() > 0 && !IsSameFile(source, target);
}

QString FinishedMessage(int failedCount, int jobCount)
{
    if (failedCount <= 0) return QStringLiteral("Convert finished");
    return QStringLiteral("Convert finished, %1 of %2 %3 could not be converted")
        .arg(failedCount)
        .arg(jobCount)
        .arg(jobCount == 1 ? QStringLiteral("file") : QStringLiteral("files"));
}

WrittenPlace WrittenPlaceOf(const QStringList& written)
{
    if (written.isEmpty()) return {QStringLiteral("No file was written."), {}};
    const QString first = QFileInfo(written.first()).absolutePath();
    if (written.size() == 1) return {QStringLiteral("Written: %1").arg(written.first()), first};
    const bool oneFolder = std::all_of(written.begin(), written.end(), [&](const QString& file) {
        return QFileInfo(file).absolutePath() == first;
    });
    if (oneFolder)
        return {QStringLiteral("%1 files written in %2").arg(written.size()).arg(first), first};
    return {QStringLiteral("%1 files written next to their sources").arg(written.size()), first};
}
