#include "link/serial_link.h"

#include <algorithm>
#include <cstring>

namespace orventa::link {

std::string PortNameForIndex(int index) {
    return "COM" + std::to_string(index + 1);
}

void TSerialLink::SelectPort(int index) {
    if (State.PortOpen)
        ClosePort();
    if (index >= 0 && index <= 7)
        PortName = PortNameForIndex(index);
}

void TSerialLink::OpenPort() {
    if (State.PortOpen) {
        // Opening twice is a caller's mistake: the link ends up closed, and the handle that
        // would otherwise be left behind is released.
        port_.close();
        State.PortOpen = false;
        State.ControllerAnswered = false;
        if (ShowMessage)
            ShowMessage("Port już otwarty !!");
        return;
    }
    State.PortOpen = port_.open(PortName) && port_.configure();
    if (!State.PortOpen)
        port_.close();
    State.ControllerAnswered = false;
}

bool TSerialLink::ClosePort() {
    if (!port_.isOpen())
        return false;
    port_.close();
    State.PortOpen = false;
    State.ControllerAnswered = false;
    return true;
}

void TSerialLink::FlushOutput() {
    if (port_.isOpen())
        port_.flushOutput();
}

bool TSerialLink::SendBytes(const std::uint8_t *bytes, std::size_t count) {
    port_.setRts(true);
    if (!port_.write(bytes, count))
        return false;
    port_.drain();
    port_.setRts(false);
    return true;
}

bool TSerialLink::ReadQueued(std::uint8_t *destination, std::uint32_t maximum, std::uint32_t &delivered) {
    const std::size_t waiting = port_.isOpen() ? port_.queued() : 0;
    if (waiting == 0) {
        delivered = 0;
        return true;
    }
    delivered = static_cast<std::uint32_t>(port_.read(destination, std::min<std::size_t>(waiting, maximum)));
    return true;
}

bool TSerialLink::ReceiveReply(std::uint32_t expected) {
    ReceivedTotal = 0;
    ReplyComplete = false;
    PollCount = 0;
    LastReadCount = 0;
    while (PollCount < kMaxPolls) {
        ReceivedTotal += LastReadCount;
        sleeper_.sleepMs(kPollSleepMs);
        ++PollCount;
        ReadQueued(ScratchBuffer.data(), kScratchBufferSize, LastReadCount);
        // Only what fits in the receive buffer is kept; the rest is still counted.
        if (ReceivedTotal < kReceiveBufferSize) {
            const std::uint32_t room = kReceiveBufferSize - ReceivedTotal;
            std::memcpy(ReceiveBuffer.data() + ReceivedTotal, ScratchBuffer.data(),
                        std::min(room, LastReadCount));
        }
        if (ReceivedTotal >= expected) {
            PollCount = kMaxPolls;
            ReplyComplete = true;
        }
    }
    return ReplyComplete;
}

void TSerialLink::DiscardQueued() {
    std::uint32_t delivered = 0;
    ReadQueued(ScratchBuffer.data(), kScratchBufferSize, delivered);
}

} // namespace orventa::link
