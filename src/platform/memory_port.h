#pragma once
// A serial port in memory, for tests: what the link writes goes to a device callback, and what
// the device delivers becomes readable once the clock reaches its arrival time.

#include "platform/serial_port.h"
#include "platform/sleeper.h"

#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace orventa::platform {

class MemoryPort final : public SerialPort {
public:
    explicit MemoryPort(const Sleeper &clock) : clock_(clock) {}

    // Port names that exist; open() fails for any other name or for a busy one.
    void addDevice(const std::string &name) { devices_.insert(name); }
    // The device is unplugged: an open port on it stays open but takes and gives nothing more, even
    // when a device of that name is added again.
    void removeDevice(const std::string &name) {
        devices_.erase(name);
        if (open_ && name == openName_)
            pulled_ = true;
    }
    bool hasDevice(const std::string &name) const { return devices_.count(name) != 0; }
    void setBusy(const std::string &name, bool busy);

    // The device side: called with every chunk the link writes (while open).
    std::function<void(const std::uint8_t *, std::size_t)> onWrite;
    // Bytes the device sends; they become readable at `atUs` (default: now).
    void deliver(const std::vector<std::uint8_t> &bytes, std::int64_t atUs = -1);
    // Bytes `count` arrive one per `spacingUs`, starting at `firstUs`.
    void deliverPaced(const std::vector<std::uint8_t> &bytes, std::int64_t firstUs, std::int64_t spacingUs);
    void failWrites(bool fail) { failWrites_ = fail; }

    // What happened on the line, for assertions.
    std::vector<std::vector<std::uint8_t>> written;
    std::vector<std::int64_t> writtenAtUs;
    int rtsRaises = 0;
    int rtsLowers = 0;
    bool rts = false;
    int opens = 0;
    int closes = 0;
    const std::string &openName() const { return openName_; }

    bool open(const std::string &name) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool hungUp() const override { return open_ && pulled_; }
    bool configure() override { return open_; }
    void setRts(bool raised) override;
    bool write(const std::uint8_t *data, std::size_t count) override;
    void drain() override {}
    void flushOutput() override {}
    std::size_t queued() override;
    std::size_t read(std::uint8_t *dst, std::size_t max) override;
    OpenFailure lastOpenFailure() const override { return openFailure_; }

private:
    struct Pending {
        std::int64_t atUs;
        std::uint8_t byte;
    };
    const Sleeper &clock_;
    std::set<std::string> devices_;
    std::set<std::string> busy_;
    std::deque<Pending> pending_;
    std::string openName_;
    bool open_ = false;
    bool failWrites_ = false;
    bool pulled_ = false; // the open device was removed (it may be back: a new device, not this one)
    OpenFailure openFailure_ = OpenFailure::None;
};

} // namespace orventa::platform
