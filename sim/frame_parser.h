#pragma once
// The controller's side of the request frame: it collects bytes as they come off the line and
// cuts them into 6-byte frames (letter, p1, p2, p3, checksum, ';').
//
// The controller keeps no idea of where a frame "should" start: whenever the six bytes at the
// head of its buffer are not a frame (unknown letter, bad checksum, no ';' at the end) it drops
// the first byte, counts it and looks again one byte further on. Garbage between frames, a
// frame cut short or stray bytes in front of a frame therefore cost at most the damaged frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orventa::sim {

struct Frame {
    char letter = 0;
    std::uint8_t p1 = 0;
    std::uint8_t p2 = 0;
    std::uint8_t p3 = 0;
    // p2 and p3 as one 16-bit value, high byte first.
    std::uint16_t value() const { return std::uint16_t(p2 << 8 | p3); }
};

// True for every letter of the command catalogue the controller understands.
bool isCommandLetter(std::uint8_t letter);

// The request checksum: (letter + p1 + p2 + p3) mod 256.
std::uint8_t frameChecksum(std::uint8_t letter, std::uint8_t p1, std::uint8_t p2, std::uint8_t p3);

// The six bytes of a request, as the system would send it (used by tests and tools).
std::vector<std::uint8_t> encodeFrame(char letter, std::uint8_t p1 = 0, std::uint8_t p2 = 0,
                                      std::uint8_t p3 = 0);

class FrameParser {
public:
    // Appends received bytes; complete frames are taken out with next().
    void push(const std::uint8_t *data, std::size_t n);
    // The next complete frame, or nothing when the buffer holds no whole frame yet.
    std::optional<Frame> next();

    // Bytes dropped while realigning on garbage.
    std::size_t droppedBytes() const { return dropped_; }
    // Bytes waiting for the rest of their frame.
    std::size_t pending() const { return buffer_.size(); }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t dropped_ = 0;
};

} // namespace orventa::sim
