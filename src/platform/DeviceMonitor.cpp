#include "platform/DeviceMonitor.h"

#include <QSocketNotifier>
#include <libudev.h>

namespace platform {

DeviceMonitor::DeviceMonitor(QObject* parent) : QObject(parent)
{
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "block", "disk") < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        if (monitor_) udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return;
    }
    notifier_ =
        std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &DeviceMonitor::ReadEvents);
}

DeviceMonitor::~DeviceMonitor()
{
    notifier_.reset();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

void DeviceMonitor::ReadEvents()
{
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const QString node = QString::fromLocal8Bit(udev_device_get_devnode(device));
        const QByteArray action = udev_device_get_action(device);
        // Optical drives announce a disc change as a "change" with DISK_MEDIA_CHANGE set.
        const char* mediaChange = udev_device_get_property_value(device, "DISK_MEDIA_CHANGE");
        if (action == "add" || action == "remove")
            emit DevicesChanged(node);
        else if (action == "change" && mediaChange && *mediaChange == '1')
            emit MediaChanged(node);
        udev_device_unref(device);
    }
}

} // namespace platform
