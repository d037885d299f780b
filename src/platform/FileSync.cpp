#include "platform/FileSync.h"

#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool PutFileInPlace(const QString& from, const QString& to)
{
    return SyncFile(from) && std::rename(QFile::encodeName(from).constData(),
                                         QFile::encodeName(to).constData()) == 0;
}

} // namespace platform
