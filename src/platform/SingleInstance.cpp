#include "platform/SingleInstance.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// What a later start sends: this line, then each path followed by a NUL byte.
const QByteArray kGreeting = "VireoAudioConverter open 1\n";
// More than any real list of paths; a peer that sends more is not one of ours.
constexpr qsizetype kMaxMessage = 4 << 20;
constexpr int kSendTimeoutMs = 3000;

struct Address
{
    sockaddr_un address{};
    socklen_t size = 0;
};

Address LockAddress(const QString& name)
{
    const QByteArray id =
        "VireoAudioConverter." + QByteArray::number(getuid()) + "." + name.toUtf8();
    Address result;
    result.address.sun_family = AF_UNIX;
    // Abstract namespace: the first byte of the path stays 0.
    const size_t length = std::min(id.size(), qsizetype(sizeof(result.address.sun_path) - 1));
    std::memcpy(result.address.sun_path + 1, id.constData(), length);
    result.size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    return result;
}

bool SendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n =
            send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd wait{fd, POLLOUT, 0};
            if (poll(&wait, 1, kSendTimeoutMs) > 0) continue;
        }
        return false;
    }
    return true;
}

} // namespace

SingleInstanceLock::~SingleInstanceLock()
{
    if (socket_ >= 0) close(socket_);
}

bool SingleInstanceLock::TryAcquire(const QString& name)
{
    const Address address = LockAddress(name);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return true; // no lock to be had: let the program start rather than refuse
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address.address), address.size) != 0) {
        close(fd);
        return false;
    }
    // Later starts queue here until the message loop reads them.
    listen(fd, 16);
    socket_ = fd;
    return true;
}

bool HandToRunningInstance(const QString& name, const QStringList& paths)
{
    const Address address = LockAddress(name);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool sent = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.size) == 0) {
        QByteArray message = kGreeting;
        for (const QString& path : paths)
            message += path.toUtf8() + '\0';
        sent = SendAll(fd, message);
    }
    close(fd);
    return sent;
}

// One later start's message, read as it comes.
class InstanceMessages::Connection
{
public:
    Connection(int fd, InstanceMessages* owner) : fd_(fd), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, owner,
                         [this, owner] { Read(owner); });
    }
    ~Connection() { close(fd_); }

    const QByteArray& Data() const { return data_; }
    bool Complete() const { return complete_; }

private:
    void Read(InstanceMessages* owner)
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                data_.append(buffer, n);
                if (data_.size() > kMaxMessage) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return;
            complete_ = n == 0;
            break;
        }
        notifier_.setEnabled(false);
        owner->Finished(this);
    }

    int fd_;
    QSocketNotifier notifier_;
    QByteArray data_;
    bool complete_ = false;
};

InstanceMessages::InstanceMessages(const SingleInstanceLock& lock, QObject* parent)
    : QObject(parent), socket_(lock.Socket())
{
    if (socket_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceMessages::Accept);
}

InstanceMessages::~InstanceMessages() = default;

void InstanceMessages::Accept()
{
    finished_.clear();
    for (;;) {
        const int fd = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        connections_.push_back(std::make_unique<Connection>(fd, this));
    }
}

void InstanceMessages::Finished(Connection* connection)
{
    const QByteArray data = connection->Data();
    const bool complete = connection->Complete();
    // Kept until the next start connects: this runs inside the connection's own notifier.
    auto found = std::find_if(connections_.begin(), connections_.end(),
                              [connection](const auto& c) { return c.get() == connection; });
    if (found != connections_.end()) {
        finished_.push_back(std::move(*found));
        connections_.erase(found);
    }
    if (!complete || !data.startsWith(kGreeting)) return;
    QStringList paths;
    for (const QByteArray& part : data.mid(kGreeting.size()).split('\0'))
        if (!part.isEmpty()) paths << QString::fromUtf8(part);
    emit Handed(paths);
}

} // namespace platform
