// The simulated port: a frame written on the memory port is answered on the virtual clock.
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa::sim;

namespace {

// Takes what has arrived by now without moving the clock. 256 bytes are more than the longest
// reply, and the vector is cut to the count that read() returns.
std::vector<std::uint8_t> readAll(orventa::platform::MemoryPort &port) {
    std::vector<std::uint8_t> out(256);
    out.resize(port.read(out.data(), out.size()));
    return out;
}

} // namespace

TEST(SimPort, ReplyArrivesPacedAfterTheLatency) {
    SimRig rig;
    ASSERT_TRUE(rig.port.open("COM1"));
    const auto frame = encodeFrame('V');
    rig.port.write(frame.data(), frame.size());
    EXPECT_EQ(rig.port.queued(), 0u);
    // 1000 us of latency and one byte time of 174 us (10 bits at 57600 baud) bring exactly the
    // first byte; the other 66 need a byte time each.
    rig.clock.advanceUs(1000 + 174);
    EXPECT_EQ(rig.port.queued(), 1u);
    rig.clock.advanceUs(66 * 174);
    const auto r = readAll(rig.port);
    ASSERT_EQ(r.size(), 67u);
    EXPECT_EQ(r[0], 'V');
    EXPECT_EQ(r[66], ';');
    // 67 bytes at 57600 8N1 take about 11.6 ms.
    EXPECT_GT(1000 + 67 * kByteTimeUs, 12'600);
}

TEST(SimPort, UnpacedReplyArrivesAtOnceAndWritesReachTheController) {
    SimRig rig;
    rig.sim.baudPacing = false;
    ASSERT_TRUE(rig.port.open("COM1"));
    for (const auto &f : {encodeFrame('K', 5), encodeFrame('E', 5, 0, 40), encodeFrame('D', 5, 0, 40)}) {
        rig.port.write(f.data(), f.size());
        // Each write is followed by 20 ms, so the later read request is logged at 60000 us.
        rig.clock.sleepMs(20);
    }
    EXPECT_EQ(rig.ctl.memory.params[5], 40);
    const auto f = encodeFrame('d', 5);
    rig.port.write(f.data(), f.size());
    rig.clock.advanceUs(1000);
    EXPECT_EQ(readAll(rig.port), (std::vector<std::uint8_t>{'d', 5, 0, 40, std::uint8_t('d' + 5 + 40), ';'}));
    EXPECT_EQ(rig.ctl.frameLog.back().atUs, 60'000);
}

TEST(SimPort, FaultsAreApplied) {
    SimRig rig;
    FaultOptions o;
    o.delayMs = 50;
    FaultInjector faults(o);
    rig.sim.setFaults(&faults);
    ASSERT_TRUE(rig.port.open("COM1"));
    const auto f = encodeFrame('I');
    rig.port.write(f.data(), f.size());
    // At 40 ms the 50 ms delay still holds everything back. By 55 ms the delay, 1 ms of latency
    // and five byte times, about 51.9 ms together, have passed.
    rig.clock.advanceUs(40'000);
    EXPECT_EQ(rig.port.queued(), 0u);
    rig.clock.advanceUs(15'000);
    EXPECT_EQ(rig.port.queued(), 5u);
}

TEST(SimPort, OptionsReachTheController) {
    ControllerOptions o;
    o.memory.carUnsaved = true;
    SimRig rig{o};
    // The options must be given when the rig is built, because they shape the memory the
    // controller starts with.
    EXPECT_EQ(rig.ctl.memory.records[63] & 0xFF, 255);
}
