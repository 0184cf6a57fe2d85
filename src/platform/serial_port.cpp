/*
 * Turns the reason for a failed open into a Polish or English message, prefixed with the device
 * when one is given. Busy on /dev/ttyUSB0 in English gives "/dev/ttyUSB0: port busy (in use by
 * another program)".
 */
#include "platform/serial_port.h"

namespace orventa::platform {

std::string OpenFailureText(OpenFailure failure, const std::string &device, bool polish) {
    const std::string at = device.empty() ? std::string() : device + ": ";
    switch (failure) {
    case OpenFailure::None:
        // No failure gives an empty text even when a device is named, so a caller can test for
        // empty.
        return {};
    case OpenFailure::NotFound:
        return at + (polish ? "nie ma takiego urządzenia (czy adapter jest podłączony?)"
                            : "no such device (is the adapter plugged in?)");
    case OpenFailure::Busy:
        return at +
               (polish ? "port jest używany przez inny program" : "port busy (in use by another program)");
    case OpenFailure::PermissionDenied:
        return at + (polish ? "brak uprawnień; dodaj użytkownika do grupy dialout "
                              "(sudo usermod -aG dialout $USER) i zaloguj się ponownie"
                            : "permission denied; add your user to the group dialout "
                              "(sudo usermod -aG dialout $USER) and log in again");
    case OpenFailure::NotSerial:
        return at + (polish ? "to nie jest port szeregowy" : "not a serial device");
    case OpenFailure::Other:
        // Leaves the switch for the general message below, which also serves a value that no case
        // matches.
        break;
    }
    return at + (polish ? "nie można otworzyć portu" : "the port cannot be opened");
}

} // namespace orventa::platform
