/*
 * Spends and measures time on the real or the virtual clock; realSleeper() hands out one instance
 * for the whole process, so its pause totals add up over all its users.
 */
#include "platform/sleeper.h"

#include <chrono>
#include <thread>

namespace orventa::platform {

void RealSleeper::sleepMs(int ms) {
    if (ms >= 10) {
        pausedMs_ += ms;
        ++pauseCount_;
    }
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t RealSleeper::nowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void VirtualClock::advanceUs(std::int64_t us) {
    if (us < 0)
        return;
    // Both counters move before the listeners run, so these already see the new time.
    now_ += us;
    slept_ += us;
    for (auto &l : listeners_)
        l();
}

RealSleeper &realSleeper() {
    static RealSleeper sleeper;
    return sleeper;
}

} // namespace orventa::platform
