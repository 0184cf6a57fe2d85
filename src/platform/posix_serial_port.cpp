#include "platform/posix_serial_port.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace orventa::platform {

namespace {

// A modem-line or drain request that the device does not support at all (pseudo-terminals).
bool unsupported(int err) {
    return err == ENOTTY || err == EINVAL || err == ENOTSUP;
}

} // namespace

PosixSerialPort::~PosixSerialPort() {
    close();
}

void PosixSerialPort::fail(Error kind, const std::string &text) {
    lastErrorKind_ = kind;
    lastError_ = (path_.empty() ? std::string() : path_ + ": ") + text;
}

void PosixSerialPort::failErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
        fail(Error::NotFound, "no such port");
        break;
    case EISDIR:
        fail(Error::NotSerial, "not a serial device");
        break;
    case EBUSY:
    case EWOULDBLOCK:
        fail(Error::Busy, "port busy");
        break;
    case EACCES:
    case EPERM:
        fail(Error::Denied, std::string("permission denied (") + std::strerror(err) + ")");
        break;
    default:
        fail(Error::Io, std::strerror(err));
        break;
    }
}

namespace {

OpenFailure openFailureOf(PosixSerialPort::Error kind) {
    using Error = PosixSerialPort::Error;
    switch (kind) {
    case Error::None:
        return OpenFailure::None;
    case Error::NoDevice:
    case Error::NotFound:
        return OpenFailure::NotFound;
    case Error::Busy:
        return OpenFailure::Busy;
    case Error::Denied:
        return OpenFailure::PermissionDenied;
    case Error::NotSerial:
        return OpenFailure::NotSerial;
    default:
        return OpenFailure::Other;
    }
}

} // namespace

bool PosixSerialPort::open(const std::string &name) {
    const bool opened = openDevice(name);
    openFailure_ = opened ? OpenFailure::None : openFailureOf(lastErrorKind_);
    return opened;
}

bool PosixSerialPort::openDevice(const std::string &name) {
    if (fd_ >= 0) {
        fail(Error::AlreadyOpen, "port already open");
        return false;
    }
    path_ = map_.resolve(name);
    if (path_.empty()) {
        fail(Error::NoDevice, name + ": no device assigned to this port");
        return false;
    }
    // Never O_CREAT: the device must exist. O_NONBLOCK keeps open() from waiting for carrier and
    // makes every read return at once.
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failErrno(errno);
        return false;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        fail(Error::NotSerial, "not a serial device");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        failErrno(err == EWOULDBLOCK ? EBUSY : err);
        return false;
    }
    fd_ = fd;
    hasModemLines_ = true;
    lowLatency_ = LowLatency::NotTried;
    lastError_.clear();
    lastErrorKind_ = Error::None;
    return true;
}

// A pulled USB adapter and a pseudo-terminal whose master is closed both report a hang-up (and
// an error) on the descriptor the port still holds.
bool PosixSerialPort::hungUp() const {
    if (fd_ < 0)
        return false;
    pollfd p{fd_, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void PosixSerialPort::close() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

bool PosixSerialPort::configure() {
    if (fd_ < 0) {
        fail(Error::Io, "port not open");
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) {
        failErrno(errno);
        return false;
    }
    // Raw bytes both ways: no line editing, no echo, no CR/LF translation, no XON/XOFF on output,
    // no signals. A binary protocol cannot live with any of these, and a port driver that has no
    // line discipline behaves this way anyway. Hardware handshake (CRTSCTS) is left as found.
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // DTR control off: without HUPCL closing the port does not drop DTR, and nothing here ever
    // raises it.
    tio.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B57600) != 0 || ::cfsetospeed(&tio, B57600) != 0 ||
        ::tcsetattr(fd_, TCSANOW, &tio) != 0) {
        failErrno(errno);
        return false;
    }
    // The driver raises DTR when a port is opened; the controller's line wants it low, and nothing
    // here raises it again (RTS is switched on its own bit).
    lowerDtr();
    askLowLatency();
    return true;
}

void PosixSerialPort::askLowLatency() {
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0) {
        lowLatency_ = unsupported(errno) ? LowLatency::NotHere : LowLatency::Refused;
        return;
    }
    if ((serial.flags & ASYNC_LOW_LATENCY) != 0) {
        lowLatency_ = LowLatency::On;
        return;
    }
    serial.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd_, TIOCSSERIAL, &serial) != 0) {
        // Not an error of the port: the exchanges work, only the adapter may hold bytes longer.
        lowLatency_ = unsupported(errno) ? LowLatency::NotHere : LowLatency::Refused;
        return;
    }
    lowLatency_ = LowLatency::On;
}

void PosixSerialPort::lowerDtr() {
    if (fd_ < 0 || !hasModemLines_)
        return;
    int bits = TIOCM_DTR;
    if (::ioctl(fd_, TIOCMBIC, &bits) != 0 && unsupported(errno))
        hasModemLines_ = false; // a pseudo-terminal: no modem lines
}

void PosixSerialPort::setRts(bool raised) {
    if (fd_ < 0 || !hasModemLines_)
        return;
    int bits = TIOCM_RTS;
    if (::ioctl(fd_, raised ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
        const int err = errno;
        if (unsupported(err))
            hasModemLines_ = false; // a pseudo-terminal: no modem lines, nothing to switch
        else
            failErrno(err);
    }
}

bool PosixSerialPort::write(const std::uint8_t *data, std::size_t count) {
    if (fd_ < 0) {
        fail(Error::Io, "port not open");
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            failErrno(errno);
            return false;
        }
        // The output queue is full: wait for room, but not for ever.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            fail(Error::TimedOut, "write timed out");
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno != EINTR) {
            failErrno(errno);
            return false;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (p.revents & POLLOUT) == 0) {
            fail(Error::Io, "device hung up");
            return false;
        }
    }
    return true;
}

void PosixSerialPort::drain() {
    if (fd_ < 0)
        return;
    while (::tcdrain(fd_) != 0 && errno == EINTR) {
    }
    // Other failures (a device without a transmitter queue) mean there is nothing to wait for.
}

// "Flush output" here means what the Windows driver's flush does: it returns once the bytes
// already written have left, and loses none of them. That is tcdrain, not tcflush(TCOFLUSH),
// which would throw the unsent bytes away.
void PosixSerialPort::flushOutput() {
    drain();
}

// A Windows driver keeps line errors (overrun, framing, parity) as a state that blocks the port
// until cleared; a POSIX tty reports nothing of the kind, so asking for the count is all it takes.
std::size_t PosixSerialPort::queued() {
    if (fd_ < 0)
        return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return static_cast<std::size_t>(n);
}

std::size_t PosixSerialPort::read(std::uint8_t *dst, std::size_t max) {
    if (fd_ < 0 || max == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, dst, max);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            failErrno(errno); // e.g. EIO once an adapter is unplugged
        return 0;
    }
}

} // namespace orventa::platform
