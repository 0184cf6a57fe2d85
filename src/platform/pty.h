#pragma once
// A pseudo-terminal pair: the master side plays the controller, the slave side is the "serial
// port" the program opens. Bytes pass unchanged (the slave is in raw mode).
//
// On Linux the master reads EIO and polls POLLHUP while no slave descriptor is open, i.e. before
// the program opens the port and between two runs of it. To avoid that, the pair keeps one slave
// descriptor of its own open for its whole life. It never reads from it and holds no lock on it,
// so the program still opens the slave exclusively.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orventa::platform {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Creates the pair. False with a message in lastError() on failure.
    bool open();
    // Removes the link (if any) and closes both sides; the slave's user then sees a hang-up.
    void close();
    bool isOpen() const { return master_ >= 0; }

    // Makes `linkPath` a symbolic link to the slave, creating missing parent directories and
    // replacing an existing symbolic link (never a real file). Removed again by close().
    bool link(const std::string &linkPath);

    int masterFd() const { return master_; }
    const std::string &slavePath() const { return slavePath_; }
    const std::string &linkPath() const { return linkPath_; }
    const std::string &lastError() const { return lastError_; }

    // Non-blocking master side. readMaster returns 0 when nothing is waiting; writeMaster returns
    // how many bytes the slave's input queue took (maybe fewer than `count`).
    std::size_t readMaster(std::uint8_t *dst, std::size_t max);
    std::size_t writeMaster(const std::uint8_t *data, std::size_t count);
    // Writes all bytes, waiting up to `timeoutMs` in total for room. False if not all were taken.
    bool writeAllMaster(const std::uint8_t *data, std::size_t count, int timeoutMs = 200);
    // Waits up to `timeoutMs` for bytes from the slave side. True when some are readable.
    bool waitReadable(int timeoutMs);
    // Drops whatever the master wrote that the slave's user has not read yet.
    void discardSlaveInput();

private:
    int master_ = -1;
    int slaveKeepAlive_ = -1;
    std::string slavePath_;
    std::string linkPath_;
    std::string lastError_;
};

} // namespace orventa::platform
