#pragma once
// The one connection to the controller: opens and closes the port, sends request frames with RTS
// raised only while transmitting, and assembles replies by short polling into a receive buffer
// that is never cleared between exchanges.

#include "platform/serial_port.h"
#include "platform/sleeper.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orventa::link {

struct TConnectionState {
    bool PortOpen = false;
    bool ControllerAnswered = false;
    std::uint8_t PortIndex = 0;  // 0 = COM1 .. 7 = COM8, the port autodetection works on
    std::uint32_t AutoTries = 0; // identification attempts on the current open port
    std::uint8_t HardwareVersion = 0;
    std::uint8_t SoftwareVersion = 0;
};

inline constexpr std::size_t kReceiveBufferSize = 128;
inline constexpr std::size_t kScratchBufferSize = 768;
inline constexpr std::uint32_t kMaxPolls = 21;
inline constexpr int kPollSleepMs = 2;

using TReceiveBuffer = std::array<std::uint8_t, kReceiveBufferSize>;

// Name shown for port index 0..7: "COM1" .. "COM8".
std::string PortNameForIndex(int index);

class TSerialLink {
public:
    TSerialLink(platform::SerialPort &port, platform::Sleeper &sleeper) : port_(port), sleeper_(sleeper) {}

    std::string PortName = "COM1";
    TConnectionState State;
    TReceiveBuffer ReceiveBuffer{};
    std::array<std::uint8_t, kScratchBufferSize> ScratchBuffer{};
    std::uint32_t ReceivedTotal = 0;
    std::uint32_t LastReadCount = 0;
    std::uint32_t PollCount = 0;
    bool ReplyComplete = false;

    // Shown for "Port już otwarty !!"; the desktop program puts it in a message box.
    std::function<void(const std::string &)> ShowMessage;

    void SelectPort(int index);
    void OpenPort();
    bool ClosePort();
    void FlushOutput();
    bool SendBytes(const std::uint8_t *bytes, std::size_t count);
    bool ReadQueued(std::uint8_t *destination, std::uint32_t maximum, std::uint32_t &delivered);
    bool ReceiveReply(std::uint32_t expected);
    // Discards whatever the driver holds (one read of at most 768 bytes into the scratch buffer).
    void DiscardQueued();

    platform::Sleeper &sleeper() { return sleeper_; }
    platform::SerialPort &port() { return port_; }

private:
    platform::SerialPort &port_;
    platform::Sleeper &sleeper_;
};

} // namespace orventa::link
