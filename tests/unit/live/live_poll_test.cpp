/*
 * Checks one polling step at a time: whether a request is sent, how the reply is judged, and when
 * a status text appears. A scripted port answers requests from a queue on a virtual clock, so
 * silence, damaged replies and good frames can be placed at exact ticks. Live words change on an
 * accepted reply, while a counter of rejected replies decides when the message shows. The final
 * two tests run the same poll against a simulated controller.
 */
#include "live/live_poll.h"

#include "platform/memory_port.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

using namespace orventa;
using namespace orventa::live;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A 67-byte live reply carrying `words` (word 31 first on the wire).
Bytes liveReply(const link::LiveWords &words) {
    // Layout: letter, 64 data bytes, checksum at 65, terminator at 66. Word n starts at byte 1 + 2
    // * (31 - n), high byte first, so word 0 lies in bytes 63 and 64.
    Bytes b(67);
    b[0] = 'V';
    unsigned sum = 0;
    for (int n = 0; n < 32; ++n) {
        b[1 + 2 * n] = static_cast<std::uint8_t>(words[31 - n] >> 8);
        b[2 + 2 * n] = static_cast<std::uint8_t>(words[31 - n] & 0xFF);
        sum += b[1 + 2 * n] + b[2 + 2 * n];
    }
    // The sum covers the data bytes without the leading letter and keeps its low 8 bits.
    b[65] = static_cast<std::uint8_t>(sum & 0xFF);
    b[66] = ';';
    return b;
}

// Distinct neighbouring values make a reversed word order or a shifted frame visible.
link::LiveWords countingWords(std::uint32_t base) {
    link::LiveWords w{};
    for (int n = 0; n < 32; ++n)
        w[n] = base + static_cast<std::uint32_t>(n);
    return w;
}

// The port answers each 'V' with the next scripted reply; an empty optional means no answer.
struct ScriptedPoll : ::testing::Test {
    // Declaration order matters: members are built from top to bottom, and the port needs the
    // clock while the link needs both.
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    text::TMessageTable messages;
    TLivePoll poll{messages};
    TLiveData data;
    std::deque<std::optional<Bytes>> replies;
    int liveRequests = 0;

    ScriptedPoll() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *bytes, std::size_t n) {
            // Other traffic is ignored, so liveRequests counts live requests alone and no scripted
            // reply is used up by a different command.
            if (n != 6 || bytes[0] != 'V')
                return;
            ++liveRequests;
            if (replies.empty())
                return;
            auto reply = replies.front();
            replies.pop_front();
            // Delivery is set 1 ms ahead in virtual time, so the poll has to wait for the bytes
            // instead of finding them already queued.
            if (reply)
                port.deliver(*reply, clock.nowUs() + 1000);
        };
    }
    void connect() {
        link.OpenPort();
        // A failed ASSERT leaves this helper but not the calling test, which would then run on
        // with a link not marked as answered.
        ASSERT_TRUE(link.State().PortOpen);
        // Without this mark a tick ends as NotIdentified and sends nothing.
        link.MarkControllerAnswered();
    }
    LiveTickResult tick() { return poll.LivePollTick(link, data); }
};

TEST_F(ScriptedPoll, PortClosedShowsComErrorWithoutSending) {
    const auto r = tick();
    EXPECT_EQ(r.Outcome, LiveTickOutcome::PortClosed);
    EXPECT_EQ(r.StatusText, "Com błąd");
    EXPECT_EQ(liveRequests, 0);
}

TEST_F(ScriptedPoll, OpenButNotIdentifiedShowsEcuErrorWithoutSending) {
    link.OpenPort();
    const auto r = tick();
    EXPECT_EQ(r.Outcome, LiveTickOutcome::NotIdentified);
    EXPECT_EQ(r.StatusText, "ECU błąd");
    EXPECT_EQ(liveRequests, 0);
}

TEST_F(ScriptedPoll, AcceptedReplyReplacesTheWords) {
    connect();
    // High bytes are non-zero, so swapped bytes would show: word 13 must read 0x120D.
    const auto words = countingWords(0x1200);
    replies.push_back(liveReply(words));
    const auto r = tick();
    EXPECT_TRUE(r.Accepted());
    EXPECT_FALSE(r.StatusText);
    EXPECT_EQ(data.Words, words);
    EXPECT_EQ(data.RpmPeriodTicks(), 0x120Du);
}

TEST_F(ScriptedPoll, ElevenRejectedInARowShowTheMessageFromTheEleventhOn) {
    connect();
    // The counter rises to 10 in silence. From the eleventh rejection on the message appears and
    // the counter stays at 10, so it cannot grow without bound on a dead line.
    for (int i = 1; i <= 12; ++i) {
        const auto r = tick(); // no answer at all
        EXPECT_EQ(r.Outcome, LiveTickOutcome::Rejected) << i;
        if (i <= 10) {
            EXPECT_FALSE(r.StatusText) << i;
            EXPECT_EQ(poll.BadReplyCount, i);
        } else {
            EXPECT_EQ(r.StatusText, "Com błąd") << i;
            EXPECT_EQ(poll.BadReplyCount, 10);
        }
    }
}

TEST_F(ScriptedPoll, ChecksumFailureResetsTheCountAndKeepsTheWords) {
    connect();
    const auto good = countingWords(100);
    replies.push_back(liveReply(good));
    tick();
    // An empty entry uses up one request without an answer, which counts as a rejection just as an
    // empty queue does.
    for (int i = 0; i < 10; ++i)
        replies.push_back(std::nullopt);
    for (int i = 0; i < 10; ++i)
        tick();
    ASSERT_EQ(poll.BadReplyCount, 10);

    // The frame is well formed apart from its checksum; the cast wraps 255 to 0, so the byte is
    // wrong for any sum.
    auto bad = liveReply(countingWords(500));
    bad[65] = static_cast<std::uint8_t>(bad[65] + 1);
    replies.push_back(bad);
    const auto r = tick();
    // A checksum failure still proves that something answers in the right form, so it clears the
    // run of rejections but must leave the words alone.
    EXPECT_EQ(r.Outcome, LiveTickOutcome::ChecksumFailure);
    EXPECT_FALSE(r.StatusText);
    EXPECT_EQ(poll.BadReplyCount, 0);
    EXPECT_EQ(data.Words, good);

    // The count starts again: ten more silent rejections before the message.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(tick().StatusText) << i;
    EXPECT_TRUE(tick().StatusText);
}

TEST_F(ScriptedPoll, FirstTestFailuresAreRejected) {
    connect();
    const auto good = countingWords(7);
    replies.push_back(liveReply(good));
    tick();
    // Each variant breaks one condition: the letter, the terminator or the length. They count as
    // rejections, unlike a bad checksum, so the counter reaches 3.
    auto wrongLetter = liveReply(countingWords(9));
    wrongLetter[0] = 'v';
    auto wrongEnd = liveReply(countingWords(9));
    wrongEnd[66] = ':';
    auto shortReply = liveReply(countingWords(9));
    shortReply.resize(60);
    for (const auto &reply : {wrongLetter, wrongEnd, shortReply}) {
        replies.push_back(reply);
        EXPECT_EQ(tick().Outcome, LiveTickOutcome::Rejected);
        EXPECT_EQ(data.Words, good);
        link.DiscardQueued(); // a short reply's bytes stay queued otherwise; drop them for the next case
    }
    EXPECT_EQ(poll.BadReplyCount, 3);
    // An accepted frame resets the count.
    replies.push_back(liveReply(good));
    EXPECT_TRUE(tick().Accepted());
    EXPECT_EQ(poll.BadReplyCount, 0);
}

TEST_F(ScriptedPoll, StatusTextIsReadFromTheTableAtEachTick) {
    EXPECT_EQ(tick().StatusText, "Com błąd");
    messages.ReplaceMessage(text::MessageKey::MsgComError, "COM error");
    EXPECT_EQ(tick().StatusText, "COM error");
    // An open port whose controller has not answered moves the result from the port message to the
    // controller message.
    link.OpenPort();
    messages.ReplaceMessage(text::MessageKey::MsgEcuError, "ECU error");
    EXPECT_EQ(tick().StatusText, "ECU error");
}

TEST(LivePollWithController, FramesFromTheVirtualControllerAreAccepted) {
    sim::SimRig rig;
    link::TSerialLink link(rig.port, rig.clock);
    link.OpenPort();
    link.MarkControllerAnswered();
    TLivePoll poll;
    TLiveData data;
    // Forty polls with 25 ms pauses cover at least one second of virtual time, so frames are taken
    // at many points of the simulation.
    for (int i = 0; i < 40; ++i) {
        const auto r = poll.LivePollTick(link, data);
        ASSERT_TRUE(r.Accepted()) << i;
        rig.clock.sleepMs(25);
    }
    EXPECT_EQ(poll.BadReplyCount, 0);
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
    // The simulator is asked after the last pause, later than the frame was taken, so the
    // comparison suits a word that holds steady over that time.
    EXPECT_EQ(data.TankLevel(), rig.ctl.liveWords(rig.clock.nowUs())[kWordTankLevel]);
}

TEST(LivePollWithController, BadChecksumsNeverReachTheWords) {
    sim::SimRig rig;
    // A rate of 1.0 damages every reply. The rig is given a pointer, so this object must stay
    // alive while polling runs.
    sim::FaultInjector faults(sim::FaultOptions{.badChecksum = 1.0});
    rig.sim.setFaults(&faults);
    link::TSerialLink link(rig.port, rig.clock);
    link.OpenPort();
    link.MarkControllerAnswered();
    TLivePoll poll;
    TLiveData data;
    // Fifteen failures exceed the ten rejections that fill the counter, so a checksum failure
    // counted by mistake would show in the final check.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(poll.LivePollTick(link, data).Outcome, LiveTickOutcome::ChecksumFailure);
    EXPECT_EQ(data.Words, link::LiveWords{});
    EXPECT_EQ(poll.BadReplyCount, 0);
}

} // namespace
