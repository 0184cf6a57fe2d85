/*
 * Creates a raw pseudo-terminal pair and moves bytes through its master side without blocking.
 * open() has to succeed before link() or a transfer can work; close() undoes both, and runs from
 * the destructor and when open() fails partway. A descriptor of -1 marks a side as closed, and
 * reads and writes then move nothing. writeAllMaster() gets its bounded wait by alternating
 * writeMaster() with poll().
 */
#include "platform/pty.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace orventa::platform {

namespace fs = std::filesystem;

PseudoTerminal::~PseudoTerminal() {
    close();
}

bool PseudoTerminal::open() {
    // Without this test a second open() would overwrite the descriptors and leak the first pair;
    // the open pair stays as it is.
    if (master_ >= 0) {
        lastError_ = "pseudo-terminal already open";
        return false;
    }
    // The message is built before close(), whose system calls may overwrite errno. close() copes
    // with a half-built pair because it skips descriptors that are still -1.
    auto failed = [this](const char *what) {
        lastError_ = std::string(what) + ": " + std::strerror(errno);
        close();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return failed("posix_openpt");
    if (::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0)
        return failed("fcntl");
    const int flags = ::fcntl(master_, F_GETFL);
    if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0)
        return failed("fcntl");
    if (::grantpt(master_) != 0)
        return failed("grantpt");
    if (::unlockpt(master_) != 0)
        return failed("unlockpt");
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return failed("ptsname");
    slavePath_ = name;

    slaveKeepAlive_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slaveKeepAlive_ < 0)
        return failed(name);
    // The settings belong to the terminal, not to one descriptor, so raw mode set here also holds
    // for a program that opens the slave later.
    termios tio{};
    if (::tcgetattr(slaveKeepAlive_, &tio) != 0)
        return failed("tcgetattr");
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // With VMIN and VTIME both 0 a slave read returns at once with what is there, possibly 0
    // bytes.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B57600);
    ::cfsetospeed(&tio, B57600);
    if (::tcsetattr(slaveKeepAlive_, TCSANOW, &tio) != 0)
        return failed("tcsetattr");
    lastError_.clear();
    return true;
}

void PseudoTerminal::close() {
    if (!linkPath_.empty()) {
        // Remove the link only while it still points at this pair's slave.
        std::error_code ec;
        if (fs::is_symlink(linkPath_, ec) && fs::read_symlink(linkPath_, ec) == slavePath_)
            fs::remove(linkPath_, ec);
        linkPath_.clear();
    }
    if (slaveKeepAlive_ >= 0)
        ::close(slaveKeepAlive_);
    if (master_ >= 0)
        ::close(master_);
    // Back to -1, so that a repeated close() does nothing and open() can make a new pair.
    slaveKeepAlive_ = -1;
    master_ = -1;
}

bool PseudoTerminal::link(const std::string &linkPath) {
    if (master_ < 0) {
        lastError_ = "pseudo-terminal not open";
        return false;
    }
    std::error_code ec;
    const fs::path p(linkPath);
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) {
            lastError_ = p.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    // symlink_status() looks at the link itself, so a dangling link from an earlier run still
    // counts as existing and gets replaced.
    const auto st = fs::symlink_status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_symlink(st)) {
            lastError_ = linkPath + ": exists and is not a symbolic link";
            return false;
        }
        // The result is not tested here: if the old link stays, create_symlink() finds the name
        // taken and reports that.
        fs::remove(p, ec);
    }
    fs::create_symlink(slavePath_, p, ec);
    if (ec) {
        lastError_ = linkPath + ": " + ec.message();
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

std::size_t PseudoTerminal::readMaster(std::uint8_t *dst, std::size_t max) {
    if (master_ < 0 || max == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(master_, dst, max);
        if (n > 0)
            return static_cast<std::size_t>(n);
        if (n < 0 && errno == EINTR)
            continue;
        return 0; // EAGAIN: nothing waiting; EIO cannot happen while the keep-alive slave is open
    }
}

std::size_t PseudoTerminal::writeMaster(const std::uint8_t *data, std::size_t count) {
    if (master_ < 0 || count == 0)
        return 0;
    for (;;) {
        const ssize_t n = ::write(master_, data, count);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno == EINTR)
            continue;
        // A full queue (EAGAIN) and a real error both give 0; writeAllMaster() then waits and
        // retries until its deadline.
        return 0;
    }
}

bool PseudoTerminal::writeAllMaster(const std::uint8_t *data, std::size_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers all rounds, so partial writes cannot stretch the wait. If the queue
    // takes 60 of 100 bytes, done is 60 and the next round offers the last 40.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < count) {
        if (master_ < 0)
            return false;
        const std::size_t n = writeMaster(data + done, count - done);
        done += n;
        if (done >= count)
            break;
        // Less than a whole millisecond truncates to 0 and ends the wait, so a timeoutMs of 0
        // means a single attempt.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{master_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

bool PseudoTerminal::waitReadable(int timeoutMs) {
    if (master_ < 0)
        return false;
    pollfd p{master_, POLLIN, 0};
    // A signal makes poll() return -1, which counts as nothing readable, so the wait can end
    // early.
    const int r = ::poll(&p, 1, timeoutMs);
    return r > 0 && (p.revents & POLLIN) != 0;
}

void PseudoTerminal::discardSlaveInput() {
    if (slaveKeepAlive_ >= 0)
        ::tcflush(slaveKeepAlive_, TCIFLUSH);
}

} // namespace orventa::platform
