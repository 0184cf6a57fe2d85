/*
 * Checks an in-memory serial port whose input is timed by a virtual clock. The fixture registers
 * two devices, and a test then opens one, schedules bytes on it and moves the clock by hand, so no
 * real time passes. Bytes count as queued once the clock reaches their due time. The port also
 * keeps counters and records of opens, closes, writes and RTS changes, which the tests read
 * directly.
 */
#include "platform/memory_port.h"

#include <gtest/gtest.h>

namespace orventa::platform {
namespace {

class MemoryPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        port.addDevice("COM1");
        port.addDevice("COM2");
    }
    // Declared before the port because members are built in declaration order and the port is
    // constructed from this clock.
    VirtualClock clock;
    MemoryPort port{clock};
};

TEST_F(MemoryPortTest, OpensOnlyExistingFreePortsOnce) {
    port.setBusy("COM2", true);
    EXPECT_FALSE(port.open("COM3"));
    EXPECT_FALSE(port.open("COM2"));
    ASSERT_TRUE(port.open("COM1"));
    EXPECT_EQ(port.openName(), "COM1");
    EXPECT_FALSE(port.open("COM1"));
    port.close();
    port.setBusy("COM2", false);
    EXPECT_TRUE(port.open("COM2"));
    // Five opens were tried, but the missing, busy and already open cases do not count.
    EXPECT_EQ(port.opens, 2);
    EXPECT_EQ(port.closes, 1);
}

TEST_F(MemoryPortTest, DeliveredBytesBecomeReadableWhenTheClockReachesThem) {
    ASSERT_TRUE(port.open("COM1"));
    // The first byte is due after 1000 us and the others follow 500 us apart, so they fall due at
    // 1000, 1500 and 2000 us.
    port.deliverPaced({'a', 'b', 'c'}, 1000, 500);
    std::uint8_t buf[8];
    EXPECT_EQ(port.queued(), 0u);
    clock.sleepMs(1);
    EXPECT_EQ(port.queued(), 1u);
    clock.advanceUs(499);
    EXPECT_EQ(port.queued(), 1u);
    clock.advanceUs(1);
    ASSERT_EQ(port.read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 'a');
    // The clock stands at 1500 us, so 'b' has arrived behind 'a' while 'c' is still 500 us away.
    EXPECT_EQ(port.queued(), 1u);
    clock.sleepMs(5);
    ASSERT_EQ(port.read(buf, sizeof buf), 2u);
    EXPECT_EQ(buf[0], 'b');
    EXPECT_EQ(buf[1], 'c');
}

TEST_F(MemoryPortTest, LaterDeliveryNeverOvertakesEarlierBytes) {
    ASSERT_TRUE(port.open("COM1"));
    port.deliver({'1'}, 2000);
    port.deliver({'2'}); // "now", but behind '1' on the line
    EXPECT_EQ(port.queued(), 0u);
    clock.sleepMs(2);
    std::uint8_t buf[4];
    ASSERT_EQ(port.read(buf, sizeof buf), 2u);
    EXPECT_EQ(buf[0], '1');
    EXPECT_EQ(buf[1], '2');
}

TEST_F(MemoryPortTest, WritesAreRecordedAndCanBeMadeToFail) {
    const std::uint8_t frame[] = {'V', 0, 0, 0, 'V', ';'};
    EXPECT_FALSE(port.write(frame, sizeof frame)); // not open
    ASSERT_TRUE(port.open("COM1"));
    std::vector<std::uint8_t> seen;
    port.onWrite = [&](const std::uint8_t *d, std::size_t n) { seen.assign(d, d + n); };
    clock.sleepMs(3);
    ASSERT_TRUE(port.write(frame, sizeof frame));
    EXPECT_EQ(seen, std::vector<std::uint8_t>(frame, frame + 6));
    ASSERT_EQ(port.written.size(), 1u);
    // The write is stamped with the virtual time in microseconds: 3 ms of sleep gives 3000.
    EXPECT_EQ(port.writtenAtUs[0], 3000);

    port.failWrites(true);
    EXPECT_FALSE(port.write(frame, sizeof frame));
    EXPECT_EQ(port.written.size(), 1u);
}

TEST_F(MemoryPortTest, RtsEdgesAreCountedAndCloseDropsPendingInput) {
    ASSERT_TRUE(port.open("COM1"));
    port.setRts(true);
    // Repeating the current level is no edge, so the raise count stays at 1.
    port.setRts(true);
    port.setRts(false);
    EXPECT_EQ(port.rtsRaises, 1);
    EXPECT_EQ(port.rtsLowers, 1);
    EXPECT_FALSE(port.rts);

    port.deliver({'x', 'y'});
    port.close();
    EXPECT_EQ(port.queued(), 0u);
    // Reopening must not bring back the two bytes that close() dropped.
    ASSERT_TRUE(port.open("COM1"));
    EXPECT_EQ(port.queued(), 0u);
}

} // namespace
} // namespace orventa::platform
