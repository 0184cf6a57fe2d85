#pragma once
// The system's word that a device came or went, so that the port map and a pulled connection are
// looked at once, not only at the next poll. On Linux this is libudev's monitor of tty devices;
// its descriptor turns readable with each announcement, and the owner (the desktop program's event
// loop) watches it. Paths given by hand (a pseudo-terminal's link, say) are announced by nobody:
// they are polled, and so is everything in a build without libudev.

#include <memory>

namespace orventa::platform {

class DeviceWatcher {
public:
    virtual ~DeviceWatcher() = default;
    // Readable when an announcement waits.
    virtual int Fd() const = 0;
    // Takes every announcement waiting; true when one concerned a tty device.
    virtual bool TakeEvents() = 0;
};

// Null when the build has no libudev or the monitor cannot start.
std::unique_ptr<DeviceWatcher> MakeSystemDeviceWatcher();

} // namespace orventa::platform
