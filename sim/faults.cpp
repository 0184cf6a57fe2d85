/*
 * Decides, before a frame is handled, whether the controller takes it, and afterwards damages,
 * drops or delays the reply. admits() runs the letter-counted silence and the switch-off without
 * random draws; apply() makes the draws. Both must see the frames in their order of arrival, since
 * the counters, the notes and the generator carry over from one frame to the next.
 */
#include "sim/faults.h"

namespace orventa::sim {

bool FaultInjector::chance(double p) {
    if (p <= 0)
        return false;
    // Draw even for p >= 1 so the sequence of draws does not depend on the probabilities' values.
    const double x = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    return x < p;
}

bool FaultInjector::admits(const Frame &request, std::int64_t nowUs) {
    if (switchedOff_) {
        ++counts_.ignored;
        ++counts_.ignoredByLetter[request.letter];
        return false;
    }
    if (deaf_) {
        // A negative duration never ends. Otherwise the silence ends with the first frame at or
        // after the deadline, and that frame is taken.
        if (options_.silentForS < 0 || nowUs < deafUntilUs_) {
            ++counts_.ignored;
            ++counts_.ignoredByLetter[request.letter];
            return false;
        }
        deaf_ = false;
        notes_.push_back("answering again after " + std::to_string(counts_.ignored) + " ignored frames");
    }
    // The letter is tested before the counter moves, so other frames do not count. The frame that
    // reaches the count is still admitted; the next one is refused.
    if (options_.exitAfterLetter != 0 && request.letter == options_.exitAfterLetter &&
        ++exitLetterSeen_ >= options_.exitAfterCount) {
        switchedOff_ = true;
        notes_.push_back(std::string("switched off after frame '") + request.letter + "' #" +
                         std::to_string(exitLetterSeen_));
    }
    if (options_.silentAfterLetter != 0 && !silenceUsed_ && request.letter == options_.silentAfterLetter &&
        ++silentLetterSeen_ >= options_.silentAfterCount) {
        silenceUsed_ = true;
        deaf_ = true;
        deafUntilUs_ = nowUs + std::int64_t(options_.silentForS * 1e6);
        notes_.push_back(std::string("silent after frame '") + request.letter + "' #" +
                         std::to_string(silentLetterSeen_));
    }
    return true;
}

std::vector<std::string> FaultInjector::takeNotes() {
    std::vector<std::string> out;
    out.swap(notes_);
    return out;
}

FaultedReply FaultInjector::apply(const Frame &request, std::vector<std::uint8_t> reply, std::int64_t nowUs) {
    FaultedReply out;
    if (firstUs_ < 0)
        firstUs_ = nowUs;
    // The time runs from the first call to apply(). The early return also leaves out stray bytes
    // and uses no draws.
    if (options_.silentAfterS >= 0 && double(nowUs - firstUs_) >= options_.silentAfterS * 1e6) {
        ++counts_.silenced;
        return out;
    }
    if (!reply.empty()) {
        if (chance(options_.drop)) {
            ++counts_.dropped;
            reply.clear();
        }
    }
    if (!reply.empty()) {
        if (request.letter == 'V' && reply.size() == 67 && chance(options_.badChecksum)) {
            reply[65] = std::uint8_t(reply[65] + 1);
            ++counts_.badChecksums;
        }
        if ((request.letter == 'd' || request.letter == 'P') && reply.size() == 6 &&
            chance(options_.wrongEcho)) {
            reply[1] = std::uint8_t(reply[1] + 1);
            ++counts_.wrongEchoes;
        }
        if (reply.size() >= 4 && chance(options_.corruptSame)) {
            // The same request is always corrupted the same way: one of its value bytes (the word
            // replies' [2] or [3], the identification's [1] or [2], a live word byte), one bit.
            const unsigned key =
                unsigned(request.letter) * 65599u + request.p1 * 257u + request.p2 * 17u + request.p3;
            // The position spares the first byte and, in longer replies, the last two. For 'd'
            // with p1 = 5 and the rest 0 the key is 6561185: odd, so byte 3, and 937312 % 8 gives
            // bit 0.
            const std::size_t pos = reply.size() == 6
                                        ? (request.letter == 'L' || request.letter == '2' ? 3 : 2 + key % 2)
                                    : reply.size() == 5 ? 1 + key % 2
                                                        : 1 + key % (reply.size() - 3);
            reply[pos] ^= std::uint8_t(1u << (key / 7 % 8));
            ++counts_.corruptedSame;
        }
        if (chance(options_.corrupt)) {
            const auto pos = std::uniform_int_distribution<std::size_t>(0, reply.size() - 1)(rng_);
            // The mask is never 0, so the byte always changes.
            reply[pos] ^= std::uint8_t(std::uniform_int_distribution<int>(1, 255)(rng_));
            ++counts_.corrupted;
        }
    }
    // This stands outside the block above, so stray bytes can also follow a dropped reply or a
    // command without an answer.
    if (chance(options_.unsolicited)) {
        const int n = std::uniform_int_distribution<int>(1, 8)(rng_);
        for (int i = 0; i < n; ++i)
            reply.push_back(std::uint8_t(std::uniform_int_distribution<int>(0, 255)(rng_)));
        ++counts_.unsolicited;
    }
    out.bytes = std::move(reply);
    out.delayUs = std::int64_t(options_.delayMs) * 1000;
    return out;
}

} // namespace orventa::sim
