#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace platform {

// Watches the kernel's block devices through udev and reports drives that come and go and discs
// that are inserted or removed. Lives on the user-interface thread: udev's socket is read there by
// a socket notifier, so the signals arrive on that thread. Without udev it reports nothing.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    explicit DeviceMonitor(QObject* parent = nullptr);
    ~DeviceMonitor() override;

    bool Watching() const { return monitor_ != nullptr; }

signals:
    // A drive was added or removed (node like "/dev/sr0").
    void DevicesChanged(const QString& node);
    // A disc was inserted into or taken out of the drive at node.
    void MediaChanged(const QString& node);

private:
    void ReadEvents();

    struct udev* udev_ = nullptr;
    struct udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
