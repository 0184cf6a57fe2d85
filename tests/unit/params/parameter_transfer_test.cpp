/*
 * Runs whole parameter transfers against a scripted controller in virtual time. Words are written
 * in groups of three frames, 'K', 'E' and 'D', and read one by one with 'd'. The rig records
 * frames with their times, while the steps and maps recorders and the question callback share one
 * log, so the order between them can be compared. A read ends in the refresh sequence; a foreign
 * marker in word 0 raises a question first, and Yes leads to the factory values and the map reset.
 */
#include "params/parameter_transfer.h"
#include "params/word_write.h"

#include "transfer_rig.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::params;
using namespace orventa::params::test;
using text::MessageKey;

namespace {

// Members are built in the order they are declared: log must come before the two recorders that
// take it, and context last, since it is made from the others.
struct Transfer : ::testing::Test {
    TransferRig rig;
    TParameterImage image;
    std::vector<std::string> log;
    RecordingSteps steps{log};
    RecordingMaps maps{log};
    std::vector<MessageKey> asked;
    bool answer = false;
    // Plays the user. The question goes into asked and into the shared log, and the reply is
    // whatever answer holds, No unless the test sets it before the call.
    TTransferContext context{rig.link, image, steps, maps, [this](MessageKey q, MessageKey) {
                                 asked.push_back(q);
                                 log.push_back("ask");
                                 return answer;
                             }};
    // With the port at hand the maps recorder can note how many frames had gone out when it was
    // called, which proves its place after the writes.
    Transfer() { maps.port = &rig.port; }
};

// The refresh after a read. Tests compare the entire log with it, so a step that is missing, added
// or moved fails.
const std::vector<std::string> kRefresh = {"status Param.", "show1",     "maps read",
                                           "factory data",  "bar scale", "show2",
                                           "car data",      "show3",     "car check"};

} // namespace

TEST_F(Transfer, OneWordGroupWithItsPauses) {
    const auto t0 = rig.clock.nowUs() / 1000;
    // The first write uses the default pauses of 10 and 20 ms, the second sets its own 20 and 0.
    ApplyWordWrites(rig.link, image, {{48, -20}, {57, 2, 20, 0}});
    const auto f = rig.frames();
    ASSERT_EQ(f.size(), 6u);
    const char letters[] = {'K', 'E', 'D', 'K', 'E', 'D'};
    const std::int64_t at[] = {10, 40, 60, 100, 130, 150}; // 10 K 30 E 20 D 20 | 20 K 30 E 20 D 0
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(f[k].letter, letters[k]);
        EXPECT_EQ(f[k].atMs - t0, at[k]) << k;
    }
    EXPECT_EQ(f[1].p1, 48);
    // -20 travels as its 16-bit two's complement 0xFFEC, high byte in p2 and low byte in p3.
    EXPECT_EQ(f[1].p2, 0xFF);
    EXPECT_EQ(f[1].p3, 0xEC);
    EXPECT_EQ(f[2].value(), 0xFFEC);
    EXPECT_EQ(f[0].p2 + f[0].p3, 0); // 'K' carries the index alone
    EXPECT_EQ(rig.clock.nowUs() / 1000 - t0, 150);
}

TEST_F(Transfer, WriteAllSendsWordsDownToOneThenTheMarker) {
    // Each word gets a value of its own, so a value sent under the wrong index is noticed.
    for (int i = 0; i < 64; ++i)
        image[i] = 1000 + i;
    image[0] = 1; // not what goes out
    image[48] = -20;
    const auto t0 = rig.clock.nowUs() / 1000;
    WriteAllParameters(rig.link, image, steps);
    const auto f = rig.frames();
    ASSERT_EQ(f.size(), 192u);
    for (int g = 0; g < 64; ++g) {
        const int i = 63 - g;
        // Word 0 goes out as the marker 43690 whatever the image holds. It comes last, when the
        // other words have been sent.
        const int v = i == 0 ? 43690 : (i == 48 ? 0xFFEC : 1000 + i);
        EXPECT_EQ(f[3 * g].letter, 'K');
        EXPECT_EQ(f[3 * g + 1].letter, 'E');
        EXPECT_EQ(f[3 * g + 2].letter, 'D');
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(f[3 * g + k].p1, i);
        EXPECT_EQ(f[3 * g + 1].value(), v) << i;
        EXPECT_EQ(f[3 * g + 2].value(), v) << i;
        EXPECT_EQ(f[3 * g + 1].atMs - f[3 * g].atMs, 30);
        // The marker group waits 30 ms before its 'D', the others 20.
        EXPECT_EQ(f[3 * g + 2].atMs - f[3 * g + 1].atMs, i == 0 ? 30 : 20);
        if (g > 0) {
            EXPECT_EQ(f[3 * g].atMs - f[3 * g - 1].atMs, 20);
        }
    }
    EXPECT_EQ(f[0].atMs, t0); // no pause before the first group
    // 63 groups take 30 + 20 + 20 ms each. The marker group takes 30 + 30, which leaves 10 ms
    // after its 'D'.
    EXPECT_EQ(rig.clock.nowUs() / 1000 - t0, 63 * 70 + 70);
    EXPECT_EQ(steps.steps, 63);
    EXPECT_EQ(steps.maximum, -1); // the caller sets the bar
    // The marker exists only on the wire; the image keeps its own word 0.
    EXPECT_EQ(image[0], 1);
}

TEST_F(Transfer, ReadEmptiesTheInputThenReadsEveryWord) {
    for (int i = 0; i < 64; ++i)
        rig.table[i] = static_cast<std::uint16_t>(i * 3);
    rig.table[0] = 43690;
    // Words 47 and 48 get the same bits to show the difference in reading: 47 is a flag word and
    // stays unsigned at 65516, 48 is a temperature and becomes -20.
    rig.table[47] = 0xFFEC;
    rig.table[48] = 0xFFEC;
    // A well-formed reply for word 0 with the value 0x1234. If it stayed in the input it could
    // pass for the answer to the first request.
    rig.port.deliver({'d', 0, 0x12, 0x34, 0, ';', 'x'}); // stale bytes from before
    ReadAllParameters(context);
    EXPECT_EQ(image[0], 43690);
    EXPECT_EQ(image[5], 15);
    EXPECT_EQ(image[47], 65516);
    EXPECT_EQ(image[48], -20);
    EXPECT_EQ(image[63], 189);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(log, kRefresh);
    EXPECT_EQ(steps.maximum, 63);
    EXPECT_EQ(steps.position, 63);
    const auto f = rig.frames();
    ASSERT_EQ(f.size(), 64u);
    // One request per word in rising order, so no word was asked for twice.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(f[i].letter == 'd' && f[i].p1 == i, true) << i;
    EXPECT_GE(f[0].atMs, 20); // the pause after emptying the input
}

TEST_F(Transfer, FailedRepliesKeepTheirWords) {
    for (int i = 0; i < 64; ++i) {
        rig.table[i] = 500;
        image[i] = 9;
    }
    // Two ways to fail: word 4 is answered under index 5, and word 6 gets no answer. Both keep
    // their old 9, and the words after them are still read.
    rig.wrongEcho[4] = 5;
    rig.silent[6] = true;
    ReadAllParameters(context);
    EXPECT_EQ(image[3], 500);
    EXPECT_EQ(image[4], 9);
    EXPECT_EQ(image[5], 500);
    EXPECT_EQ(image[6], 9);
    EXPECT_EQ(image[7], 500);
}

TEST_F(Transfer, ClosedPortStillRunsTheRefresh) {
    rig.link.ClosePort();
    image[10] = 300;
    // Without a port no word changes, yet the refresh still runs, so the pages show the image as
    // it stands.
    ReadAllParameters(context);
    EXPECT_EQ(image[10], 300);
    EXPECT_EQ(log, kRefresh);
}

TEST_F(Transfer, MarkerQuestion) {
    struct Case {
        std::uint16_t marker;
        bool asks;
    };
    // 43690 and 0 pass without a question, while 1 and 0xFFFF ask. Each case has its own rig,
    // image and log, so nothing carries over.
    for (const Case c : {Case{43690, false}, Case{0, false}, Case{1, true}, Case{0xFFFF, true}}) {
        TransferRig r;
        r.table[0] = c.marker;
        TParameterImage im;
        std::vector<std::string> l;
        RecordingSteps s{l};
        RecordingMaps m{l};
        int questions = 0;
        TTransferContext ctx{r.link, im, s, m, [&](MessageKey q, MessageKey cap) {
                                 EXPECT_EQ(q, MessageKey::MsgNotProgrammedQuestion);
                                 EXPECT_EQ(cap, MessageKey::MsgNotProgrammedCaption);
                                 ++questions;
                                 return false;
                             }};
        ReadAllParameters(ctx);
        EXPECT_EQ(questions, c.asks ? 1 : 0) << c.marker;
        EXPECT_EQ(im[0], c.marker); // "No" leaves the image as read
        EXPECT_EQ(l, kRefresh);
    }
}

TEST_F(Transfer, YesToTheQuestionWritesTheFactoryTableAndMapsBeforeTheRefresh) {
    rig.table[0] = 1;
    // Differs from the factory value 2, so the check below shows that the defaults replaced what
    // was read.
    rig.table[21] = 5;
    rig.table[36] = 1234; // working time survives the defaults
    answer = true;
    ReadAllParameters(context);
    std::vector<std::string> expected = {"ask", "maps reset"};
    expected.insert(expected.end(), kRefresh.begin(), kRefresh.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(image[0], 43690);
    EXPECT_EQ(image[21], 2);
    EXPECT_EQ(image[36], 1234);
    // 64 reads, then the 64 write groups, then the maps.
    EXPECT_EQ(rig.frames().size(), 64u + 192u);
    // By the time the maps are reset, the 64 reads and 192 write frames have gone out.
    EXPECT_EQ(maps.framesAtCall[0], 64u + 192u);
    const auto d = rig.frames("D");
    EXPECT_EQ(d.back().value(), 43690);
    // Words go out from 63 down to 0, so word i is at position 63 - i among the 'D' frames, and
    // the marker is the last one.
    EXPECT_EQ(d[63 - 36].value(), 1234);
}

TEST_F(Transfer, FactoryResetAsksFirst) {
    answer = false;
    // No means no frame, no map reset and no refresh: the log holds the question alone.
    EXPECT_FALSE(FactoryReset(context));
    EXPECT_EQ(asked, std::vector<MessageKey>{MessageKey::MsgResetQuestion});
    EXPECT_TRUE(rig.frames().empty());
    EXPECT_EQ(log, std::vector<std::string>{"ask"});

    TTransferContext silent{rig.link, image, steps, maps, {}};
    EXPECT_FALSE(FactoryReset(silent)); // no one to say Yes
}

TEST_F(Transfer, FactoryResetWritesEverythingThenReadsItBack) {
    answer = true;
    image[53] = 77;
    rig.table[0] = 43690; // the controller now carries the marker: no second question
    EXPECT_TRUE(FactoryReset(context));
    std::vector<std::string> expected = {"ask", "maps reset"};
    expected.insert(expected.end(), kRefresh.begin(), kRefresh.end());
    EXPECT_EQ(log, expected);
    const auto f = rig.frames();
    // The 192 write frames come first, then one request for each of the 64 words.
    ASSERT_EQ(f.size(), 192u + 64u);
    EXPECT_EQ(f[0].letter, 'K');
    EXPECT_EQ(f[0].p1, 63);
    EXPECT_EQ(f[192].letter, 'd');
    EXPECT_EQ(maps.framesAtCall[0], 192u);
    // Word 14 was sent with its factory value of 4608 ticks, which is 1500 rpm for the factory
    // ignition type.
    EXPECT_EQ(rig.frames("E")[63 - 14].value(), 4608);
}
