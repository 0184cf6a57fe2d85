// Reply shapes of every reading command, and the controller's side of frame assembly.
#include "sim/controller.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace orventa::sim;

namespace {

// Sends a request as real bytes through the frame parser and returns the reply. An empty result
// means that the controller did not answer.
std::vector<std::uint8_t> ask(VirtualController &c, char letter, std::uint8_t p1 = 0, std::uint8_t p2 = 0,
                              std::uint8_t p3 = 0, std::int64_t nowUs = 0) {
    return c.receive(encodeFrame(letter, p1, p2, p3), nowUs);
}

// Adds bytes from up to, but not including, to. The start value 0u makes the sum run in unsigned
// int, and only the result is cut to eight bits.
std::uint8_t sum(const std::vector<std::uint8_t> &r, std::size_t from, std::size_t to) {
    return std::uint8_t(
        std::accumulate(r.begin() + std::ptrdiff_t(from), r.begin() + std::ptrdiff_t(to), 0u) & 0xFF);
}

} // namespace

// A request is the letter, three parameter bytes, the sum of these four modulo 256, and ';'. For
// 'E' the sum 0x45 + 0x35 + 0x01 + 0x90 is 0x10B, which leaves 0x0B.
TEST(SimFrames, RequestBytesMatchTheWireFormat) {
    EXPECT_EQ(encodeFrame('V'), (std::vector<std::uint8_t>{0x56, 0, 0, 0, 0x56, 0x3B}));
    EXPECT_EQ(encodeFrame('E', 53, 0x01, 0x90),
              (std::vector<std::uint8_t>{0x45, 0x35, 0x01, 0x90, 0x0B, 0x3B}));
    EXPECT_EQ(encodeFrame('D', 63, 0xFF, 0xFF)[4], 0x81);
    EXPECT_EQ(encodeFrame('!', 3, 3, 115), (std::vector<std::uint8_t>{0x21, 3, 3, 0x73, 0x9A, 0x3B}));
}

TEST(SimReplies, LiveReplyHas67BytesAndAChecksumOverTheWords) {
    VirtualController c;
    const auto r = ask(c, 'V', 0, 0, 0, 20'000'000);
    ASSERT_EQ(r.size(), 67u);
    EXPECT_EQ(r[0], 'V');
    EXPECT_EQ(r[66], ';');
    EXPECT_EQ(r[65], sum(r, 1, 65));
    // Live word 13 (ignition period) sits at bytes 37..38, word 0 at 63..64.
    const auto words = c.liveWords(20'000'000);
    // Words travel last one first, high byte first: word n starts at byte 63 - 2n, so word 13
    // starts at 37. The words are taken at the same model time as the reply, or the engine would
    // have moved on between them.
    EXPECT_EQ(r[37] << 8 | r[38], words[13]);
    EXPECT_EQ(r[63] << 8 | r[64], words[0]);
}

TEST(SimReplies, IdentificationCarriesTheConfiguredVersions) {
    VirtualController plain;
    // This reply has five bytes, one fewer than a word reply, with the two versions behind the
    // letter and then the checksum over all three: 0x49 + 0x43 + 0x0C is 0x98.
    EXPECT_EQ(ask(plain, 'I'),
              (std::vector<std::uint8_t>{'I', 0x43, 12, std::uint8_t('I' + 0x43 + 12), ';'}));
    ControllerOptions o;
    o.hardwareVersion = 0x93;
    o.softwareVersion = 25;
    VirtualController c(o);
    const auto r = ask(c, 'I');
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1], 0x93);
    EXPECT_EQ(r[2], 25);
    EXPECT_EQ(r[4], ';');
}

TEST(SimReplies, WordRepliesEchoTheIndexAndCarryTheValue) {
    VirtualController c;
    c.memory.params[48] = 0xFFEC;
    c.memory.records[61] = 0x1234;
    c.memory.mapWords[5] = 0xABCD;
    // Rows 4 and 5 share a memory word, so the cases read both: 99 must appear in row 4 while row
    // 5 keeps 115.
    c.memory.setCell(4, 2, 99);
    c.memory.bands[7] = 131;

    struct Case {
        char letter;
        std::uint8_t p1, p2;
        std::vector<std::uint8_t> head; // bytes 0..3
    };
    // The first reply byte is not always the request letter: 'P' is answered with 'e', and '}',
    // 'L' and '2' with 'd'. '2' sends its index twice, but the reply carries it once, followed by
    // a zero byte.
    const Case cases[] = {
        {'d', 48, 0, {'d', 48, 0xFF, 0xEC}}, {'d', 0, 0, {'d', 0, 0xAA, 0xAA}},
        {'P', 61, 0, {'e', 61, 0x12, 0x34}}, {'}', 5, 0, {'d', 5, 0xAB, 0xCD}},
        {'L', 4, 2, {'d', 4, 2, 99}},        {'L', 5, 2, {'d', 5, 2, 115}},
        {'2', 7, 7, {'d', 7, 0, 131}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(1, k.letter) + " " + std::to_string(k.p1));
        const auto r = ask(c, k.letter, k.p1, k.p2);
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.begin() + 4), k.head);
        EXPECT_EQ(r[4], sum(r, 0, 4));
        EXPECT_EQ(r[5], ';');
    }
    EXPECT_EQ(c.protocolErrors, 0);
}

// Most of these requests lie just past an end. The map holds 12 rows by 7 columns, two cells to a
// word, behind 18 axis words: 18 + 84 / 2 is 60, so word 60 is the first one missing. The request
// with 3 and 4 fails because its two indexes differ.
TEST(SimReplies, ReadsOutOfRangeAreNotAnsweredAndCounted) {
    VirtualController c;
    EXPECT_TRUE(ask(c, 'd', 64).empty());
    EXPECT_TRUE(ask(c, 'P', 200).empty());
    EXPECT_TRUE(ask(c, '}', 60).empty());
    EXPECT_TRUE(ask(c, 'L', 12, 0).empty());
    EXPECT_TRUE(ask(c, 'L', 0, 7).empty());
    EXPECT_TRUE(ask(c, '2', 3, 4).empty());
    EXPECT_TRUE(ask(c, '2', 12, 12).empty());
    EXPECT_EQ(c.protocolErrors, 7);
    EXPECT_EQ(c.protocolLog.size(), 7u);
}

TEST(SimReplies, FactoryMemoryAndOptions) {
    VirtualController c;
    EXPECT_EQ(c.memory.params[0], kProgrammedMarker);
    EXPECT_EQ(c.memory.params[22], 0x0040);
    EXPECT_EQ(c.memory.params[14], 4608);
    // The low byte of record word 63 tells a saved car (0) from an unsaved one (255).
    EXPECT_EQ(c.memory.records[63] & 0xFF, 0);
    EXPECT_EQ(c.memory.cell(11, 6), 115);

    ControllerOptions o;
    o.memory.unprogrammed = true;
    o.memory.carUnsaved = true;
    VirtualController fresh(o);
    EXPECT_NE(fresh.memory.params[0], kProgrammedMarker);
    // An unprogrammed controller is known by a missing marker, and word 0 need not be zero for
    // that.
    EXPECT_NE(fresh.memory.params[0], 0);
    EXPECT_EQ(fresh.memory.records[63] & 0xFF, 255);
    EXPECT_EQ(fresh.memory.params[1], 115); // the rest of the table is intact
}

TEST(SimReplies, RecordTextIsPackedHighByteFirst) {
    VirtualController c;
    // Registration number at offset 0: "WX 4711K" padded with blanks to 12.
    EXPECT_EQ(c.memory.records[0], 'W' << 8 | 'X');
    // Characters 6 and 7 share word 3. The eight characters fill words 0 to 3, and the padding
    // fills words 4 and 5.
    EXPECT_EQ(c.memory.records[3], '1' << 8 | 'K');
    EXPECT_EQ(c.memory.records[4], ' ' << 8 | ' ');
    EXPECT_EQ(c.memory.records[5], ' ' << 8 | ' ');
    EXPECT_EQ(c.memory.records[40] >> 8, 0); // byte 80 is the zero byte
}

TEST(SimParser, ResynchronisesOnGarbageSplitAnywhere) {
    // Garbage, a frame, a cut-short frame, a frame, a frame with a bad checksum, a frame.
    std::vector<std::uint8_t> line = {0x00, 0x3B, 0xFF, 'd'};
    auto add = [&](const std::vector<std::uint8_t> &f) { line.insert(line.end(), f.begin(), f.end()); };
    add(encodeFrame('I'));
    add({'d', 5, 0});
    add(encodeFrame('d', 7));
    auto bad = encodeFrame('d', 9);
    // One flipped bit spoils the checksum while letter and end sign still look right.
    bad[4] ^= 1;
    add(bad);
    add(encodeFrame('P', 61));

    // A chunk of one byte splits each frame at every place, and the last size delivers the whole
    // line at once. The result must not depend on where the splits fall.
    for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(7), line.size()}) {
        SCOPED_TRACE(chunk);
        VirtualController c;
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < line.size(); i += chunk) {
            const auto r = c.receive(line.data() + i, std::min(chunk, line.size() - i), 0);
            out.insert(out.end(), r.begin(), r.end());
        }
        ASSERT_EQ(c.frameLog.size(), 3u);
        EXPECT_EQ(c.frameLog[0].letter, 'I');
        EXPECT_EQ(c.frameLog[1].letter, 'd');
        EXPECT_EQ(c.frameLog[1].p1, 7);
        EXPECT_EQ(c.frameLog[2].letter, 'P');
        EXPECT_EQ(out.size(), 5u + 6u + 6u);
        // Dropped are the four garbage bytes, the three of the cut-short frame and the six with
        // the bad checksum.
        EXPECT_EQ(c.droppedBytes(), 4u + 3u + 6u);
    }
}

TEST(SimParser, UnknownLetterWithValidChecksumIsGarbage) {
    VirtualController c;
    EXPECT_TRUE(c.receive(encodeFrame('Z', 1, 2, 3), 0).empty());
    EXPECT_EQ(c.receive(encodeFrame('I'), 0).size(), 5u);
    ASSERT_EQ(c.frameLog.size(), 1u);
    // All six bytes count as dropped and the frame is not logged, yet the next request is answered
    // normally.
    EXPECT_EQ(c.droppedBytes(), 6u);
}
