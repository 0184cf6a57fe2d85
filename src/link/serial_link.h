#pragma once
// The one connection to the controller: opens and closes the port, sends request frames with RTS
// raised only while transmitting, and assembles replies by short polling into a receive buffer
// that is never cleared between exchanges.

#include "platform/serial_port.h"
#include "platform/sleeper.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace orventa::link {

struct TConnectionState {
    bool PortOpen = false;
    bool ControllerAnswered = false;
    std::uint8_t PortIndex = 0;  // 0 = COM1 .. 7 = COM8, the port autodetection works on
    std::uint32_t AutoTries = 0; // identification attempts on the current open port
    std::uint8_t HardwareVersion = 0;
    std::uint8_t SoftwareVersion = 0;
};

// A value a write group has just sent for the controller to store: a parameter word, a map word
// (axis point), a correction-map cell or an injection-map band. An edit history follows these.
struct TStoredWrite {
    enum class Target { ParameterWord, MapWord, MapCell, Band };
    Target Kind = Target::ParameterWord;
    int Index = 0;  // the word, map word, band or the cell's row
    int Column = 0; // the cell's column
    std::uint32_t Value = 0;
};

inline constexpr std::size_t kReceiveBufferSize = 128;
inline constexpr std::size_t kScratchBufferSize = 768;
inline constexpr std::uint32_t kMaxPolls = 21;
inline constexpr int kPollSleepMs = 2;
// One byte on the line at 57600 baud 8N1 (ten bits), in microseconds, rounded down.
inline constexpr std::uint32_t kByteTimeUs = 173;

using TReceiveBuffer = std::array<std::uint8_t, kReceiveBufferSize>;

// The receive polls that pass before a reply of `expected` bytes can have fully come in over the
// line (at least one, at most every poll).
std::uint32_t PollsBeforeReplyCanBeWhole(std::uint32_t expected);

// Name shown for port index 0..7: "COM1" .. "COM8".
std::string PortNameForIndex(int index);

// What the controller says of itself in reply to 'I'.
struct Identity {
    std::uint8_t hardware = 0;
    std::uint8_t software = 0;
};

class TSerialLink {
public:
    TSerialLink(platform::SerialPort &port, platform::Sleeper &sleeper) : port_(port), sleeper_(sleeper) {}

    // ---- The state, read by the exchanges, the connection steps and the screens ----
    // The port the next OpenPort opens: "COM1" .. "COM8", or a device name the terminal tool gives.
    const std::string &PortName() const { return portName_; }
    const TConnectionState &State() const { return state_; }
    // The last reply, at its place from byte 0; never cleared between exchanges.
    const TReceiveBuffer &ReceiveBuffer() const { return receiveBuffer_; }
    // Bytes counted by the last ReceiveReply before its last poll, and what that last poll read.
    std::uint32_t ReceivedTotal() const { return receivedTotal_; }
    std::uint32_t LastReadCount() const { return lastReadCount_; }
    // The last ReceiveReply counted the expected number of bytes (and no exchange rejected it since).
    bool ReplyComplete() const { return replyComplete_; }
    // Frames handed to SendBytes so far, and the number (1-based) of the first one the port refused:
    // a caller that must say how far a long write got (an unplugged adapter) reads them.
    std::uint64_t SendCount() const { return sendCount_; }
    std::uint64_t FirstFailedSend() const { return firstFailedSend_; }

    // ---- Commands on the state ----
    // Names the port the next OpenPort opens; an open port stays open.
    void SetPortName(std::string name) { portName_ = std::move(name); }
    // Where "Port już otwarty !!" goes; the desktop program puts it in a message box.
    void SetShowMessage(std::function<void(const std::string &)> show) { showMessage_ = std::move(show); }
    // Who hears of every value sent for storing (one observer; empty for none).
    void SetWriteObserver(std::function<void(const TStoredWrite &)> observer) {
        writeObserver_ = std::move(observer);
    }
    void NotifyStored(const TStoredWrite &write) const {
        if (writeObserver_)
            writeObserver_(write);
    }
    // Who hears of every word-reading exchange: its request (RequestKey in link/exchanges.h) and the
    // value the reply gave, none when the reply failed its tests (one observer; empty for none).
    void SetWordReplyObserver(std::function<void(std::uint32_t, std::optional<std::uint16_t>)> observer) {
        wordReplyObserver_ = std::move(observer);
    }
    void NotifyWordReply(std::uint32_t request, std::optional<std::uint16_t> value) const {
        if (wordReplyObserver_)
            wordReplyObserver_(request, value);
    }
    // The controller identified itself: its versions are kept and it counts as answering.
    void RecordIdentity(Identity identity) {
        state_.HardwareVersion = identity.hardware;
        state_.SoftwareVersion = identity.software;
        state_.ControllerAnswered = true;
    }
    // The controller answered; the versions kept from an earlier identification stay.
    void MarkControllerAnswered() { state_.ControllerAnswered = true; }
    // A new search starts: no controller has answered and no attempt is counted on this port.
    void ForgetController() {
        state_.ControllerAnswered = false;
        state_.AutoTries = 0;
    }
    // The port (0 = COM1 .. 7 = COM8) autodetection works on.
    void SetPortIndex(std::uint8_t index) { state_.PortIndex = index; }
    // One more identification attempt on the current open port.
    void CountAutoTry() { ++state_.AutoTries; }
    // No attempt counted on the current port (a port just opened or left).
    void ResetAutoTries() { state_.AutoTries = 0; }
    // The reply in the buffer failed an exchange's tests: ReplyComplete is cleared.
    void RejectReply() { replyComplete_ = false; }
    // A reading exchange ended without exactly its reply, so that reply may still be on its way and,
    // where replies carry no index, pass for a later request's. The word exchanges set it; only a
    // reply that proves its position (link/confirmed_read.h) clears it.
    bool ReplyOwed() const { return replyOwed_; }
    void SetReplyOwed(bool owed) { replyOwed_ = owed; }

    // ---- The port and the wire ----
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
    // The reads of `reads` polls made at once: each takes what the driver holds, appended after the
    // bytes counted so far; they stop at the first that leaves the driver empty.
    void ReadAndKeep(std::uint32_t reads);

    platform::SerialPort &port_;
    platform::Sleeper &sleeper_;

    std::string portName_ = "COM1";
    TConnectionState state_;
    TReceiveBuffer receiveBuffer_{};
    std::array<std::uint8_t, kScratchBufferSize> scratchBuffer_{};
    std::uint32_t receivedTotal_ = 0;
    std::uint32_t lastReadCount_ = 0;
    bool replyComplete_ = false;
    bool replyOwed_ = false;
    std::uint64_t sendCount_ = 0;
    std::uint64_t firstFailedSend_ = 0;
    std::function<void(const std::string &)> showMessage_;
    std::function<void(const TStoredWrite &)> writeObserver_;
    std::function<void(std::uint32_t, std::optional<std::uint16_t>)> wordReplyObserver_;
};

} // namespace orventa::link
