#include "platform/device_watcher.h"

#ifdef ORVENTA_HAVE_LIBUDEV
#include <libudev.h>
#endif

namespace orventa::platform {

#ifdef ORVENTA_HAVE_LIBUDEV

namespace {

class UdevWatcher final : public DeviceWatcher {
public:
    ~UdevWatcher() override {
        if (monitor_)
            udev_monitor_unref(monitor_);
        if (udev_)
            udev_unref(udev_);
    }
    bool start() {
        udev_ = udev_new();
        if (!udev_)
            return false;
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (!monitor_)
            return false;
        // USB adapters announce their tty; the usb-serial and usb subsystems come first and say
        // nothing a tty would not.
        if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0)
            return false;
        if (udev_monitor_enable_receiving(monitor_) < 0)
            return false;
        fd_ = udev_monitor_get_fd(monitor_);
        return fd_ >= 0;
    }
    int Fd() const override { return fd_; }
    bool TakeEvents() override {
        bool any = false;
        // The monitor's socket is non-blocking: receive_device returns null once it is empty.
        while (udev_device *device = udev_monitor_receive_device(monitor_)) {
            any = true;
            udev_device_unref(device);
        }
        return any;
    }

private:
    udev *udev_ = nullptr;
    udev_monitor *monitor_ = nullptr;
    int fd_ = -1;
};

} // namespace

std::unique_ptr<DeviceWatcher> MakeSystemDeviceWatcher() {
    auto watcher = std::make_unique<UdevWatcher>();
    if (!watcher->start())
        return nullptr;
    return watcher;
}

#else

std::unique_ptr<DeviceWatcher> MakeSystemDeviceWatcher() {
    return nullptr;
}

#endif

} // namespace orventa::platform
