#pragma once
// The wizard timers of the calibration as a loop, for a program without an event loop (the terminal
// tool). A tick is due every interval after the one before it was due, as a timer's: the time a
// tick takes (its live exchange, a write and its read-back) does not move the ticks after it. Only
// a tick that ran past the next one's time makes the schedule start again from when it ended, so
// that late ticks never come in a burst.

#include "platform/sleeper.h"

#include <functional>

namespace orventa::adapt {

struct TTickLoop {
    // The interval of the tick now due, in milliseconds (the machine's TimerInterval).
    std::function<int()> IntervalMs;
    // Whether another tick is wanted.
    std::function<bool()> Running;
    // One tick; false stops the loop at once (an abort).
    std::function<bool()> Tick;
};

// Runs the loop until Running is false or a Tick returns false.
void RunTickLoop(platform::Sleeper &sleeper, const TTickLoop &loop);

} // namespace orventa::adapt
