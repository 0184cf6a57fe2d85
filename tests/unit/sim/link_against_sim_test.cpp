// The controller link talking to the virtual controller over the simulated port: every reading
// exchange is accepted within the link's polling, and the link's write groups are complete.
#include "link/exchanges.h"
#include "link/serial_link.h"
#include "link/write_groups.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;

namespace {

// The rig is a base class so that port and clock already exist when the link member is built on
// them. The constructor body runs after both and can open the port at once.
struct LinkRig : sim::SimRig {
    LinkRig() {
        link.OpenPort();
        clock.advanceUs(10'000'000); // 10 s after switch-on
    }
    link::TSerialLink link{port, clock};
};

} // namespace

TEST(SimWithLink, EveryReadingExchangeIsAcceptedWithBaudPacing) {
    LinkRig rig;
    ASSERT_TRUE(rig.link.State().PortOpen);
    link::LiveWords words{};
    EXPECT_EQ(link::ExchangeLive(rig.link, words), link::LiveReplyResult::Accepted);
    EXPECT_GT(words[13], 0u); // ignition period
    EXPECT_GT(words[0], 0u);  // petrol time of cylinder 1
    EXPECT_TRUE(link::ExchangeIdentify(rig.link).has_value());
    EXPECT_EQ(link::ExchangeParameterWord(rig.link, 0), std::optional<std::uint16_t>(0xAAAA));
    // 266 is 0x010A, whose two bytes differ, so swapped bytes would show here; the marker 0xAAAA
    // could not reveal that.
    EXPECT_EQ(link::ExchangeRecordWord(rig.link, 61), std::optional<std::uint16_t>(266));
    EXPECT_EQ(link::ExchangeMapWord(rig.link, 0), std::optional<std::uint16_t>(6912));
    EXPECT_EQ(link::ExchangeMapCell(rig.link, 11, 6), std::optional<std::uint8_t>(115));
    EXPECT_EQ(link::ExchangeBand(rig.link, 11), std::optional<std::uint8_t>(115));
    // The controller counts requests it refuses, so zero shows that the link sent no index out of
    // range and no stray write step.
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}

TEST(SimWithLink, WriteGroupsOfTheLinkAreComplete) {
    LinkRig rig;
    link::WriteParameterWordGroup(rig.link, 5, 40);
    link::WriteMapWordGroup(rig.link, 3, 1700);
    // The last argument is the whole word 32: 120 in the high byte for row 4, and 115 in the low
    // byte, which keeps row 5 as it was.
    link::WriteMapCellGroup(rig.link, 4, 2, 120, 32, 120 << 8 | 115);
    link::WriteBandGroup(rig.link, 3, 130);
    link::WriteRecordWords6263Group(rig.link, 0x1307, 0x2000);
    link::WriteRecordWordGroup(rig.link, 0, 'A' << 8 | 'B');
    std::array<std::int32_t, 64> table{};
    // The table is copied from the controller after the first group, so word 5 keeps its 40 when
    // all words are written back.
    for (int i = 0; i < 64; ++i)
        table[std::size_t(i)] = rig.ctl.memory.params[std::size_t(i)];
    // A negative value travels as 16-bit two's complement: 65536 - 20 is 65516, or 0xFFEC.
    table[48] = -20;
    link::WriteAllParameterWordsGroup(rig.link, table);

    // On failure the first log entry is printed; the empty check keeps front() off an empty log.
    EXPECT_EQ(rig.ctl.protocolErrors, 0) << (rig.ctl.protocolLog.empty() ? "" : rig.ctl.protocolLog.front());
    EXPECT_EQ(rig.ctl.memory.params[5], 40);
    EXPECT_EQ(rig.ctl.memory.params[48], 0xFFEC);
    EXPECT_EQ(rig.ctl.memory.mapWords[3], 1700);
    EXPECT_EQ(rig.ctl.memory.cell(4, 2), 120);
    EXPECT_EQ(rig.ctl.memory.bands[3], 130);
    EXPECT_EQ(rig.ctl.memory.records[62], 0x1307);
    EXPECT_EQ(rig.ctl.memory.records[63], 0x2000);
    EXPECT_EQ(rig.ctl.memory.records[0], 'A' << 8 | 'B');
}

TEST(SimWithLink, BadChecksumIsSeenByTheLink) {
    LinkRig rig;
    sim::FaultOptions o;
    o.badChecksum = 1;
    sim::FaultInjector faults(o);
    rig.sim.setFaults(&faults);
    link::LiveWords words{};
    // Length and end sign of the reply are intact, so the link must name the checksum as the
    // cause.
    EXPECT_EQ(link::ExchangeLive(rig.link, words), link::LiveReplyResult::ChecksumFailure);
}
