#pragma once
// The serial port on a POSIX system: termios for the line settings, ioctl for RTS and the input
// count, flock for exclusive use (TIOCEXCL does not stop root). Works on real adapters and on
// pseudo-terminals; a pseudo-terminal has no modem lines, and that is not an error.

#include "platform/port_map.h"
#include "platform/serial_port.h"

#include <string>

namespace orventa::platform {

class PosixSerialPort final : public SerialPort {
public:
    // Why the last operation failed, for messages such as "Port zajęty".
    enum class Error { None, NoDevice, NotFound, Busy, Denied, NotSerial, AlreadyOpen, Io, TimedOut };

    // `map` turns "COMn" into a device path; it must outlive the port.
    explicit PosixSerialPort(const PortMap &map) : map_(map) {}
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort &) = delete;
    PosixSerialPort &operator=(const PosixSerialPort &) = delete;

    // `name` is "COM1" .. "COM8" (looked up in the map) or a device path opened as it is.
    bool open(const std::string &name) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool hungUp() const override;
    bool configure() override;
    void setRts(bool raised) override;
    bool write(const std::uint8_t *data, std::size_t count) override;
    void drain() override;
    void flushOutput() override;
    std::size_t queued() override;
    std::size_t read(std::uint8_t *dst, std::size_t max) override;
    OpenFailure lastOpenFailure() const override { return openFailure_; }
    std::string lastOpenDevice() const override { return path_; }

    // Text of the last failure, e.g. "/dev/ttyUSB0: port busy"; empty after a success of open.
    const std::string &lastError() const { return lastError_; }
    Error lastErrorKind() const { return lastErrorKind_; }
    // The device path of the open port (or of the last attempt).
    const std::string &devicePath() const { return path_; }
    int fd() const { return fd_; }

    // The driver's low-latency flag (ASYNC_LOW_LATENCY), asked for by configure(): an FTDI adapter
    // then hands received bytes on after 1 ms instead of holding them up to its latency timer
    // (16 ms by default). A pseudo-terminal or a driver without the request has no such flag.
    enum class LowLatency { NotTried, On, NotHere, Refused };
    LowLatency lowLatency() const { return lowLatency_; }

    // How long write() waits in total for a full output queue to take more bytes.
    static constexpr int kWriteTimeoutMs = 200;

private:
    bool openDevice(const std::string &name);
    void lowerDtr();
    void askLowLatency();
    void fail(Error kind, const std::string &text);
    void failErrno(int err);

    const PortMap &map_;
    int fd_ = -1;
    std::string path_;
    std::string lastError_;
    Error lastErrorKind_ = Error::None;
    bool hasModemLines_ = true; // false once a modem-line request was refused (pseudo-terminals)
    LowLatency lowLatency_ = LowLatency::NotTried;
    OpenFailure openFailure_ = OpenFailure::None;
};

} // namespace orventa::platform
