// Fault injection: every kind of fault shows, and a seed repeats the same faults.
#include "sim/controller.h"
#include "sim/faults.h"
#include "sim/frame_parser.h"

#include <gtest/gtest.h>

using namespace orventa::sim;

namespace {

// Sends the same request at 25 ms intervals and collects what the injector makes of each reply.
// Controller and injector are new in each call, so a result depends on the arguments alone. The
// frame goes straight to handle(), past the frame parser, and a 'd' request asks for word 7, which
// the wrong-echo check relies on.
std::vector<FaultedReply> run(const FaultOptions &options, char letter, int count) {
    VirtualController c;
    FaultInjector f(options);
    std::vector<FaultedReply> out;
    for (int i = 0; i < count; ++i) {
        const std::int64_t t = std::int64_t(i) * 25'000;
        const Frame frame{letter, std::uint8_t(letter == 'd' ? 7 : 0), 0, 0};
        out.push_back(f.apply(frame, c.handle(frame, t), t));
    }
    return out;
}

// Accepts a reply only with the right length, first letter, end sign and checksum. The sum runs
// over bytes 1 to 64 modulo 256 and leaves out the leading 'V', unlike the word replies, whose sum
// includes the letter.
bool liveValid(const std::vector<std::uint8_t> &r) {
    if (r.size() != 67 || r[0] != 'V' || r[66] != ';')
        return false;
    unsigned s = 0;
    for (int i = 1; i < 65; ++i)
        s += r[std::size_t(i)];
    return (s & 0xFF) == r[65];
}

} // namespace

TEST(SimFaults, NoOptionsChangeNothing) {
    for (const auto &r : run({}, 'V', 50)) {
        EXPECT_TRUE(liveValid(r.bytes));
        EXPECT_EQ(r.delayUs, 0);
    }
}

TEST(SimFaults, EachFaultShows) {
    FaultOptions drop;
    // A probability of 1 hits each frame, so these checks do not depend on the seed.
    drop.drop = 1;
    for (const auto &r : run(drop, 'V', 5))
        EXPECT_TRUE(r.bytes.empty());

    FaultOptions bad;
    bad.badChecksum = 1;
    for (const auto &r : run(bad, 'V', 5)) {
        // The length stays whole, which shows that the frame is rejected for its checksum and not
        // for missing bytes.
        EXPECT_EQ(r.bytes.size(), 67u);
        EXPECT_FALSE(liveValid(r.bytes));
    }
    for (const auto &r : run(bad, 'd', 5))
        EXPECT_EQ(r.bytes[4],
                  std::uint8_t((r.bytes[0] + r.bytes[1] + r.bytes[2] + r.bytes[3]) & 0xFF)); // live only

    FaultOptions echo;
    echo.wrongEcho = 1;
    // 7 is the index that run() asks for, so any other echo is a wrong one.
    for (const auto &r : run(echo, 'd', 5))
        EXPECT_NE(r.bytes[1], 7);

    FaultOptions corrupt;
    corrupt.corrupt = 1;
    for (const auto &r : run(corrupt, 'V', 20))
        EXPECT_FALSE(liveValid(r.bytes));

    FaultOptions late;
    late.delayMs = 30;
    EXPECT_EQ(run(late, 'V', 1)[0].delayUs, 30'000);

    FaultOptions stray;
    stray.unsolicited = 1;
    // A live request would bring 67 bytes of its own and hide the extra ones; after a fuel command
    // they can be bounded at one to eight.
    for (const auto &r : run(stray, 'B', 5)) {
        EXPECT_GE(r.bytes.size(), 1u);
        EXPECT_LE(r.bytes.size(), 8u);
    }

    FaultOptions silent;
    silent.silentAfterS = 0.1; // frames every 25 ms: four answered, then silence
    const auto s = run(silent, 'I', 8);
    // Frames 0 to 3 go out at 0 to 75 ms. Frame 4 comes at exactly 100 ms and already gets no
    // answer, so the limit itself belongs to the silence.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s[std::size_t(i)].bytes.empty(), i >= 4) << i;
}

TEST(SimFaults, SameSeedSameFaultsOtherSeedOtherFaults) {
    FaultOptions o;
    o.drop = 0.2;
    o.corrupt = 0.2;
    o.unsolicited = 0.2;
    o.seed = 42;
    const auto a = run(o, 'V', 200);
    const auto b = run(o, 'V', 200);
    o.seed = 43;
    const auto c = run(o, 'V', 200);
    int valid = 0;
    bool differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].bytes, b[i].bytes);
        // About 128 of 200 replies survive drop and corruption (0.8 x 0.8), and about 102 if stray
        // bytes spoil a frame as well. The limits 80 and 160 hold in both readings.
        valid += liveValid(a[i].bytes);
        differs = differs || a[i].bytes != c[i].bytes;
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(valid, 80);
    EXPECT_LT(valid, 160);
}

// A controller that goes deaf after a counted frame takes neither replies nor writes, for a while or
// for good; one that is switched off takes nothing more at all.
TEST(SimFaults, LetterCountedSilenceAndSwitchOff) {
    struct Case {
        const char *what;
        // Zero means that this fault is not used.
        char silentLetter, exitLetter;
        // A negative time means silence for good.
        double silentForS;
        // Frames sent 100 ms apart: 'G' then a parameter write group of word 5, then 'V'.
        bool switchedToGas, wordWritten, liveAnswered;
    };
    // The trigger frame itself still takes effect, hence gas in the first three rows. With 0.25 s
    // of silence 'K' at 100 ms and 'E' at 200 ms are lost, so 'D' at 300 ms finds no group to
    // finish and stores nothing, while 'V' at 400 ms is answered again.
    const Case cases[] = {
        {"silent for good after G", 'G', 0, -1, true, false, false},
        {"silent for 0.25 s after G", 'G', 0, 0.25, true, false, true},
        {"switched off after G", 0, 'G', -1, true, false, false},
        {"silent after a letter never sent", 'F', 0, -1, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FaultOptions options;
        options.silentAfterLetter = c.silentLetter;
        options.silentForS = c.silentForS;
        options.exitAfterLetter = c.exitLetter;
        FaultInjector faults(options);
        VirtualController ctl;
        // The controller asks this hook about each frame with its time. The lambda refers to the
        // injector, which is declared first and therefore outlives the controller.
        ctl.admit = [&faults](const Frame &f, std::int64_t now) { return faults.admits(f, now); };
        const std::uint16_t before = ctl.memory.params[5];
        std::int64_t t = 0;
        const Frame frames[] = {{'G', 0, 0, 0}, {'K', 5, 0, 0}, {'E', 5, 0, 99}, {'D', 5, 0, 99}};
        for (const Frame &f : frames) {
            ctl.receive(encodeFrame(f.letter, f.p1, f.p2, f.p3), t);
            t += 100'000;
        }
        const std::vector<std::uint8_t> live = ctl.receive(encodeFrame('V'), t);
        EXPECT_EQ(ctl.engine.onGas(), c.switchedToGas);
        // The old value is compared too, so a word that held 99 from the start cannot pass for a
        // write.
        EXPECT_EQ(ctl.memory.params[5] == 99 && before != 99, c.wordWritten);
        EXPECT_EQ(liveValid(live), c.liveAnswered);
        EXPECT_EQ(faults.switchedOff(), c.exitLetter != 0);
        // A refused frame is counted under its letter, so 'V' appears in the count exactly when
        // the live request went unanswered.
        EXPECT_EQ(faults.counts().ignoredByLetter.count('V') == 1, !c.liveAnswered);
    }
}
