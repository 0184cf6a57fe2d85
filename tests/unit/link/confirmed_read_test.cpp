// Confirmed reads: a value counts only when two clean replies agree, whatever the line does to single
// replies (dropped, a byte flipped, stray bytes, a wrong echo, silence).
#include "link/command_frame.h"
#include "link/confirmed_read.h"
#include "link/exchanges.h"
#include "platform/memory_port.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

using namespace orventa;

namespace {

// A device that answers each 'd' with the next scripted reply (an empty one is no reply at all), and
// each record word 'P' at once with its echo, while `answersRecords` holds.
struct ScriptedDevice {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::deque<std::vector<std::uint8_t>> replies;
    int asks = 0;
    bool answersRecords = true;

    ScriptedDevice() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *b, std::size_t n) {
            if (n == 6 && b[0] == 'P' && answersRecords)
                port.deliver({'e', b[1], 0, 0, 0, ';'}, clock.nowUs() + 1000);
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

TEST(ConfirmedRead, AValueNeedsAClearLeadThatGrowsWithTheCorruptionSeen) {
    // Each script ends in right replies enough for any lead; `asks` is what the read may cost at most.
    struct Case {
        const char *what;
        std::vector<std::vector<std::uint8_t>> replies;
        std::optional<std::uint16_t> expected;
        int asks;
    };
    auto withStray = word(21, 2);
    withStray.push_back(0x55);
    const auto rights = [](std::vector<std::vector<std::uint8_t>> first) {
        for (int i = 0; i < 16; ++i)
            first.push_back(word(21, 2));
        return first;
    };
    const std::vector<Case> cases = {
        // A line that has shown no corruption: two agreeing replies; lost replies are no corruption.
        {"clean line", rights({}), 2, 2},
        {"dropped replies", rights({{}, word(21, 2), {}}), 2, 4},
        // One corruption among a handful of replies: the lead needed grows to six.
        {"first value byte flipped", rights({word(21, 0x0102)}), 2, 7},
        {"second value byte flipped", rights({word(21, 2), word(21, 6)}), 2, 8},
        {"a repeated corruption does not outvote", rights({word(21, 6), word(21, 2), word(21, 6)}), 2, 16},
        // Failed replies with bytes show a line that corrupts, whether or not the value was hit.
        {"wrong echo and a stray byte are not counted but raise the lead", rights({word(20, 9), withStray}),
         2, 16},
        // At most three times the largest lead and eight more asks.
        {"no value leads",
         [] {
             std::vector<std::vector<std::uint8_t>> replies;
             for (std::uint16_t v = 1; v <= 60; ++v)
                 replies.push_back(word(21, v));
             return replies;
         }(),
         std::nullopt, 50},
    };
    for (const auto &c : cases) {
        ScriptedDevice d;
        d.replies.assign(c.replies.begin(), c.replies.end());
        link::TConfirmedReader reader(d.link);
        EXPECT_EQ(link::ConfirmParameterWord(reader, d.link, 21), c.expected) << c.what;
        EXPECT_LE(d.asks, c.asks) << c.what;
    }
}

TEST(ConfirmedRead, CorruptedRepliesNeverOutvoteTheController) {
    // A full read asks words 20 and 21, then the check confirms word 21 (0x0102). A reply can come
    // right, not at all, or with a value byte flipped: `same` flips the same bit every time, as a
    // stuck data bit does, so its corruptions agree with each other.
    const auto right = word(21, 0x0102);
    const auto same = word(21, 0x0102 ^ 0x0400);
    const std::vector<std::uint8_t> none;
    const auto repeat = [](const std::vector<std::uint8_t> &reply, int n) {
        return std::vector<std::vector<std::uint8_t>>(static_cast<std::size_t>(n), reply);
    };
    const auto join = [](std::vector<std::vector<std::uint8_t>> a,
                         const std::vector<std::vector<std::uint8_t>> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char *what;
        std::vector<std::vector<std::uint8_t>> fullRead; // the replies to words 20 and 21
        std::vector<std::vector<std::uint8_t>> check;    // the replies to the check's asks for 21
        std::optional<std::uint16_t> expected;
        int quietLead = 2;
    };
    const std::vector<Case> cases = {
        // The full read's reply for the item was clean and right, but word 20's reply was lost before
        // it; the check's two asks come back with the same byte corrupted the same way.
        {"the full read's clean reply counts after a lost one",
         {none, right},
         join({same, same}, repeat(right, 12)),
         0x0102},
        // The check after a full read asks for three agreeing replies on a line that showed nothing.
        {"the full read's reply and the first ask corrupted the same way",
         {word(20, 7), same},
         join({same}, repeat(right, 12)),
         0x0102,
         3},
        {"three agreeing corruptions do not outvote one right reply",
         {word(20, 7), right},
         join({same, same, same}, repeat(right, 16)),
         0x0102},
        {"different corruptions each count alone",
         {word(20, 7), word(21, 0x0103)},
         join({word(21, 0x0902), right, word(21, 0x0100)}, repeat(right, 12)),
         0x0102},
        {"a corruption every other reply leaves the value unconfirmed",
         {word(20, 7), right},
         [&] {
             std::vector<std::vector<std::uint8_t>> replies;
             for (int i = 0; i < 30; ++i)
                 replies = join(replies, {same, right});
             return replies;
         }(),
         std::nullopt},
        {"a clean line: the full read's reply and one ask", {word(20, 7), right}, {right}, 0x0102},
    };
    for (const auto &c : cases) {
        ScriptedDevice d;
        d.replies.assign(c.fullRead.begin(), c.fullRead.end());
        d.replies.insert(d.replies.end(), c.check.begin(), c.check.end());
        link::TFirstReplies first(d.link);
        first.Start();
        link::ExchangeParameterWord(d.link, 20);
        link::ExchangeParameterWord(d.link, 21);
        first.Seal();
        d.asks = 0;
        link::TConfirmedReader reader(d.link);
        reader.CountFirstReplies(&first);
        reader.QuietLead = c.quietLead;
        EXPECT_EQ(link::ConfirmParameterWord(reader, d.link, 21), c.expected) << c.what;
        EXPECT_LE(d.asks, static_cast<int>(c.check.size())) << c.what;
    }
}

TEST(ConfirmedRead, ASilentControllerIsGivenUpQuickly) {
    ScriptedDevice d; // answers nothing
    d.answersRecords = false;
    link::TConfirmedReader reader(d.link);
    for (std::uint8_t i = 0; i < 64; ++i)
        EXPECT_FALSE(link::ConfirmParameterWord(reader, d.link, i).has_value());
    EXPECT_TRUE(reader.Silent());
    // No further frames once silent, whether asks for items or asks to get back in step.
    EXPECT_EQ(d.port.written.size(), static_cast<std::size_t>(reader.SilentLimit));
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

namespace {

// A device that answers every 'd' and 'L' frame with the next scripted reply, sent `delayUs` after
// the request (an empty reply is none at all); other frames (writes) get no answer.
struct LateDevice {
    struct Reply {
        std::vector<std::uint8_t> bytes;
        std::int64_t delayUs = 1000;
    };
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::deque<Reply> replies;
    int asks = 0;
    std::int64_t lineFreeUs = 0;

    LateDevice() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *b, std::size_t n) {
            if (n == 6 && b[0] == 'P')
                port.deliver({'e', b[1], 0, 0, 0, ';'},
                             lineFreeUs = std::max(clock.nowUs() + 1000, lineFreeUs + 1100));
            if (n != 6 || (b[0] != 'd' && b[0] != 'L'))
                return;
            ++asks;
            if (replies.empty())
                return;
            const Reply reply = replies.front();
            replies.pop_front();
            if (reply.bytes.empty())
                return;
            // One transmitter: a reply follows the one before it.
            lineFreeUs = std::max(clock.nowUs() + reply.delayUs, lineFreeUs + 1100);
            port.deliver(reply.bytes, lineFreeUs);
        };
        link.OpenPort();
    }
};

std::vector<std::uint8_t> cellReply(std::uint8_t value) {
    return {'d', 0, 0, value, 0, ';'};
}

} // namespace

TEST(ConfirmedRead, EveryCleanReplyIsKeptButOnlyThoseInStepCountForTheirValue) {
    // Three cells of column 0 read one after the other; what is kept for each afterwards. A map reply
    // that came while an earlier reply was owed may be the earlier cell's: it only counts against
    // other values.
    using K = link::TKeptReply;
    struct Case {
        const char *what;
        std::vector<LateDevice::Reply> replies;
        bool writeBetween, writeAfter;
        std::vector<std::vector<K>> kept;
    };
    const std::vector<Case> cases = {
        {"clean run",
         {{cellReply(10)}, {cellReply(11)}, {cellReply(12)}},
         false,
         false,
         {{{10, true}}, {{11, true}}, {{12, true}}}},
        // Cell 0's reply comes after its wait and fills cell 1's (whose own reply is lost): without an
        // echo it would pass for cell 1's value.
        {"a late reply is kept only against other values",
         {{cellReply(10), 60'000}, {}, {cellReply(12)}},
         false,
         false,
         {{}, {{10, false}}, {{12, false}}}},
        {"a reply with stray bytes is not kept",
         {{cellReply(10)}, {{'d', 0, 0, 11, 0, ';', 0x55}}, {cellReply(12)}},
         false,
         false,
         {{{10, true}}, {}, {{12, false}}}},
        {"a write between drops what came before it",
         {{cellReply(10)}, {cellReply(11)}, {cellReply(12)}},
         true,
         false,
         {{}, {{11, false}}, {{12, false}}}},
        {"a write after the run drops everything",
         {{cellReply(10)}, {cellReply(11)}, {cellReply(12)}},
         false,
         true,
         {{}, {}, {}}},
    };
    for (const auto &c : cases) {
        LateDevice d;
        d.replies.assign(c.replies.begin(), c.replies.end());
        link::TFirstReplies first(d.link);
        first.Start();
        for (std::uint8_t r = 0; r < 3; ++r) {
            link::ExchangeMapCell(d.link, r, 0);
            if (c.writeBetween && r == 0)
                link::cmd::ParamWriteArm(d.link, 5);
        }
        if (c.writeAfter)
            link::cmd::ParamWriteArm(d.link, 5);
        first.Seal();
        link::ExchangeMapCell(d.link, 0, 0); // heard no more once sealed
        for (std::uint8_t r = 0; r < 3; ++r)
            EXPECT_EQ(first.Take(link::RequestKey('L', r, 0)), c.kept[r]) << c.what << " cell " << int(r);
        EXPECT_EQ(first.Size(), 0u) << c.what;
    }
}

TEST(ConfirmedRead, AKeptReplyCountsAsTheFirstOfTwoAgreeing) {
    struct Case {
        const char *what;
        std::uint16_t kept;
        std::vector<std::vector<std::uint8_t>> replies;
        std::optional<std::uint16_t> expected;
        int asks;
    };
    const std::vector<Case> cases = {
        {"agreeing reply", 2, {word(21, 2)}, 2, 1},
        // A kept value the controller does not confirm is one vote like any other.
        {"kept value flipped",
         6,
         {word(21, 2), word(21, 2), word(21, 2), word(21, 2), word(21, 2), word(21, 2)},
         2,
         6},
    };
    for (const auto &c : cases) {
        ScriptedDevice d;
        d.replies.push_back(word(21, c.kept));
        d.replies.insert(d.replies.end(), c.replies.begin(), c.replies.end());
        link::TFirstReplies first(d.link);
        first.Start();
        link::ExchangeParameterWord(d.link, 21);
        first.Seal();
        d.asks = 0;
        link::TConfirmedReader reader(d.link);
        reader.CountFirstReplies(&first);
        EXPECT_EQ(link::ConfirmParameterWord(reader, d.link, 21), c.expected) << c.what;
        EXPECT_EQ(d.asks, c.asks) << c.what;
        EXPECT_EQ(first.Size(), 0u) << c.what;
    }
}

namespace {

// A controller that answers every reading request in order from one transmitter: each reply leaves
// its scripted latency after its request (1 ms once the script is used up) and no sooner than
// `gapUs` after the reply before it. A stall shows as one long latency: the requests queued behind
// it are then answered one per gap. Parameter and map words answer with `value(k)`, record words
// with 0; every reply carries the index it was asked for, which only the parameter and record words'
// tests look at. A scripted byte is flipped in that reply (-1 for none).
struct StallingController {
    struct Reply {
        std::int64_t latencyUs = 1000;
        int flippedByte = -1;
    };
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::deque<Reply> script;
    std::int64_t gapUs = 10'000;
    std::int64_t lineFreeUs = 0;
    static std::uint16_t value(int k) { return static_cast<std::uint16_t>(1000 + 10 * k); }

    StallingController() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *b, std::size_t n) {
            if (n != 6 || (b[0] != '}' && b[0] != 'd' && b[0] != 'P'))
                return;
            const std::uint16_t v = b[0] == 'P' ? 0 : value(b[1]);
            std::vector<std::uint8_t> reply = {std::uint8_t(b[0] == 'P' ? 'e' : 'd'),
                                               b[1],
                                               std::uint8_t(v >> 8),
                                               std::uint8_t(v & 0xFF),
                                               0,
                                               ';'};
            Reply how;
            if (!script.empty()) {
                how = script.front();
                script.pop_front();
            }
            if (how.flippedByte >= 0)
                reply[static_cast<std::size_t>(how.flippedByte)] ^= 0x40;
            lineFreeUs = std::max(clock.nowUs() + how.latencyUs, lineFreeUs + gapUs);
            port.deliver(reply, lineFreeUs);
        };
        link.OpenPort();
    }
};

} // namespace

TEST(ConfirmedRead, ALateReplyIsNeverCountedForTheNextItem) {
    // The controller stalls on one ask and then works through the queued asks slowly: the replies
    // still owed for one item arrive while the next is awaited. Map replies carry no index, so only
    // the line's state can tell them apart.
    struct Case {
        const char *what;
        bool keptFirst; // the first item was read cleanly before (its reply counts as a first one)
        char letter;    // of the first item: 'd' parameter word 63, '}' axis point 13
        std::vector<StallingController::Reply> script;
    };
    const std::vector<Case> cases = {
        {"axis point after a full read", true, '}', {{175'000}}},
        {"axis point without a full read", false, '}', {{175'000}}},
        {"the last parameter word before the first axis point", false, 'd', {{175'000}}},
        {"a late reply with its end mark flipped", true, '}', {{175'000, 5}}},
        {"a late reply with its value flipped", true, '}', {{175'000, 3}}},
    };
    for (const auto &c : cases) {
        StallingController d;
        const auto first = [&](link::TConfirmedReader &reader) {
            return c.letter == 'd' ? link::ConfirmParameterWord(reader, d.link, 63)
                                   : link::ConfirmMapWord(reader, d.link, 13);
        };
        const int firstIndex = c.letter == 'd' ? 63 : 13;
        const std::uint8_t next = c.letter == 'd' ? 0 : 14;
        link::TFirstReplies kept(d.link);
        kept.Start();
        if (c.keptFirst)
            link::ExchangeMapWord(d.link, 13);
        kept.Seal();
        d.script.assign(c.script.begin(), c.script.end());
        link::TConfirmedReader reader(d.link);
        reader.CountFirstReplies(&kept);
        if (const auto v = first(reader)) {
            EXPECT_EQ(*v, StallingController::value(firstIndex)) << c.what;
        }
        for (std::uint8_t k = next; k <= next + 1; ++k) {
            const auto v = link::ConfirmMapWord(reader, d.link, k);
            EXPECT_EQ(v, StallingController::value(k)) << c.what << ": axis point " << int(k);
        }
        EXPECT_GT(reader.Resyncs(), 0) << c.what;
    }
}
