#include "adapt/tick_schedule.h"

namespace orventa::adapt {

void RunTickLoop(platform::Sleeper &sleeper, const TTickLoop &loop) {
    std::int64_t dueUs = sleeper.nowUs();
    while (loop.Running()) {
        dueUs += std::int64_t{loop.IntervalMs()} * 1000;
        const std::int64_t now = sleeper.nowUs();
        if (dueUs < now)
            dueUs = now; // the tick before ran past this one's time: start again from now
        // The sleeper counts whole milliseconds: the rest of a millisecond is waited off in the
        // next pause, since the times are kept in microseconds.
        if (const std::int64_t waitMs = (dueUs - now) / 1000; waitMs > 0)
            sleeper.sleepMs(static_cast<int>(waitMs));
        if (!loop.Tick())
            break;
    }
}

} // namespace orventa::adapt
