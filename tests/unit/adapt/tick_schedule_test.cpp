// The terminal tool's wizard timers: ticks come on the 50/100 ms schedule whatever each tick costs,
// and only a tick that runs past the next one's time moves the schedule.
#include "adapt/tick_schedule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orventa;

TEST(TickLoop, TicksKeepTheirScheduleWhateverATickCosts) {
    struct Case {
        const char *what;
        std::vector<int> intervals; // of the ticks, in order
        std::vector<int> costs;     // what each tick takes, in ms
        std::vector<std::int64_t> dueMs;
    };
    const std::vector<Case> cases = {
        // A live exchange takes about 14 ms: the ticks still come every 50 ms, not every 64.
        {"50 ms with 14 ms ticks", {50, 50, 50, 50}, {14, 14, 14, 14}, {50, 100, 150, 200}},
        {"a step switching to 100 ms", {50, 50, 100, 100}, {14, 14, 14, 14}, {50, 100, 200, 300}},
        // A write with its read-back inside a tick: the ticks before it do not move.
        {"a tick of 45 ms", {50, 50, 50}, {14, 45, 14}, {50, 100, 150}},
        // A tick that runs past the next one's time: the next comes at once, the schedule goes on
        // from there and no tick is made up for.
        {"a tick of 130 ms", {50, 50, 50, 50}, {14, 130, 14, 14}, {50, 100, 230, 280}},
    };
    for (const auto &c : cases) {
        platform::VirtualClock clock;
        std::size_t n = 0;
        std::vector<std::int64_t> at;
        adapt::RunTickLoop(clock, {.IntervalMs = [&] { return c.intervals[n]; },
                                   .Running = [&] { return n < c.intervals.size(); },
                                   .Tick =
                                       [&] {
                                           at.push_back(clock.nowUs() / 1000);
                                           clock.advanceUs(std::int64_t{c.costs[n]} * 1000);
                                           ++n;
                                           return true;
                                       }});
        EXPECT_EQ(at, c.dueMs) << c.what;
    }
}

TEST(TickLoop, AFalseTickStopsAtOnce) {
    platform::VirtualClock clock;
    int ticks = 0;
    adapt::RunTickLoop(clock, {.IntervalMs = [] { return 50; },
                               .Running = [] { return true; },
                               .Tick = [&] { return ++ticks < 3; }});
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(clock.nowUs(), 150'000);
}
