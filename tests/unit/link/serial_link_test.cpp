/*
 * Checks the serial link from the bytes of one frame up to timed groups of writes. Commands are
 * packed into six-byte frames and recorded by an in-memory port, while replies are queued with an
 * arrival time on a virtual clock and collected by polling every 2 ms. The exchanges join the two:
 * send a request, wait for a fixed number of bytes, then check the letter, the end mark and, where
 * the reply has them, the echoed index or the checksum. Timing is compared exactly, so a change to
 * the polls or pauses shows up here.
 */
#include "link/command_frame.h"
#include "link/exchanges.h"
#include "link/serial_link.h"
#include "link/write_groups.h"
#include "platform/memory_port.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace orventa;
using namespace orventa::link;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct LinkRig : ::testing::Test {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    TSerialLink link{port, clock};
    std::vector<std::string> messages;

    LinkRig() {
        port.addDevice("COM1");
        port.addDevice("COM2");
        // Collects what would be shown to the user, so tests can check both the text and its
        // absence.
        link.SetShowMessage([this](const std::string &m) { messages.push_back(m); });
    }
    // A failed ASSERT here leaves only this helper: the calling test goes on and may report
    // further failures.
    void open() {
        link.OpenPort();
        ASSERT_TRUE(link.State().PortOpen);
    }
    // Builds a valid live reply of 67 bytes: 'V', 32 words with the high byte first, a checksum
    // and ';'. The words count up from base in sending order, so a test can tell where each one
    // lands after unpacking.
    static Bytes liveReply(std::uint16_t base) {
        Bytes r(67);
        r[0] = 'V';
        for (int n = 0; n < 32; ++n) {
            const std::uint16_t w = static_cast<std::uint16_t>(base + n);
            r[1 + 2 * n] = static_cast<std::uint8_t>(w >> 8);
            r[2 + 2 * n] = static_cast<std::uint8_t>(w & 0xFF);
        }
        // Sums the 64 data bytes only, without the letter, and keeps the low byte. With base 1 the
        // words 1 to 32 add up to 528, or 0x210, so the checksum is 0x10.
        r[65] = static_cast<std::uint8_t>(std::accumulate(r.begin() + 1, r.begin() + 65, 0u) & 0xFF);
        r[66] = ';';
        return r;
    }
};

// Expected frames come from BuildFrame itself, so the tests that use this check arguments and
// order. The byte layout is pinned by the literal values in the next test.
Bytes frame(char letter, int p1, int p2, int p3) {
    auto f = BuildFrame(letter, std::uint8_t(p1), std::uint8_t(p2), std::uint8_t(p3));
    return Bytes(f.Bytes.begin(), f.Bytes.end());
}

} // namespace

// The fifth byte is the low byte of the sum of the first four. For 'E' with 53 and 400 that is
// 0x45 + 0x35 + 0x01 + 0x90 = 0x10B, which leaves 0x0B.
TEST(CommandFrame, BytesAndChecksums) {
    struct Case {
        char letter;
        int p1, p2, p3;
        Bytes expected;
    } cases[] = {
        {'V', 0, 0, 0, {0x56, 0x00, 0x00, 0x00, 0x56, 0x3B}},
        {'E', 53, 0x01, 0x90, {0x45, 0x35, 0x01, 0x90, 0x0B, 0x3B}},
        {'O', 0, 0x00, 0xFF, {0x4F, 0x00, 0x00, 0xFF, 0x4E, 0x3B}},
        {'!', 3, 3, 115, {0x21, 0x03, 0x03, 0x73, 0x9A, 0x3B}},
        {'D', 63, 0xFF, 0xFF, {0x44, 0x3F, 0xFF, 0xFF, 0x81, 0x3B}}, // the checksum wraps
        {'d', 35, 0, 0, {0x64, 0x23, 0x00, 0x00, 0x87, 0x3B}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frame(c.letter, c.p1, c.p2, c.p3), c.expected) << c.letter;
}

TEST_F(LinkRig, CatalogueSendersPackArguments) {
    open();
    // 400 is 0x0190, so it travels as 1 and 0x90, high byte first.
    cmd::ParamWriteValue(link, 53, 400);
    cmd::InjectorMask(link, 0x100FF); // only the low 16 bits travel
    // Band commands carry the band number twice, in both the first and the second argument.
    cmd::BandSet(link, 3, 115);
    cmd::BandRead(link, 9);
    cmd::MapCellSet(link, 4, 2, 105);
    ASSERT_EQ(port.written.size(), 5u);
    EXPECT_EQ(port.written[0], frame('E', 53, 1, 0x90));
    EXPECT_EQ(port.written[1], frame('O', 0, 0, 0xFF));
    EXPECT_EQ(port.written[2], frame('!', 3, 3, 115));
    EXPECT_EQ(port.written[3], frame('2', 9, 9, 0));
    EXPECT_EQ(port.written[4], frame('F', 4, 2, 105));
    EXPECT_EQ(port.rtsRaises, 5);
    EXPECT_FALSE(port.rts); // lowered after each frame
}

TEST_F(LinkRig, FailedWriteLeavesRtsRaisedAndIsIgnored) {
    open();
    port.failWrites(true);
    cmd::LiveRequest(link);
    EXPECT_TRUE(port.rts);
    EXPECT_TRUE(port.written.empty());
}

TEST_F(LinkRig, PortLifecycle) {
    EXPECT_FALSE(link.ClosePort()); // never opened: nothing changes
    EXPECT_FALSE(link.State().PortOpen);

    // Index 8 is past COM8 and is ignored, so the name stays as it was.
    link.SelectPort(8);
    EXPECT_EQ(link.PortName(), "COM1");
    link.SelectPort(1);
    EXPECT_EQ(link.PortName(), "COM2");
    open();
    // Set by hand so that the close inside SelectPort has an answer to clear.
    link.MarkControllerAnswered();
    link.SelectPort(0); // closes first
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_FALSE(link.State().ControllerAnswered);
    EXPECT_EQ(link.PortName(), "COM1");

    link.SetPortName("COM5"); // does not exist
    link.OpenPort();
    EXPECT_FALSE(link.State().PortOpen);
    // A device that does not exist leaves the port closed without a message. Only the state tells
    // the caller.
    EXPECT_TRUE(messages.empty());
}

TEST_F(LinkRig, OpeningTwiceLeavesTheLinkClosedAndReleasesTheHandle) {
    open();
    link.MarkControllerAnswered();
    // The second open does not keep the first one: it reports the port as already open, then gives
    // up the handle and the answer too.
    link.OpenPort();
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_FALSE(link.State().ControllerAnswered);
    EXPECT_FALSE(port.isOpen());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Port już otwarty !!");
    open(); // the device is free again
}

TEST_F(LinkRig, ReplyInOnePieceEndsOnTheSecondPoll) {
    open();
    port.deliver({'d', 7, 1, 2, 0, ';'});
    link.ReceiveReply(6);
    EXPECT_TRUE(link.ReplyComplete());
    // The first poll at 2 ms reads all six bytes. The link ends the wait only on the poll after
    // that, at 4 ms.
    EXPECT_EQ(clock.sleptMs(), 4);
}

TEST_F(LinkRig, ExtraPollAfterExpectedCountStillAppends) {
    open();
    // Five bytes before the first poll, the sixth one poll later.
    port.deliver({'d', 7, 1, 2, 0});
    port.deliver({';'}, 3000);
    // The poll at 2 ms reaches the expected five bytes. The ';' that arrives at 3 ms is picked up
    // by the closing poll at 4 ms and stored at index 5.
    link.ReceiveReply(5);
    EXPECT_TRUE(link.ReplyComplete());
    EXPECT_EQ(link.ReceiveBuffer()[5], ';');
}

TEST_F(LinkRig, MissingReplyKeepsOldBytesAndIsIncomplete) {
    open();
    port.deliver({'d', 7, 1, 2, 0, ';'});
    link.ReceiveReply(6);
    const auto before = link.ReceiveBuffer();
    const auto t0 = clock.sleptMs();
    link.ReceiveReply(6);
    EXPECT_FALSE(link.ReplyComplete());
    EXPECT_EQ(clock.sleptMs() - t0, 42); // 21 polls of 2 ms
    // The buffer is not cleared before a wait, so its contents mean something only when the reply
    // is complete.
    EXPECT_EQ(link.ReceiveBuffer(), before);
}

TEST_F(LinkRig, LastBytesOnTheTwentyFirstPollAreNotComplete) {
    open();
    port.deliver({'d', 7, 1, 2, 0});
    // The 21st poll falls at 42 ms and does read this byte, but no poll is left to confirm the
    // count, so the reply is treated as missing.
    port.deliver({';'}, 41000); // read by the 21st poll
    link.ReceiveReply(6);
    EXPECT_FALSE(link.ReplyComplete());
}

TEST_F(LinkRig, ExcessBeyondTheBufferIsDiscarded) {
    open();
    Bytes flood(300, 0x55);
    port.deliver(flood);
    link.ReceiveReply(67);
    EXPECT_TRUE(link.ReplyComplete());
    EXPECT_EQ(link.ReceiveBuffer()[127], 0x55);
    // The total counts every byte read from the port, including those that were not stored, so it
    // can exceed the buffer and must not be used as an index into it.
    EXPECT_EQ(link.ReceivedTotal(), 300u);
}

TEST_F(LinkRig, FragmentedLiveReplyIsAssembledAtAnySplit) {
    open();
    const Bytes reply = liveReply(0x0100);
    // (split offset, gap in microseconds between the two pieces)
    const std::pair<int, int> splits[] = {{1, 1000}, {6, 2500}, {33, 7000}, {66, 3000}, {60, 20000}};
    for (auto [at, gap] : splits) {
        // The clock keeps running from one split to the next, so arrival times are counted from
        // the present moment.
        const auto now = clock.nowUs();
        port.deliver(Bytes(reply.begin(), reply.begin() + at), now + 500);
        port.deliver(Bytes(reply.begin() + at, reply.end()), now + 500 + gap);
        LiveWords words{};
        link.ReceiveReply(kLiveReplyLength);
        EXPECT_EQ(ValidateLiveReply(link.ReceiveBuffer(), link.ReplyComplete()), LiveReplyResult::Accepted)
            << "split at " << at;
        UnpackLiveWords(link.ReceiveBuffer(), words);
        // Unpacking reverses the order: the word sent first lands at index 31 and the one sent
        // last at index 0.
        EXPECT_EQ(words[31], 0x0100u);
        EXPECT_EQ(words[0], 0x0100u + 31);
    }
}

TEST_F(LinkRig, PacedLiveReplyAtLineSpeedCompletes) {
    open();
    // Ten bits at 57600 take about 174 us. The last of the 67 bytes arrives at 1000 + 66 * 174 =
    // 12484 us, well before the polls run out.
    port.deliverPaced(liveReply(7), clock.nowUs() + 1000, 174); // 57600 8N1
    LiveWords words{};
    EXPECT_EQ(ExchangeLive(link, words), LiveReplyResult::Accepted);
}

// The polls before a live reply can have crossed the line are one wait: the reply ends exactly when
// reading every 2 ms would have ended it (one poll after the read that brought its last byte),
// with a few wake-ups instead of one per poll.
TEST_F(LinkRig, LiveReplyAtLineSpeedEndsAsEveryPollWouldWithFewWakeUps) {
    open();
    int waits = 0;
    // Counts how often the clock is moved forward, which stands for the number of wake-ups.
    clock.onAdvance([&] { ++waits; });
    // First byte's arrival after the request, in microseconds; 174 us a byte.
    for (const std::int64_t firstUs : {0, 400, 1000, 3000, 9000}) {
        const std::int64_t start = clock.nowUs();
        const std::int64_t lastUs = firstUs + 66 * 174;
        port.deliverPaced(liveReply(7), start + firstUs, 174);
        waits = 0;
        ASSERT_TRUE(link.ReceiveReply(kLiveReplyLength)) << firstUs;
        // Rounds the last arrival up to the next 2 ms poll and adds the closing one. With firstUs
        // 0 the last byte comes at 11484 us, is read at 12000, and the wait ends at 14000.
        const std::int64_t everyPollEndsUs = ((lastUs + 1999) / 2000 + 1) * 2000;
        EXPECT_EQ(clock.nowUs() - start, everyPollEndsUs) << firstUs;
        // Allows two waits plus one for each 2 ms by which the reply starts late. For 9000 us the
        // limit is 7, where polling all the way would take 12.
        EXPECT_LE(waits, 2 + (firstUs + 1999) / 2000) << firstUs;
        EXPECT_EQ(ValidateLiveReply(link.ReceiveBuffer(), link.ReplyComplete()), LiveReplyResult::Accepted);
    }
    // No reply: the same 21 polls of 2 ms.
    const std::int64_t start = clock.nowUs();
    EXPECT_FALSE(link.ReceiveReply(kLiveReplyLength));
    EXPECT_EQ(clock.nowUs() - start, 42000);
}

TEST_F(LinkRig, LiveValidation) {
    open();
    LiveWords words{};
    // A recognisable filling, so the checks below can show that a refused reply leaves the
    // caller's words untouched.
    words.fill(0xBEEF);

    Bytes bad = liveReply(1);
    bad[65] = static_cast<std::uint8_t>(bad[65] + 1);
    // The hook holds a reference to bad, so each later assignment changes the next reply without
    // setting the hook again.
    port.onWrite = [&](const std::uint8_t *, std::size_t) { port.deliver(bad, clock.nowUs() + 1000); };
    EXPECT_EQ(ExchangeLive(link, words), LiveReplyResult::ChecksumFailure);
    EXPECT_EQ(words[0], 0xBEEFu);

    bad = liveReply(1);
    bad[66] = ':';
    // A wrong end mark gives a different result from a wrong checksum, so callers can tell the two
    // apart.
    EXPECT_EQ(ExchangeLive(link, words), LiveReplyResult::Rejected);

    bad = liveReply(1);
    bad.resize(60); // short
    EXPECT_EQ(ExchangeLive(link, words), LiveReplyResult::Rejected);
    EXPECT_EQ(words[0], 0xBEEFu);

    bad = liveReply(1);
    EXPECT_EQ(ExchangeLive(link, words), LiveReplyResult::Accepted);
    // Base 1 makes the last word sent 1 + 31 = 32, and that one lands at index 0.
    EXPECT_EQ(words[0], 32u);
    EXPECT_EQ(words[31], 1u);
}

TEST_F(LinkRig, UnsolicitedBytesSpoilTheNextReply) {
    open();
    // These two bytes are read ahead of the real answer and push its 'd' from index 0 to index 2,
    // so the letter check fails.
    port.deliver({'x', 'y'}); // a late answer nobody read
    port.onWrite = [&](const std::uint8_t *, std::size_t) {
        port.deliver({'d', 5, 0, 9, 0, ';'}, clock.nowUs() + 1000);
    };
    EXPECT_FALSE(ExchangeParameterWord(link, 5).has_value());
    port.onWrite = [&](const std::uint8_t *, std::size_t) {
        port.deliver({'d', 5, 0, 9, 0, ';'}, clock.nowUs() + 1000);
    };
    // The failed exchange has read the stray bytes along with the reply, so the same request now
    // starts with an empty input and succeeds.
    EXPECT_EQ(ExchangeParameterWord(link, 5), std::optional<std::uint16_t>(9));
}

TEST_F(LinkRig, WordRepliesCheckLetterEndAndEcho) {
    open();
    Bytes reply;
    port.onWrite = [&](const std::uint8_t *, std::size_t) { port.deliver(reply, clock.nowUs() + 1000); };
    // Byte 1 repeats the index that was asked for. It is 6 here and 7 was requested, so the word
    // must not be used.
    reply = {'d', 6, 0x12, 0x34, 0, ';'};
    EXPECT_FALSE(ExchangeParameterWord(link, 7).has_value()); // wrong echo
    reply = {'d', 7, 0x12, 0x34, 0, ';'};
    EXPECT_EQ(ExchangeParameterWord(link, 7), std::optional<std::uint16_t>(0x1234));
    reply = {'e', 7, 0xFF, 0xFE, 0, ';'};
    EXPECT_EQ(ExchangeRecordWord(link, 7), std::optional<std::uint16_t>(0xFFFE));
    reply = {'d', 7, 0xFF, 0xFE, 0, ';'};
    EXPECT_FALSE(ExchangeRecordWord(link, 7).has_value()); // record replies start with 'e'
    reply = {'d', 0xEE, 0x01, 0x02, 0, ';'};
    EXPECT_EQ(ExchangeMapWord(link, 3), std::optional<std::uint16_t>(0x0102)); // any byte [1]
    // Cells and bands take only the low byte of the word: 0x0102 gives 0x02.
    EXPECT_EQ(ExchangeMapCell(link, 1, 2), std::optional<std::uint8_t>(0x02));
    EXPECT_EQ(ExchangeBand(link, 4), std::optional<std::uint8_t>(0x02));
    reply = {'I', 3, 12, 0x99, ';'};
    auto id = ExchangeIdentify(link);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->hardware, 3);
    EXPECT_EQ(id->software, 12);
    reply = {'I', 3, 12, 0x99, ':'};
    EXPECT_FALSE(ExchangeIdentify(link).has_value());
    // All five bytes arrived, but the exchange withdraws the completed state when the end mark is
    // wrong.
    EXPECT_FALSE(link.ReplyComplete());
}

TEST_F(LinkRig, WriteGroupsKeepOrderAndPauses) {
    open();
    WriteParameterWordGroup(link, 53, 400);
    WriteMapWordGroup(link, 2, 0x0102);
    WriteBandGroup(link, 3, 115);
    // Each frame is paired with the time in ms at which it must be written. The parameter word,
    // for instance, waits 10 before 'K', then 30 before 'E' and 20 before 'D'.
    std::vector<std::pair<Bytes, std::int64_t>> expected = {
        {frame('K', 53, 0, 0), 10},   {frame('E', 53, 1, 0x90), 40}, {frame('D', 53, 1, 0x90), 60},
        {frame(']', 2, 1, 2), 80},    {frame('>', 2, 0, 0), 90},     {frame('_', 2, 1, 2), 110},
        {frame('!', 3, 3, 115), 140}, {frame('4', 3, 0, 0), 150},    {frame('7', 3, 0, 115), 180},
    };
    ASSERT_EQ(port.written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(port.written[i], expected[i].first) << i;
        EXPECT_EQ(port.writtenAtUs[i] / 1000, expected[i].second) << i;
    }
    // The last frame goes out at 180 ms, so the final group ends with a pause of 10 ms that
    // separates it from whatever is sent next.
    EXPECT_EQ(clock.sleptMs(), 190);
}

TEST_F(LinkRig, WholeTableEndsWithTheMarker) {
    open();
    std::array<std::int32_t, 64> words{};
    for (int i = 0; i < 64; ++i)
        words[i] = i * 3 - 20; // negatives travel as their low 16 bits
    int lastProgress = 0;
    WriteAllParameterWordsGroup(link, words, [&](int n) { lastProgress = n; });
    ASSERT_EQ(port.written.size(), 64u * 3);
    // The table is sent from index 63 down to 0, with three frames for each word.
    EXPECT_EQ(port.written[0], frame('K', 63, 0, 0));
    EXPECT_EQ(port.written[1], frame('E', 63, 0, 169));
    // Index 1 is the 63rd word sent, so 62 words of three frames come before it, and + 1 picks its
    // 'E' frame. Its value 1 * 3 - 20 = -17 travels as 0xFFEF.
    EXPECT_EQ(port.written[3 * 62 + 1], frame('E', 1, 0xFF, 0xEF)); // -17
    EXPECT_EQ(port.written[189], frame('K', 0, 0, 0));
    // Index 0 carries the marker 0xAAAA in place of the caller's value, which is -20 here. Coming
    // last, it is written only after the other 63 words have been sent.
    EXPECT_EQ(port.written[190], frame('E', 0, 0xAA, 0xAA));
    EXPECT_EQ(port.written[191], frame('D', 0, 0xAA, 0xAA));
    EXPECT_EQ(lastProgress, 64);
    // Each of the 64 words takes 70 ms, the marker included, which makes 4480 ms for the whole
    // table.
    EXPECT_EQ(clock.sleptMs(), 63 * 70 + 70);
}
