/*
 * Joins the in-memory serial port to the virtual controller. The constructor hooks the port's
 * write callback; each chunk written becomes zero or more exchanges, whose replies pass the
 * optional fault injector and are queued on the port by clock time. `lineFreeUs_` carries over
 * between chunks, so replies never overlap on the line.
 */
#include "support/sim_port.h"

#include <algorithm>
#include <cmath>

namespace orventa::sim {

SimulatedPort::SimulatedPort(platform::MemoryPort &port, const platform::Sleeper &clock,
                             VirtualController &controller)
    : port_(port), clock_(clock), controller_(controller) {
    port_.onWrite = [this](const std::uint8_t *data, std::size_t n) { onWrite(data, n); };
}

void SimulatedPort::onWrite(const std::uint8_t *data, std::size_t n) {
    const std::int64_t now = clock_.nowUs();
    for (auto &exchange : controller_.receiveFrames(data, n, now)) {
        FaultedReply out{std::move(exchange.reply), 0};
        if (faults_)
            out = faults_->apply(exchange.frame, std::move(out.bytes), now);
        if (out.bytes.empty())
            continue;
        // A three-byte reply to a chunk at 0 starts at 1000 us and ends at 1521, so a second reply
        // to that chunk starts at 1521.
        const std::int64_t start = std::max(now + replyLatencyUs + out.delayUs, lineFreeUs_);
        if (!baudPacing) {
            port_.deliver(out.bytes, start);
            lineFreeUs_ = start;
        } else {
            for (std::size_t i = 0; i < out.bytes.size(); ++i) {
                // A byte can be read once its stop bit is in.
                const auto at = start + std::int64_t(std::llround(double(i + 1) * kByteTimeUs));
                port_.deliver({out.bytes[i]}, at);
            }
            lineFreeUs_ = start + std::int64_t(std::llround(double(out.bytes.size()) * kByteTimeUs));
        }
        bytesSent += out.bytes.size();
    }
}

} // namespace orventa::sim
