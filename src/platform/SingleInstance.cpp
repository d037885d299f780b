#include "platform/SingleInstance.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

SingleInstanceLock::~SingleInstanceLock()
{
    if (socket_ >= 0) close(socket_);
}

bool SingleInstanceLock::TryAcquire(const QString& name)
{
    const QByteArray id =
        "VireoAudioConverter." + QByteArray::number(getuid()) + "." + name.toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract namespace: the first byte of the path stays 0.
    const size_t length = std::min(id.size(), qsizetype(sizeof(address.sun_path) - 1));
    std::memcpy(address.sun_path + 1, id.constData(), length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true; // no lock to be had: let the program start rather than refuse
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

} // namespace platform
