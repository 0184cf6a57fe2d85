#pragma once
// The virtual controller: the device at the far end of the serial line. It takes bytes as they
// arrive, cuts them into request frames (frame_parser.h), answers the reading commands with the
// exact reply shapes and carries out the writing commands on its memory (controller_memory.h),
// with an engine model behind the live data (engine_model.h).
//
// Replies:
//   'V'  67 bytes: 'V', live words 31..0 high byte first, checksum of bytes 1..64, ';'
//   'I'  5 bytes: 'I', hardware version, software version, checksum of bytes 0..2, ';'
//   'd'  6 bytes: 'd', index, value high, value low, checksum of bytes 0..3, ';'   (parameter word)
//   'P'  6 bytes: 'e', index, value high, value low, checksum, ';'                 (record word)
//   '}'  6 bytes: 'd', index, word high, word low, checksum, ';'                  (map word)
//   'L'  6 bytes: 'd', row, column, cell byte, checksum, ';'                     (map cell)
//   '2'  6 bytes: 'd', band, 0, band byte, checksum, ';'                          (band)
// A read with an index out of range ('d'/'P' above 63, '}' above 59, 'L' outside 12 x 7, '2'
// above 11 or with two different indexes) gets no reply and counts as a protocol error.
// 'B', 'A', 'G' (petrol, automatic, gas), 'X' (clear stored errors) and 'O' (injector mask =
// p2:p3) act at once and are not answered.
//
// Write groups. Each group must arrive complete, in order, with nothing in between; a group
// that is broken stores nothing, adds one to `protocolErrors` and leaves a line in
// `protocolLog` saying why.
//   parameter word   'K' i            ->  'E' i v   ->  'D' i v         (i 0..63; same i, same v)
//   record word      'M' i            ->  'U' i v                        (i 0..63; same i)
//   map word         ']' k v          ->  '>' k     ->  '_' k v         (k 0..16; same k, same v)
//   map cell         'F' r c b        ->  '>' w     ->  '_' w x         (r 0..11, c 0..6;
//                     w = 18 + (12c + r) / 2; x carries b in its high byte for an even row, in
//                     its low byte for an odd row; the partner byte of x is stored as well)
//   band             '!' i i b        ->  '4' i     ->  '7' i 0:b       (i 0..11; same i, same b)
// A first step ('K', 'M', ']', 'F', '!') while a group is open abandons the open group (error)
// and opens its own. Any other frame that does not continue the open group abandons it (error);
// the frame itself is then handled normally (a read is still answered; a stray second or
// third step is one more error). The stored value of a group becomes visible only after its
// last step.

#include "sim/controller_memory.h"
#include "sim/engine_model.h"
#include "sim/frame_parser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orventa::sim {

struct ControllerOptions {
    std::uint8_t hardwareVersion = 0x43; // variant d.4 for 3-4 cylinders
    std::uint8_t softwareVersion = 12;
    MemoryOptions memory;
    EngineOptions engine;
};

// One request as the controller received it.
struct FrameLogEntry {
    char letter = 0;
    std::uint8_t p1 = 0, p2 = 0, p3 = 0;
    std::int64_t atUs = 0;
};

class VirtualController {
public:
    explicit VirtualController(const ControllerOptions &options = {});

    // Feeds bytes from the line, received at `nowUs` (microseconds since the controller was
    // switched on). Returns the reply bytes to send back, possibly empty; several frames in one
    // chunk give their replies one after another.
    std::vector<std::uint8_t> receive(const std::uint8_t *data, std::size_t n, std::int64_t nowUs);
    std::vector<std::uint8_t> receive(const std::vector<std::uint8_t> &bytes, std::int64_t nowUs) {
        return receive(bytes.data(), bytes.size(), nowUs);
    }

    // As receive(), but one entry per complete frame with its own reply (fault injection works
    // reply by reply).
    struct Exchange {
        Frame frame;
        std::vector<std::uint8_t> reply;
    };
    std::vector<Exchange> receiveFrames(const std::uint8_t *data, std::size_t n, std::int64_t nowUs);

    // The reply to one frame (the write groups and logs advance as for receive()).
    std::vector<std::uint8_t> handle(const Frame &frame, std::int64_t nowUs);

    // The state, for tests and tools. Changing memory directly bypasses the write groups.
    ControllerMemory memory;
    EngineModel engine;
    std::uint8_t hardwareVersion;
    std::uint8_t softwareVersion;

    int protocolErrors = 0;
    // When not 0, the two logs below keep at most about this many entries (oldest go first), for
    // a controller that runs for hours.
    std::size_t logLimit = 0;
    std::vector<std::string> protocolLog;
    std::vector<FrameLogEntry> frameLog;
    // Called with every protocol log line as it is written (for example to print it).
    std::function<void(const std::string &)> onLog;
    // Asked before each complete frame is handled: false drops the frame unseen (a controller that
    // is deaf or switched off). Empty: every frame is taken.
    std::function<bool(const Frame &, std::int64_t nowUs)> admit;

    std::size_t droppedBytes() const { return parser_.droppedBytes(); }
    std::size_t framesReceived() const { return framesReceived_; }
    // Frames handled, by command letter.
    const std::array<std::size_t, 256> &framesByLetter() const { return framesByLetter_; }
    // Error bits present from now on; they are also stored, as the controller would store them.
    void setCurrentErrors(std::uint16_t bits);
    // The live words as a 'V' at `nowUs` would report them.
    std::array<std::uint16_t, 32> liveWords(std::int64_t nowUs);

private:
    enum class Group { None, Param, Record, MapWord, MapCell, Band };

    void fail(const std::string &why);
    void abandonOpenGroup(const Frame &frame);
    bool continuesGroup(const Frame &frame) const;
    void writeCommand(const Frame &frame);
    std::vector<std::uint8_t> readCommand(const Frame &frame, std::int64_t nowUs);

    FrameParser parser_;
    std::size_t framesReceived_ = 0;
    std::array<std::size_t, 256> framesByLetter_{};
    // The open write group: which one, its index, its value, and the steps seen so far.
    Group group_ = Group::None;
    int groupStep_ = 0;
    int groupIndex_ = 0;
    std::uint16_t groupValue_ = 0;
    int groupRow_ = 0;
};

// Word reply of six bytes: letter, b1, b2, b3, checksum of bytes 0..3, ';'.
std::vector<std::uint8_t> wordReply(char letter, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

} // namespace orventa::sim
