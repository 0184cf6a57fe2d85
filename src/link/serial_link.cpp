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

std::uint32_t PollsBeforeReplyCanBeWhole(std::uint32_t expected) {
    const std::uint64_t wireUs = std::uint64_t(expected) * kByteTimeUs;
    const std::uint64_t pollUs = std::uint64_t(kPollSleepMs) * 1000;
    const auto polls = static_cast<std::uint32_t>((wireUs + pollUs - 1) / pollUs);
    return std::clamp<std::uint32_t>(polls, 1, kMaxPolls);
}

void TSerialLink::ReadAndKeep(std::uint32_t reads) {
    lastReadCount_ = 0;
    for (std::uint32_t n = 0; n < reads; ++n) {
        std::uint32_t delivered = 0;
        ReadQueued(scratchBuffer_.data(), kScratchBufferSize, delivered);
        // Only what fits in the receive buffer is kept; the rest is still counted.
        const std::uint32_t at = receivedTotal_ + lastReadCount_;
        if (at < kReceiveBufferSize)
            std::memcpy(receiveBuffer_.data() + at, scratchBuffer_.data(),
                        std::min(kReceiveBufferSize - at, std::size_t(delivered)));
        lastReadCount_ += delivered;
        if (delivered < kScratchBufferSize)
            return; // the driver is empty
    }
}

bool TSerialLink::ReceiveReply(std::uint32_t expected) {
    receivedTotal_ = 0;
    replyComplete_ = false;
    lastReadCount_ = 0;
    // The line cannot bring the whole reply before its wire time: the polls up to then are one wait
    // and their reads are made together at its end, so a reply costs a few wake-ups instead of one
    // every poll. A poll still confirms the count one poll after the read that completed it.
    std::uint32_t polls = 0;
    while (polls < kMaxPolls) {
        receivedTotal_ += lastReadCount_;
        const std::uint32_t step = polls == 0 ? PollsBeforeReplyCanBeWhole(expected) : 1;
        sleeper_.sleepMs(kPollSleepMs * static_cast<int>(step));
        polls += step;
        ReadAndKeep(step);
        if (receivedTotal_ >= expected) {
            replyComplete_ = true;
            break;
        }
    }
    return replyComplete_;
}

void TSerialLink::DiscardQueued() {
    std::uint32_t delivered = 0;
    ReadQueued(scratchBuffer_.data(), kScratchBufferSize, delivered);
}

} // namespace orventa::link
