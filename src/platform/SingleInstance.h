#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace platform {

// A per-user lock named after the executable's file name, held for the life of the process and
// dropped by the kernel when it ends (an abstract-namespace Unix socket). A copy of the program
// under another file name takes another lock. The socket also listens, so that a later start
// can hand the running copy the files it was given (HandToRunningInstance, InstanceMessages).
class SingleInstanceLock
{
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock of that name.
    bool TryAcquire(const QString& name);
    // The listening socket while the lock is held, else -1.
    int Socket() const { return socket_; }

private:
    int socket_ = -1;
};

// Hands paths to the process that holds the lock of that name; true once they were sent. Does
// not wait for that process to act on them.
bool HandToRunningInstance(const QString& name, const QStringList& paths);

// Reads what later starts send on a held lock's socket and raises Handed once per start (with
// no paths for a start that was given none).
// Threads: lives and reads on the thread that made it (the user-interface thread), through
// socket notifiers; the lock must outlive it.
class InstanceMessages : public QObject
{
    Q_OBJECT
public:
    explicit InstanceMessages(const SingleInstanceLock& lock, QObject* parent = nullptr);
    ~InstanceMessages() override;

signals:
    void Handed(const QStringList& paths);

private:
    class Connection;
    void Accept();
    void Finished(Connection* connection);

    int socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Connection>> finished_;
};

} // namespace platform
