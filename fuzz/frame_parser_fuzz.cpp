// The virtual controller's frame parser on arbitrary bytes fed in arbitrary pieces: it never
// crashes, every frame it returns is a valid request, every byte is either part of a returned frame,
// dropped or still pending, fewer than six bytes wait once nothing more comes out, and a valid frame
// sent after any garbage is found again.

#include "sim/frame_parser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkFrame(const sim::Frame &f) {
    check(sim::isCommandLetter(std::uint8_t(f.letter)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    sim::FrameParser parser;
    std::size_t pushed = 0;
    std::size_t framed = 0;
    while (in.remaining_bytes() > 0) {
        const auto piece = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 40));
        parser.push(piece.data(), piece.size());
        pushed += piece.size();
        const auto takes = in.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < takes; ++i) {
            const auto frame = parser.next();
            if (!frame)
                break;
            checkFrame(*frame);
            framed += 6;
        }
        check(framed + parser.droppedBytes() + parser.pending() == pushed);
    }
    while (const auto frame = parser.next()) {
        checkFrame(*frame);
        framed += 6;
    }
    check(framed + parser.droppedBytes() + parser.pending() == pushed);
    check(parser.pending() < 6);

    // Resynchronisation: whatever is left, a valid frame after it is found. No byte of this frame
    // but the last is ';', so no false frame starting in the leftover can swallow part of it.
    const auto sent = sim::encodeFrame('d', 0x12, 0x34, 0x56);
    parser.push(sent.data(), sent.size());
    bool found = false;
    while (const auto frame = parser.next()) {
        checkFrame(*frame);
        if (frame->letter == 'd' && frame->p1 == 0x12 && frame->p2 == 0x34 && frame->p3 == 0x56)
            found = true;
    }
    check(found);
    return 0;
}
