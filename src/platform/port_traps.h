#pragma once
// The Linux programs that take serial adapters away from a service tool, found so that a failure to
// open a port can name them: ModemManager probes every new serial device for a modem (and holds it
// while it does), brltty claims some USB serial chips as braille displays (the adapter's ttyUSB
// then vanishes a moment after it is plugged in). Any other program that holds the device is
// named by its process name where the system lets us see it.

#include "platform/serial_port.h"

#include <string>

namespace orventa::platform {

enum class PortTrap { None, ModemManager, Brltty, OtherProgram };

struct PortTrapFound {
    PortTrap Trap = PortTrap::None;
    std::string Program; // the process name; for OtherProgram every holder's, ", " between them
};

// What may stand behind `failure` on `device`: for a busy port the program holding it (or
// ModemManager when it runs and the holder cannot be seen), for a USB adapter that is not there
// brltty when it runs. `procRoot` is /proc, or a fake tree in a test.
PortTrapFound FindPortTrap(OpenFailure failure, const std::string &device,
                           const std::string &procRoot = "/proc");

// One line for a person, with the fix; empty for None. `polish` as OpenFailureText.
std::string PortTrapText(const PortTrapFound &found, bool polish);

} // namespace orventa::platform
