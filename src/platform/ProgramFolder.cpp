#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

namespace {

QString ExecutablePath()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

bool IsWritableFolder(const QString& folder)
{
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString UserFolder(QStandardPaths::StandardLocation location)
{
    // GenericConfigLocation / GenericDataLocation honour $XDG_CONFIG_HOME and $XDG_DATA_HOME.
    const QString folder = WithSlash(QStandardPaths::writableLocation(location)) +
                           QStringLiteral("VireoAudioConverter/");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString ProgramFolder()
{
    return WithSlash(QFileInfo(ExecutablePath()).absolutePath());
}

QString ProgramFileName()
{
    return QFileInfo(ExecutablePath()).fileName();
}

QString SettingsFolder()
{
    const QString program = ProgramFolder();
    return IsWritableFolder(program) ? program : UserFolder(QStandardPaths::GenericConfigLocation);
}

QString CacheFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
           QStringLiteral("VireoAudioConverter/");
}

QString DefaultsFolder()
{
    const QString program = ProgramFolder();
    return IsWritableFolder(program) ? program : UserFolder(QStandardPaths::GenericDataLocation);
}

} // namespace platform
