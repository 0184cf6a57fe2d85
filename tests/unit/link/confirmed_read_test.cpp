// Confirmed reads: a value counts only when two clean replies agree, whatever the line does to single
// replies (dropped, a byte flipped, stray bytes, a wrong echo, silence).
#include "link/confirmed_read.h"
#include "link/exchanges.h"
#include "platform/memory_port.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <deque>

using namespace orventa;

namespace {

// A device that answers each 'd' with the next scripted reply (an empty one is no reply at all).
struct ScriptedDevice {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::deque<std::vector<std::uint8_t>> replies;
    int asks = 0;

    ScriptedDevice() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *b, std::size_t n) {
            if (n != 6 || b[0] != 'd')
                return;
            ++asks;
            if (replies.empty())
                return;
            auto reply = replies.front();
            replies.pop_front();
            if (!reply.empty())
                port.deliver(reply, clock.nowUs() + 1000);
        };
        link.OpenPort();
    }
};

std::vector<std::uint8_t> word(std::uint8_t index, std::uint16_t value) {
    return {'d', index, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF),
            0,   ';'};
}

} // namespace

TEST(ConfirmedRead, TwoAgreeingRepliesAreNeededAndAFlippedByteIsOutvoted) {
    struct Case {
        const char *what;
        std::vector<std::vector<std::uint8_t>> replies;
        std::optional<std::uint16_t> expected;
        int asks;
    };
    auto withStray = word(21, 2);
    withStray.push_back(0x55);
    const std::vector<Case> cases = {
        {"clean line", {word(21, 2), word(21, 2)}, 2, 2},
        {"first value byte flipped", {word(21, 0x0102), word(21, 2), word(21, 2), word(21, 2)}, 2, 4},
        {"second value byte flipped", {word(21, 2), word(21, 6), word(21, 2), word(21, 2)}, 2, 4},
        {"a repeated corruption does not outvote",
         {word(21, 6), word(21, 2), word(21, 6), word(21, 2), word(21, 2), word(21, 2)},
         2,
         6},
        {"dropped replies", {{}, word(21, 2), {}, word(21, 2)}, 2, 4},
        {"wrong echo and a stray byte are not counted",
         {word(20, 9), withStray, word(21, 2), word(21, 2)},
         2,
         4},
        {"no two agree",
         {word(21, 1), word(21, 2), word(21, 3), word(21, 4), word(21, 5), word(21, 6), word(21, 7),
          word(21, 8)},
         std::nullopt,
         8},
    };
    for (const auto &c : cases) {
        ScriptedDevice d;
        d.replies.assign(c.replies.begin(), c.replies.end());
        link::TConfirmedReader reader(d.link);
        EXPECT_EQ(link::ConfirmParameterWord(reader, d.link, 21), c.expected) << c.what;
        EXPECT_EQ(d.asks, c.asks) << c.what;
    }
}

TEST(ConfirmedRead, ASilentControllerIsGivenUpQuickly) {
    ScriptedDevice d; // answers nothing
    link::TConfirmedReader reader(d.link);
    for (std::uint8_t i = 0; i < 64; ++i)
        EXPECT_FALSE(link::ConfirmParameterWord(reader, d.link, i).has_value());
    EXPECT_TRUE(reader.Silent());
    EXPECT_EQ(d.asks, reader.SilentLimit); // no further asks once silent
}

TEST(ConfirmedRead, NeverAcceptsAWrongValueFromAFaultyLine) {
    // Every reading exchange of the catalogue against the virtual controller with heavy faults.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        sim::SimRig rig;
        link::TSerialLink link(rig.port, rig.clock);
        link.OpenPort();
        sim::FaultInjector faults(sim::FaultOptions{
            .drop = 0.1, .corrupt = 0.2, .wrongEcho = 0.05, .unsolicited = 0.05, .seed = seed});
        rig.sim.setFaults(&faults);
        link::TConfirmedReader reader(link);
        for (std::uint8_t i = 0; i < 64; ++i) {
            if (i >= 35 && i <= 38)
                continue; // the working-time counters run on
            if (const auto v = link::ConfirmParameterWord(reader, link, i)) {
                EXPECT_EQ(*v, rig.ctl.memory.params[i]) << "seed " << seed << " word " << int(i);
            }
        }
        for (std::uint8_t k = 0; k < 17; ++k)
            if (const auto v = link::ConfirmMapWord(reader, link, k)) {
                EXPECT_EQ(*v, rig.ctl.memory.mapWords[k]) << "seed " << seed << " axis " << int(k);
            }
        for (std::uint8_t r = 0; r < 12; ++r)
            if (const auto v = link::ConfirmMapCell(reader, link, r, 3)) {
                EXPECT_EQ(*v, rig.ctl.memory.cell(r, 3)) << "seed " << seed << " cell " << int(r);
            }
        for (std::uint8_t b = 0; b < 12; ++b)
            if (const auto v = link::ConfirmBand(reader, link, b)) {
                EXPECT_EQ(*v, rig.ctl.memory.bands[b]) << "seed " << seed << " band " << int(b);
            }
        if (const auto v = link::ConfirmRecordWord(reader, link, 61)) {
            EXPECT_EQ(*v, rig.ctl.memory.records[61]) << "seed " << seed;
        }
        EXPECT_GT(faults.counts().corrupted, 0);
    }
}
