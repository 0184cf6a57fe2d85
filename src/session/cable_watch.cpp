#include "session/cable_watch.h"

#include "link/connection.h"
#include "service/identity.h"

namespace orventa::session {

DeviceWatchStep TCableWatch::Look(link::TSerialLink &link, std::uint16_t &serialNumber) {
    DeviceWatchStep step;
    if (!presence_)
        return step;
    std::array<bool, 8> now{};
    for (int i = 0; i < 8; ++i)
        now[static_cast<std::size_t>(i)] = presence_(i);
    const auto appeared = [&](int i) {
        const auto before = present_[static_cast<std::size_t>(i)];
        return now[static_cast<std::size_t>(i)] && before.has_value() && !*before;
    };
    const link::TConnectionState &state = link.State();
    const auto connectedPort = link::PortIndexForName(link.PortName());

    // Gone: the device is not there, or the one the port holds has hung up (pulled and plugged back
    // between two looks, the path now leads to a new device).
    if (!pulled_ && state.ControllerAnswered && connectedPort &&
        (!now[static_cast<std::size_t>(*connectedPort)] || link.port().hungUp())) {
        pulled_ = true;
        pulledPort_ = *connectedPort;
        serial_ = serialNumber;
        link.ClosePort();
        now[static_cast<std::size_t>(pulledPort_)] = false; // its return is an appearance
        step.Event = DeviceEvent::Pulled;
        step.Port = pulledPort_;
    } else if (pulled_) {
        // The pulled port first, then any port whose device has just appeared.
        bool back =
            now[static_cast<std::size_t>(pulledPort_)] && reconnect(link, pulledPort_, serialNumber, step);
        for (int i = 0; !back && i < 8; ++i)
            if (i != pulledPort_ && appeared(i))
                back = reconnect(link, i, serialNumber, step);
    } else if (!state.ControllerAnswered) {
        for (int i = 0; i < 8; ++i)
            if (appeared(i)) {
                step.Event = DeviceEvent::Appeared;
                step.Port = i;
                break;
            }
    }
    for (int i = 0; i < 8; ++i)
        present_[static_cast<std::size_t>(i)] = now[static_cast<std::size_t>(i)];
    return step;
}

bool TCableWatch::reconnect(link::TSerialLink &link, int port, std::uint16_t &serialNumber,
                            DeviceWatchStep &step) {
    link.ClosePort();
    link.SetPortName(link::PortNameForIndex(port));
    link.OpenPort();
    if (!link.State().PortOpen)
        return false; // not ready yet (permissions are set a moment after the device appears)
    const std::optional<link::Identity> identity = link::Identify(link);
    if (!identity) {
        link.ClosePort();
        return false; // the controller may still be starting: the next look tries again
    }
    std::uint16_t serial = serial_;
    // The same controller is the one with the same serial number (the versions of a connection made
    // by hand are not recorded, so they cannot tell).
    const bool serialRead = service::ReadSerialNumber(link, serial);
    const bool same = serialRead && serial == serial_;
    link.MarkControllerAnswered();
    pulled_ = false;
    step.Port = port;
    step.SerialNumber = serial;
    if (same) {
        step.Event = DeviceEvent::Resumed;
    } else {
        // Another controller: its own versions, not those of the one that was pulled.
        link.RecordIdentity(*identity);
        if (serialRead)
            serialNumber = serial;
        step.Event = DeviceEvent::OtherController;
        step.ReadRequested = true;
    }
    return true;
}

} // namespace orventa::session
