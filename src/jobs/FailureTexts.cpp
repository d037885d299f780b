#include "jobs/FailureTexts.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace {

// Less room than this left on the target's disk after a failed write means it ran full.
constexpr qint64 kFullDiskBytes = 1024 * 1024;

} // namespace

std::optional<QString> SourceProblem(const QString& source)
{
    const QFileInfo file(source);
    if (!file.exists()) return QStringLiteral("no such file");
    if (file.isDir()) return QStringLiteral("is a folder, not an audio file");
    if (!file.isFile()) return QStringLiteral("is not a regular file");
    if (!file.isReadable()) return QStringLiteral("cannot be read (permission denied)");
    if (file.size() == 0) return QStringLiteral("is empty");
    return std::nullopt;
}

QString UnreadableSourceText()
{
    return QStringLiteral("is not an audio file that can be read");
}

QString WriteProblem(const QString& target, const QString& reason)
{
    const QFileInfo file(target);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    if (!folder.isWritable())
        return QStringLiteral("the folder %1 cannot be written (permission denied)")
            .arg(folder.filePath());
    const QStorageInfo disk(folder.filePath());
    if (reason.contains(QLatin1String("No space left")) ||
        (disk.isValid() && disk.bytesAvailable() < kFullDiskBytes))
        return QStringLiteral("the disk is full (%1)").arg(target);
    return reason;
}
