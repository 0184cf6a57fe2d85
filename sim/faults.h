#pragma once
// Line faults for the virtual controller: each reply can be dropped, corrupted, sent late, sent
// with a wrong echo or a wrong live checksum, and stray bytes can appear between exchanges. All
// draws come from one seeded generator, so a seed gives the same faults on every run as long as
// the same frames arrive.

#include "sim/frame_parser.h"

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace orventa::sim {

struct FaultOptions {
    double drop = 0;    // probability that a reply is not sent at all
    double corrupt = 0; // probability that one byte of a reply is flipped (xor with 1..255)
    // Probability that a reply is corrupted the same way every time it is, as a stuck data bit
    // corrupts: one value byte of the reply, chosen by the request, gets one bit flipped, also chosen
    // by the request. Every such corruption passes the reply's tests.
    double corruptSame = 0;
    double badChecksum = 0;   // live replies only: probability that the checksum byte is off by one
    double wrongEcho = 0;     // 'd' and 'P' replies: probability that the echoed index is wrong
    double unsolicited = 0;   // probability that 1..8 stray bytes follow the answer to a frame
    int delayMs = 0;          // every reply starts this much later
    double silentAfterS = -1; // when >= 0: no reply at all once this many seconds have passed
                              // since the first frame the injector saw
    // When set: once `silentAfterCount` frames with this command letter have come in, the controller
    // takes no frame at all (no reply, no action) for `silentForS` seconds, or for good when that
    // is below 0. The frame that reaches the count is still handled.
    char silentAfterLetter = 0;
    int silentAfterCount = 1;
    double silentForS = -1;
    // When set: the controller is switched off (the simulator closes its port) once
    // `exitAfterCount` frames with this letter have been handled.
    char exitAfterLetter = 0;
    int exitAfterCount = 1;
    std::uint32_t seed = 1;
};

struct FaultedReply {
    std::vector<std::uint8_t> bytes;
    std::int64_t delayUs = 0; // extra delay before the first byte
};

struct FaultCounts {
    int dropped = 0, corrupted = 0, corruptedSame = 0, badChecksums = 0, wrongEchoes = 0, unsolicited = 0,
        silenced = 0;
    int ignored = 0; // frames a deaf controller did not take
    std::map<char, int> ignoredByLetter;
};

class FaultInjector {
public:
    explicit FaultInjector(const FaultOptions &options = {}) : options_(options), rng_(options.seed) {}

    // Applies the faults to the controller's reply to `request` (which may be empty: a write
    // command is not answered, but stray bytes may still follow it).
    FaultedReply apply(const Frame &request, std::vector<std::uint8_t> reply, std::int64_t nowUs);

    // Whether the controller takes `request` at all (asked before it is handled): false while the
    // letter-counted silence lasts or after the switch-off.
    bool admits(const Frame &request, std::int64_t nowUs);
    // The switch-off fault has fired: the controller takes nothing more.
    bool switchedOff() const { return switchedOff_; }
    // Lines saying when a silence began or ended and when the controller was switched off; each
    // line is handed out once.
    std::vector<std::string> takeNotes();

    const FaultOptions &options() const { return options_; }
    const FaultCounts &counts() const { return counts_; }

private:
    bool chance(double p);

    FaultOptions options_;
    std::mt19937 rng_;
    FaultCounts counts_;
    std::int64_t firstUs_ = -1;
    int silentLetterSeen_ = 0, exitLetterSeen_ = 0;
    bool silenceUsed_ = false, deaf_ = false, switchedOff_ = false;
    std::int64_t deafUntilUs_ = 0;
    std::vector<std::string> notes_;
};

} // namespace orventa::sim
