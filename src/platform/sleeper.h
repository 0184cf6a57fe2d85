#pragma once
// Every pause of the protocol and every receive poll goes through a Sleeper, so tests can run
// a 4.5 s table write on a virtual clock in no time.

#include <cstdint>
#include <functional>
#include <vector>

namespace orventa::platform {

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;
    // Monotonic time in microseconds since an arbitrary start.
    virtual std::int64_t nowUs() const = 0;
};

// Real time: std::this_thread::sleep_for and the steady clock.
class RealSleeper final : public Sleeper {
public:
    void sleepMs(int ms) override;
    std::int64_t nowUs() const override;
    // The protocol's pauses asked for so far (sleeps of 10 ms or more; the receive polls sleep
    // 2 ms), for the terminal tool's --timing.
    std::int64_t pausedMs() const { return pausedMs_; }
    std::int64_t pauseCount() const { return pauseCount_; }

private:
    std::int64_t pausedMs_ = 0;
    std::int64_t pauseCount_ = 0;
};

// Virtual time: sleeping only advances the clock. Listeners run after every advance (a test counts
// the waits a reply costs).
class VirtualClock final : public Sleeper {
public:
    void sleepMs(int ms) override { advanceUs(std::int64_t(ms) * 1000); }
    std::int64_t nowUs() const override { return now_; }
    void advanceUs(std::int64_t us);
    // Total of all sleeps so far, in milliseconds.
    std::int64_t sleptMs() const { return slept_ / 1000; }
    void onAdvance(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

private:
    std::int64_t now_ = 0;
    std::int64_t slept_ = 0;
    std::vector<std::function<void()>> listeners_;
};

RealSleeper &realSleeper();

} // namespace orventa::platform
