#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

namespace {

// user-dirs.dirs is a handful of short lines; anything longer is not one.
constexpr qint64 kUserDirsLimit = 64 * 1024;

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

} // namespace

QString ProgramFolder()
{
    return WithSlash(QFileInfo(ExecutablePath()).absolutePath());
}

QString ProgramFileName()
{
    return QFileInfo(ExecutablePath()).fileName();
}

QString SettingsFolder(const QString& fileName)
{
    const QString program = ProgramFolder();
    if (QFileInfo(program + fileName).isFile() && IsWritableFolder(program)) return program;
    // GenericConfigLocation honours $XDG_CONFIG_HOME.
    const QString folder =
        WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
        QStringLiteral("VireoAudioConverter/");
    QDir().mkpath(folder);
    return folder;
}

QString CacheFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
           QStringLiteral("VireoAudioConverter/");
}

QString MusicFolderEntry(const QByteArray& userDirs, const QString& home)
{
    for (QByteArray line : userDirs.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith("XDG_MUSIC_DIR=")) continue;
        QByteArray value = line.mid(int(sizeof "XDG_MUSIC_DIR=") - 1);
        if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"')) return {};
        value = value.mid(1, value.size() - 2);
        const QString path = QFile::decodeName(value);
        if (path == QLatin1String("$HOME")) return home;
        if (path.startsWith(QLatin1String("$HOME/"))) return home + path.mid(5);
        return path.startsWith('/') ? path : QString();
    }
    return {};
}

QString MusicFolder()
{
    const QString home = QDir::homePath();
    QFile userDirs(
        WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
        QStringLiteral("user-dirs.dirs"));
    if (userDirs.open(QIODevice::ReadOnly)) {
        const QString music = MusicFolderEntry(userDirs.read(kUserDirsLimit), home);
        if (!music.isEmpty() && QFileInfo(music).isDir()) return WithSlash(QDir::cleanPath(music));
    }
    return WithSlash(home);
}

} // namespace platform
