/*
 * Simulates a serial line on the clock passed in. Delivered bytes wait in pending_ with their
 * arrival times, and queued() and read() release those whose time has come. Writes are recorded
 * and handed to onWrite.
 */
#include "platform/memory_port.h"

#include <algorithm>

namespace orventa::platform {

void MemoryPort::setBusy(const std::string &name, bool busy) {
    if (busy)
        busy_.insert(name);
    else
        busy_.erase(name);
}

void MemoryPort::deliver(const std::vector<std::uint8_t> &bytes, std::int64_t atUs) {
    deliverPaced(bytes, atUs < 0 ? clock_.nowUs() : atUs, 0);
}

void MemoryPort::deliverPaced(const std::vector<std::uint8_t> &bytes, std::int64_t firstUs,
                              std::int64_t spacingUs) {
    // With a spacing of 100 from time 0 and the last waiting byte due at 250, three bytes arrive
    // at 250, 350 and 450.
    std::int64_t t = firstUs;
    for (auto b : bytes) {
        // Bytes keep their order on the line even if a later delivery names an earlier time.
        if (!pending_.empty())
            t = std::max(t, pending_.back().atUs);
        pending_.push_back({t, b});
        t += spacingUs;
    }
}

bool MemoryPort::open(const std::string &name) {
    if (open_ || !devices_.count(name) || busy_.count(name)) {
        // An existing device reports Busy also when this port is already open.
        openFailure_ = !devices_.count(name) ? OpenFailure::NotFound : OpenFailure::Busy;
        return false;
    }
    openFailure_ = OpenFailure::None;
    open_ = true;
    openName_ = name;
    ++opens;
    return true;
}

void MemoryPort::close() {
    if (!open_)
        return;
    open_ = false;
    pulled_ = false;
    openName_.clear();
    // Bytes not yet read are lost, including those due later.
    pending_.clear();
    ++closes;
}

void MemoryPort::setRts(bool raised) {
    // Counts changes of level only; setting the same level again adds nothing.
    if (raised && !rts)
        ++rtsRaises;
    if (!raised && rts)
        ++rtsLowers;
    rts = raised;
}

bool MemoryPort::write(const std::uint8_t *data, std::size_t count) {
    if (!open_ || failWrites_ || pulled_)
        return false;
    written.emplace_back(data, data + count);
    writtenAtUs.push_back(clock_.nowUs());
    // Runs after the write is recorded, so the callback finds it in `written`.
    if (onWrite)
        onWrite(data, count);
    return true;
}

std::size_t MemoryPort::queued() {
    if (!open_)
        return 0;
    const auto now = clock_.nowUs();
    std::size_t n = 0;
    for (const auto &p : pending_) {
        // Arrival times never decrease along the queue, so no later byte can be due.
        if (p.atUs > now)
            break;
        ++n;
    }
    return n;
}

std::size_t MemoryPort::read(std::uint8_t *dst, std::size_t max) {
    const std::size_t n = std::min(max, queued());
    for (std::size_t i = 0; i < n; ++i) {
        dst[i] = pending_.front().byte;
        pending_.pop_front();
    }
    return n;
}

} // namespace orventa::platform
