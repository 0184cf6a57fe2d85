#pragma once
// A serial adapter pulled and plugged back. Each look at the ports' devices (a few times a second,
// and at once when the system announces a device) compares what is there with what was there:
//
// - the device of the connected port is gone (or the one the port holds hung up: pulled and plugged
//   back between two looks): the port is closed and the live poll stops; what was read stays as it
//   was shown, and the controller's serial number is kept;
// - it is back (or any port's device appears while pulled): the port is opened and the controller
//   identified; the same controller (same serial number) goes on live without a new full read,
//   another one asks for it;
// - a device appears while no controller is connected: the caller may start the search there.
//
// A port given as a path that does not exist yet counts as unplugged; appearing there counts as
// plugged in.

#include "link/serial_link.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace orventa::session {

enum class DeviceEvent {
    None,
    Pulled,          // the connected port's device went away
    Resumed,         // the same controller is back: live again, nothing read
    OtherController, // another controller answered: the full read is due
    Appeared,        // a device appeared while no controller was connected
};

struct DeviceWatchStep {
    DeviceEvent Event = DeviceEvent::None;
    int Port = -1;                  // 0..7, the port the event concerns
    std::uint16_t SerialNumber = 0; // Resumed and OtherController: the serial number read
    bool ReadRequested = false;     // OtherController: run the full read
    bool SearchStarted = false;     // Appeared: the session started the search on that port
};

class TCableWatch {
public:
    // Whether COMn (0..7) has a device now.
    using Presence = std::function<bool(int port)>;

    void SetPresence(Presence presence) { presence_ = std::move(presence); }
    bool Watching() const { return static_cast<bool>(presence_); }

    // One look. `serialNumber` is the session's: kept on a pull, replaced when another controller
    // answers after one.
    DeviceWatchStep Look(link::TSerialLink &link, std::uint16_t &serialNumber);

    bool Pulled() const { return pulled_; }
    int PulledPort() const { return pulledPort_; }
    // A port chosen or a search started by the fitter: the pulled connection is not waited for.
    void Forget() { pulled_ = false; }

private:
    // Opens `port` and identifies the controller there; false (port closed again) when none answers.
    bool reconnect(link::TSerialLink &link, int port, std::uint16_t &serialNumber, DeviceWatchStep &step);

    Presence presence_;
    std::array<std::optional<bool>, 8> present_{};
    bool pulled_ = false;
    int pulledPort_ = -1;
    std::uint16_t serial_ = 0;
};

} // namespace orventa::session
