#include "sim/pty_runner.h"

#include "platform/pty.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>

namespace orventa::sim {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kByteUs = 10.0 * 1e6 / 57600.0;
constexpr std::size_t kLogLimit = 10000;
constexpr auto kChunk = std::chrono::milliseconds(1);

} // namespace

PtySimulator::PtySimulator(PtySimulatorOptions options) : options_(std::move(options)) {}

PtySimulator::~PtySimulator() {
    stop();
}

bool PtySimulator::start() {
    if (running_) {
        lastError_ = "simulator already running";
        return false;
    }
    pty_ = std::make_unique<platform::PseudoTerminal>();
    if (!pty_->open()) {
        lastError_ = pty_->lastError();
        pty_.reset();
        return false;
    }
    if (!options_.linkPath.empty() && !pty_->link(options_.linkPath)) {
        lastError_ = pty_->lastError();
        pty_.reset();
        return false;
    }
    slavePath_ = pty_->slavePath();
    controller_ = std::make_unique<VirtualController>(options_.controller);
    controller_->logLimit = kLogLimit;
    if (options_.log)
        controller_->onLog = options_.log;
    faults_ = std::make_unique<FaultInjector>(options_.faults);
    controller_->admit = [this](const Frame &frame, std::int64_t nowUs) {
        return faults_->admits(frame, nowUs);
    };
    switchedOff_ = false;
    stopRequested_ = false;
    running_ = true;
    // Started last, because loop uses the terminal, controller and faults without checking that
    // they exist.
    thread_ = std::thread([this] { loop(); });
    return true;
}

void PtySimulator::stop() {
    // The thread must be joined before the close, since it uses pty_ until it ends. Controller and
    // faults stay, so their state can still be read after a stop.
    stopRequested_ = true;
    if (thread_.joinable())
        thread_.join();
    running_ = false;
    if (pty_)
        pty_->close();
}

FaultCounts PtySimulator::faultCounts() {
    std::lock_guard lock(mutex_);
    return faults_ ? faults_->counts() : FaultCounts{};
}

// The mutex is not recursive, so f must not call faultCounts or withController.
void PtySimulator::withController(const std::function<void(VirtualController &)> &f) {
    std::lock_guard lock(mutex_);
    if (controller_)
        f(*controller_);
}

// The adapter's side: each byte comes off the line at its time (at once without pacing), waits in
// the adapter's buffer and goes to the program with the packet it belongs to: when the buffer is
// full, or when the latency timer, started by the first byte in an empty buffer, runs out.
void PtySimulator::sendThroughAdapter(const std::vector<std::uint8_t> &bytes) {
    const auto start = Clock::now();
    const bool paced = options_.baudTiming || options_.cable;
    const auto arrival = [&](std::size_t index) {
        return start + std::chrono::microseconds(paced ? std::llround(double(index + 1) * kByteUs) : 0);
    };
    const auto latency = std::chrono::milliseconds(options_.usbLatencyMs);
    const std::size_t packet = std::size_t(std::max(1, options_.usbPacketBytes));
    std::size_t first = 0;
    while (first < bytes.size() && !stopRequested_) {
        const auto timerEnds = arrival(first) + latency;
        std::size_t last = first;
        // The packet takes bytes until it is full or the next byte comes after the timer ran out.
        while (last + 1 < bytes.size() && last + 1 - first < packet && arrival(last + 1) <= timerEnds)
            ++last;
        const bool full = last + 1 - first == packet;
        std::this_thread::sleep_until(full ? arrival(last) : timerEnds);
        if (stopRequested_ || !pty_->writeAllMaster(bytes.data() + first, last + 1 - first))
            return;
        first = last + 1;
    }
}

void PtySimulator::sendPaced(const std::vector<std::uint8_t> &bytes) {
    if (options_.usbLatencyMs > 0 && !bytes.empty()) {
        sendThroughAdapter(bytes);
        return;
    }
    if (!(options_.baudTiming || options_.cable) || bytes.empty()) {
        pty_->writeAllMaster(bytes.data(), bytes.size());
        return;
    }
    // Bytes leave when their time on the line is up. The thread wakes about once a millisecond and
    // writes whatever is due by then in one chunk (a reader that polls the port cannot tell pieces
    // that close apart), and wakes exactly when the last byte is due, so the reply is complete on
    // time; a wake-up per byte would cost the processor dozens of them per reply.
    const auto start = Clock::now();
    const auto byteDue = [&](std::size_t index) {
        return start + std::chrono::microseconds(std::llround(double(index) * kByteUs));
    };
    const auto lastDue = byteDue(bytes.size() - 1);
    if (options_.wholeReplyOnTime) {
        std::this_thread::sleep_until(lastDue);
        if (!stopRequested_)
            pty_->writeAllMaster(bytes.data(), bytes.size());
        return;
    }
    std::size_t sent = 0;
    while (sent < bytes.size() && !stopRequested_) {
        const auto now = Clock::now();
        const double elapsedUs =
            double(std::chrono::duration_cast<std::chrono::microseconds>(now - start).count());
        const auto due = std::min(bytes.size(), std::size_t(elapsedUs / kByteUs) + 1);
        if (due > sent) {
            if (!pty_->writeAllMaster(bytes.data() + sent, due - sent))
                return;
            sent = due;
            continue;
        }
        std::this_thread::sleep_until(std::min(std::max(byteDue(sent), now + kChunk), lastDue));
    }
}

void PtySimulator::loop() {
    struct Outgoing {
        Clock::time_point at;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Outgoing> queue;
    // With `cable`: request bytes on their way down the line, taken when their last byte is through.
    std::deque<Outgoing> incoming;
    auto lineFree = Clock::now();
    const auto origin = Clock::now();
    std::uint8_t buf[512];

    const auto take = [&](const std::uint8_t *data, std::size_t n, Clock::time_point now) {
        const auto nowUs = std::chrono::duration_cast<std::chrono::microseconds>(now - origin).count();
        std::lock_guard lock(mutex_);
        for (auto &exchange : controller_->receiveFrames(data, n, nowUs)) {
            auto out = faults_->apply(exchange.frame, std::move(exchange.reply), nowUs);
            if (out.bytes.empty())
                continue;
            auto at = now + std::chrono::microseconds(options_.replyLatencyUs + out.delayUs);
            if (!queue.empty())
                at = std::max(at, queue.back().at);
            queue.push_back({at, std::move(out.bytes)});
        }
        for (const std::string &note : faults_->takeNotes())
            if (options_.log)
                options_.log(note);
        if (faults_->switchedOff())
            switchedOff_ = true;
    };

    while (!stopRequested_) {
        int waitMs = 20;
        const auto nextDue = [&](const std::deque<Outgoing> &q) {
            if (q.empty())
                return;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(q.front().at - Clock::now());
            waitMs = std::min(waitMs, int(std::clamp<std::int64_t>(left.count(), 0, 20)));
        };
        nextDue(queue);
        nextDue(incoming);
        if (pty_->waitReadable(waitMs)) {
            const std::size_t n = pty_->readMaster(buf, sizeof buf);
            if (n > 0 && options_.cable) {
                // The bytes left the program now; the last of them is through the line n byte
                // times later (after what is still on its way).
                const auto now = Clock::now();
                lineFree =
                    std::max(lineFree, now) + std::chrono::microseconds(std::llround(double(n) * kByteUs));
                incoming.push_back({lineFree, std::vector<std::uint8_t>(buf, buf + n)});
            } else if (n > 0) {
                take(buf, n, Clock::now());
            }
        }
        while (!incoming.empty() && incoming.front().at <= Clock::now() && !stopRequested_) {
            const auto bytes = std::move(incoming.front().bytes);
            const auto at = incoming.front().at;
            incoming.pop_front();
            take(bytes.data(), bytes.size(), at);
        }
        if (!incoming.empty() && incoming.front().at - Clock::now() < std::chrono::milliseconds(1) &&
            (queue.empty() || incoming.front().at < queue.front().at))
            std::this_thread::sleep_until(incoming.front().at);
        while (!queue.empty() && queue.front().at <= Clock::now() && !stopRequested_) {
            const auto bytes = std::move(queue.front().bytes);
            queue.pop_front();
            sendPaced(bytes);
        }
        // A reply due within a millisecond: wait for it here rather than in poll's granularity.
        if (!queue.empty() && queue.front().at - Clock::now() < std::chrono::milliseconds(1))
            std::this_thread::sleep_until(queue.front().at);
    }
}

} // namespace orventa::sim
