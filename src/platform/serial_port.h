#pragma once
// The operations the controller link needs from a serial port, and nothing more.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orventa::platform {

// Why a port did not open.
enum class OpenFailure {
    None,             // it opened (or was never tried)
    NotFound,         // no such device, or no device assigned to the port name
    Busy,             // another program holds it
    PermissionDenied, // the user may not open it (Linux: not in the group dialout)
    NotSerial,        // the path is no serial device
    Other,
};

// One line for a person: the reason, the device, and for PermissionDenied the fix on Linux.
// `polish` gives the desktop program's Polish wording, otherwise English.
std::string OpenFailureText(OpenFailure failure, const std::string &device, bool polish);

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Why the last open() failed; None after a success. The device path it tried, when known.
    virtual OpenFailure lastOpenFailure() const { return OpenFailure::None; }
    virtual std::string lastOpenDevice() const { return {}; }

    // Opens an existing device for exclusive reading and writing. `name` is the user's port
    // name ("COM1" .. "COM8"); the implementation maps it to a device. False on any failure.
    virtual bool open(const std::string &name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The open device has gone: an adapter pulled out, the far end of a pseudo-terminal closed.
    virtual bool hungUp() const { return false; }

    // 57600 baud, 8 data bits, no parity, one stop bit, DTR control off; other settings kept.
    virtual bool configure() = 0;

    virtual void setRts(bool raised) = 0;
    // Writes all bytes; false when the device refused them.
    virtual bool write(const std::uint8_t *data, std::size_t count) = 0;
    // Waits until every written byte has left the transmitter.
    virtual void drain() = 0;
    // Waits until output already written has left the port (the driver's "flush output").
    virtual void flushOutput() = 0;
    // Received bytes waiting in the driver; also clears the driver's error state.
    virtual std::size_t queued() = 0;
    // Reads up to `max` bytes without waiting; returns how many were read.
    virtual std::size_t read(std::uint8_t *dst, std::size_t max) = 0;
};

} // namespace orventa::platform
