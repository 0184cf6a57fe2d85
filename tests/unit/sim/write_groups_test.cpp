// Write groups: a value is stored only by a complete group in the right order with matching
// indexes and values; everything else stores nothing and is counted.
#include "sim/controller.h"

#include <gtest/gtest.h>

using namespace orventa::sim;

namespace {

struct Step {
    char letter;
    std::uint8_t p1, p2, p3;
};

// Sends the steps 20 ms apart and ignores the replies. The time starts at zero again in each call,
// so logged times count from the start of that call.
void send(VirtualController &c, const std::vector<Step> &steps) {
    std::int64_t t = 0;
    for (const auto &s : steps) {
        c.receive(encodeFrame(s.letter, s.p1, s.p2, s.p3), t);
        t += 20'000;
    }
}

} // namespace

TEST(SimWriteGroups, CompleteGroupsStore) {
    VirtualController c;
    // The last step repeats the value of the step before, and only a match stores it. Parameter
    // words take three steps, record words two.
    send(c, {{'K', 5, 0, 0}, {'E', 5, 0, 40}, {'D', 5, 0, 40}});
    EXPECT_EQ(c.memory.params[5], 40);
    send(c, {{'K', 48, 0, 0}, {'E', 48, 0xFF, 0xEC}, {'D', 48, 0xFF, 0xEC}});
    EXPECT_EQ(c.memory.params[48], 0xFFEC);
    send(c, {{'M', 62, 0, 0}, {'U', 62, 0x12, 0x0A}});
    EXPECT_EQ(c.memory.records[62], 0x120A);
    send(c, {{']', 3, 0x06, 0xC0}, {'>', 3, 0, 0}, {'_', 3, 0x06, 0xC0}});
    EXPECT_EQ(c.memory.mapWords[3], 0x06C0);
    // Row 4 of column 2 lives in word 18 + (24 + 4) / 2 = 32, high byte; row 5 is its partner.
    send(c, {{'F', 4, 2, 120}, {'>', 32, 0, 0}, {'_', 32, 120, 99}});
    EXPECT_EQ(c.memory.cell(4, 2), 120);
    EXPECT_EQ(c.memory.cell(5, 2), 99);
    // The last step writes both bytes of the word. Row 5 falls into the same word, 18 + (24 + 5) /
    // 2 = 32 in whole numbers, but in its low byte, so the high byte must repeat 120 or row 4
    // would be lost.
    send(c, {{'F', 5, 2, 101}, {'>', 32, 0, 0}, {'_', 32, 120, 101}});
    EXPECT_EQ(c.memory.cell(5, 2), 101);
    send(c, {{'!', 3, 3, 130}, {'4', 3, 0, 0}, {'7', 3, 0, 130}});
    EXPECT_EQ(c.memory.bands[3], 130);
    EXPECT_EQ(c.protocolErrors, 0);
    EXPECT_TRUE(c.protocolLog.empty());
}

TEST(SimWriteGroups, BrokenGroupsStoreNothing) {
    struct Case {
        const char *name;
        std::vector<Step> steps;
        // Expected number of counted errors; after a step fails, the remaining steps of its group
        // have nothing to belong to and count as well.
        int errors;
    };
    // A wrong index or value costs one error for that step. A 'K' that cuts off an open group
    // costs one for the group left behind. A 'D' straight after 'K' costs two, since it cuts off a
    // group and has none that it could finish. So in the last row '>' after '!' counts two and '_'
    // one more, which makes three.
    const Case cases[] = {
        {"E without K", {{'E', 5, 0, 40}, {'D', 5, 0, 40}}, 2},
        {"D without E", {{'K', 5, 0, 0}, {'D', 5, 0, 40}}, 2},
        {"E names another word", {{'K', 5, 0, 0}, {'E', 6, 0, 40}, {'D', 5, 0, 40}}, 2},
        {"D names another word", {{'K', 5, 0, 0}, {'E', 5, 0, 40}, {'D', 6, 0, 40}}, 1},
        {"D carries another value", {{'K', 5, 0, 0}, {'E', 5, 0, 40}, {'D', 5, 0, 41}}, 1},
        {"K again before D", {{'K', 5, 0, 0}, {'E', 5, 0, 40}, {'K', 5, 0, 0}}, 1},
        {"read inside the group", {{'K', 5, 0, 0}, {'E', 5, 0, 40}, {'V', 0, 0, 0}, {'D', 5, 0, 40}}, 2},
        {"K out of range", {{'K', 64, 0, 0}, {'E', 64, 0, 40}, {'D', 64, 0, 40}}, 3},
        {"U without M", {{'U', 62, 0x12, 0x0A}}, 1},
        {"U names another word", {{'M', 62, 0, 0}, {'U', 63, 0x12, 0x0A}}, 1},
        {"map word: > names another", {{']', 3, 0x06, 0xC0}, {'>', 4, 0, 0}, {'_', 3, 0x06, 0xC0}}, 2},
        {"map word: _ other value", {{']', 3, 0x06, 0xC0}, {'>', 3, 0, 0}, {'_', 3, 0x06, 0xC1}}, 1},
        {"map word: > missing", {{']', 3, 0x06, 0xC0}, {'_', 3, 0x06, 0xC0}}, 2},
        {"map word: axis 17", {{']', 17, 0x06, 0xC0}, {'>', 17, 0, 0}, {'_', 17, 0x06, 0xC0}}, 3},
        {"cell: wrong word", {{'F', 4, 2, 120}, {'>', 33, 0, 0}, {'_', 33, 120, 115}}, 2},
        {"cell: value in the wrong byte", {{'F', 4, 2, 120}, {'>', 32, 0, 0}, {'_', 32, 115, 120}}, 1},
        {"cell: outside the map", {{'F', 12, 0, 120}, {'>', 24, 0, 0}, {'_', 24, 120, 115}}, 3},
        {"band: two indexes differ", {{'!', 3, 4, 130}, {'4', 3, 0, 0}, {'7', 3, 0, 130}}, 3},
        {"band: 7 other value", {{'!', 3, 3, 130}, {'4', 3, 0, 0}, {'7', 3, 0, 131}}, 1},
        {"band: 7 high byte set", {{'!', 3, 3, 130}, {'4', 3, 0, 0}, {'7', 3, 1, 130}}, 1},
        {"band: 4 missing", {{'!', 3, 3, 130}, {'7', 3, 0, 130}}, 2},
        {"band: steps of a map word", {{'!', 3, 3, 130}, {'>', 3, 0, 0}, {'_', 3, 0, 130}}, 3},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        VirtualController c;
        // A full copy of the memory, so that a write landing in the wrong table is noticed too.
        const auto before = c.memory;
        send(c, k.steps);
        EXPECT_EQ(c.memory.params, before.params);
        EXPECT_EQ(c.memory.records, before.records);
        EXPECT_EQ(c.memory.mapWords, before.mapWords);
        EXPECT_EQ(c.memory.bands, before.bands);
        EXPECT_EQ(c.protocolErrors, k.errors);
        // This must be an ASSERT: front() below needs a log that is not empty, and each case
        // expects at least one error.
        ASSERT_EQ(c.protocolLog.size(), std::size_t(k.errors));
        EXPECT_NE(c.protocolLog.front().find("protocol error"), std::string::npos);
    }
}

TEST(SimWriteGroups, ABrokenGroupDoesNotSpoilTheNextOne) {
    VirtualController c;
    // The second 'K' discards the group for word 5 and opens its own, which then completes. Word 5
    // keeps its factory value 35.
    send(c, {{'K', 5, 0, 0}, {'K', 6, 0, 0}, {'E', 6, 0, 7}, {'D', 6, 0, 7}});
    EXPECT_EQ(c.memory.params[5], 35);
    EXPECT_EQ(c.memory.params[6], 7);
    EXPECT_EQ(c.protocolErrors, 1);
}

TEST(SimWriteGroups, AReadThatBreaksAGroupIsStillAnswered) {
    VirtualController c;
    c.receive(encodeFrame('K', 5), 0);
    // The read ends the open group and counts one error, but the reply is still a full six-byte
    // word reply.
    EXPECT_EQ(c.receive(encodeFrame('d', 5), 0).size(), 6u);
    EXPECT_EQ(c.protocolErrors, 1);
}

TEST(SimWriteGroups, WholeTableWriteEndsWithTheMarker) {
    ControllerOptions o;
    o.memory.unprogrammed = true;
    VirtualController c(o);
    std::vector<Step> steps;
    // Word 0 is left for last because it holds the marker: a write that stops halfway leaves the
    // controller without it, so a partly filled table does not look programmed.
    for (int i = 63; i >= 1; --i) {
        // Each word gets its own value above 255, so a mixed-up index or a lost high byte would
        // show: word 1 gets 1001, which is 0x03E9.
        const auto v = std::uint16_t(1000 + i);
        steps.push_back({'K', std::uint8_t(i), 0, 0});
        steps.push_back({'E', std::uint8_t(i), std::uint8_t(v >> 8), std::uint8_t(v & 0xFF)});
        steps.push_back({'D', std::uint8_t(i), std::uint8_t(v >> 8), std::uint8_t(v & 0xFF)});
    }
    steps.push_back({'K', 0, 0, 0});
    steps.push_back({'E', 0, 0xAA, 0xAA});
    steps.push_back({'D', 0, 0xAA, 0xAA});
    send(c, steps);
    EXPECT_EQ(c.protocolErrors, 0);
    EXPECT_EQ(c.memory.params[0], kProgrammedMarker);
    EXPECT_EQ(c.memory.params[1], 1001);
    EXPECT_EQ(c.memory.params[63], 1063);
    // 64 words of three steps make 192 frames. The first goes out at zero, so the last one is
    // stamped 191 x 20 ms.
    ASSERT_EQ(c.frameLog.size(), 192u);
    EXPECT_EQ(c.frameLog.back().letter, 'D');
    EXPECT_EQ(c.frameLog.back().atUs, 191 * 20'000);
}

TEST(SimWriteGroups, ImmediateCommands) {
    VirtualController c;
    // These commands act on a single frame and need no group. The mask comes from the last two
    // parameters, high byte first.
    c.receive(encodeFrame('O', 0, 0x01, 0x05), 0);
    EXPECT_EQ(c.memory.injectorMask, 0x0105);
    c.setCurrentErrors(0x0001);
    // No reading is taken between setting and clearing the error, so word 27 must remember it from
    // the moment it is set. 'X' then wipes that memory.
    c.setCurrentErrors(0);
    EXPECT_EQ(c.liveWords(0)[27], 0x0001);
    c.receive(encodeFrame('X'), 0);
    EXPECT_EQ(c.liveWords(0)[27], 0);
    c.receive(encodeFrame('G'), 0);
    EXPECT_EQ(c.liveWords(0)[16], 1);
    c.receive(encodeFrame('B'), 0);
    EXPECT_EQ(c.liveWords(0)[16], 0);
    EXPECT_EQ(c.protocolErrors, 0);
}
