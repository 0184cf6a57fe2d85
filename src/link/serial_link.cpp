#include "link/serial_link.h"

#include <algorithm>
#include <cstring>

namespace orventa::link {

std::string PortNameForIndex(int index) {
    return "COM" + std::to_string(index + 1);
}

void TSerialLink::SelectPort(int index) {
    if (state_.PortOpen)
        ClosePort();
    if (index >= 0 && index <= 7)
        portName_ = PortNameForIndex(index);
}

void TSerialLink::OpenPort() {
    if (state_.PortOpen) {
        // Opening twice is a caller's mistake: the link ends up closed, and the handle that
        // would otherwise be left behind is released.
        port_.close();
        state_.PortOpen = false;
        state_.ControllerAnswered = false;
        if (showMessage_)
            showMessage_("Port już otwarty !!");
        return;
    }
    state_.PortOpen = port_.open(portName_) && port_.configure();
    if (!state_.PortOpen)
        port_.close();
    state_.ControllerAnswered = false;
}

bool TSerialLink::ClosePort() {
    if (!port_.isOpen())
        return false;
    port_.close();
    state_.PortOpen = false;
    state_.ControllerAnswered = false;
    return true;
}

void TSerialLink::FlushOutput() {
    if (port_.isOpen())
        port_.flushOutput();
}

bool TSerialLink::SendBytes(const std::uint8_t *bytes, std::size_t count) {
    ++sendCount_;
    port_.setRts(true);
    if (!port_.write(bytes, count)) {
        if (firstFailedSend_ == 0)
            firstFailedSend_ = sendCount_;
        return false;
    }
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
    receivedTotal_ = 0;
    replyComplete_ = false;
    pollCount_ = 0;
    lastReadCount_ = 0;
    while (pollCount_ < kMaxPolls) {
        receivedTotal_ += lastReadCount_;
        sleeper_.sleepMs(kPollSleepMs);
        ++pollCount_;
        ReadQueued(scratchBuffer_.data(), kScratchBufferSize, lastReadCount_);
        // Only what fits in the receive buffer is kept; the rest is still counted.
        if (receivedTotal_ < kReceiveBufferSize) {
            const std::uint32_t room = kReceiveBufferSize - receivedTotal_;
            std::memcpy(receiveBuffer_.data() + receivedTotal_, scratchBuffer_.data(),
                        std::min(room, lastReadCount_));
        }
        if (receivedTotal_ >= expected) {
            pollCount_ = kMaxPolls;
            replyComplete_ = true;
        }
    }
    return replyComplete_;
}

void TSerialLink::DiscardQueued() {
    std::uint32_t delivered = 0;
    ReadQueued(scratchBuffer_.data(), kScratchBufferSize, delivered);
}

} // namespace orventa::link
