/*
 * Builds request frames and cuts them back out of a byte stream. push only stores bytes; next
 * slides a six-byte window until letter, checksum and terminator all fit, and returns one frame
 * per call, so a caller repeats it until it gets nothing.
 */
#include "sim/frame_parser.h"

#include <string_view>

namespace orventa::sim {

bool isCommandLetter(std::uint8_t letter) {
    static constexpr std::string_view letters = "VBAGXIKEDdMUPO}]FL>_!247";
    return letter != 0 && letters.find(char(letter)) != std::string_view::npos;
}

std::uint8_t frameChecksum(std::uint8_t letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    return std::uint8_t((letter + p1 + p2 + p3) & 0xFF);
}

std::vector<std::uint8_t> encodeFrame(char letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3) {
    const auto l = std::uint8_t(letter);
    return {l, p1, p2, p3, frameChecksum(l, p1, p2, p3), std::uint8_t(';')};
}

void FrameParser::push(const std::uint8_t *data, std::size_t n) {
    buffer_.insert(buffer_.end(), data, data + n);
}

std::optional<Frame> FrameParser::next() {
    std::size_t start = 0;
    std::optional<Frame> found;
    while (buffer_.size() - start >= 6) {
        const std::uint8_t *b = buffer_.data() + start;
        if (b[5] == ';' && isCommandLetter(b[0]) && frameChecksum(b[0], b[1], b[2], b[3]) == b[4]) {
            found = Frame{char(b[0]), b[1], b[2], b[3]};
            start += 6;
            break;
        }
        ++start;
        ++dropped_;
    }
    // Dropped bytes and the found frame go in one erase, after the last use of b; with no frame
    // found, up to five bytes stay for the next push.
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(start));
    return found;
}

} // namespace orventa::sim
