// `frame LETTER P1 P2 P3`: the six request bytes in hex, without touching any port.

#include "cli_commands.h"
#include "link/command_frame.h"

#include <cstdio>

namespace orventa::cli {

int RunFrame(const GlobalOptions &, CommandArgs args) {
    const auto &words = args.rest();
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and slip
    // through the comparison with 0x7F.
    if (words.size() != 4 || words[0].size() != 1 || static_cast<unsigned char>(words[0][0]) > 0x7F) {
        PrintError("usage: frame LETTER P1 P2 P3 (one ASCII letter, bytes in decimal or 0x hex)");
        return kExitUsage;
    }
    std::uint8_t p[3];
    for (int i = 0; i < 3; ++i) {
        // words[0] is the letter, so the three parameters start at index 1. The limit of 255 is
        // what lets the value fit the byte below.
        const auto value = ParseUnsigned(words[i + 1], 255);
        if (!value) {
            PrintError("frame: '" + words[i + 1] + "' is not a byte (0..255 or 0x00..0xFF)");
            return kExitUsage;
        }
        p[i] = static_cast<std::uint8_t>(*value);
    }
    const link::TCommandFrame frame = link::BuildFrame(words[0][0], p[0], p[1], p[2]);
    // The blank goes in front of every byte but the first, which leaves none at the end of the
    // line.
    for (std::size_t i = 0; i < frame.Bytes.size(); ++i) {
        std::printf(i == 0 ? "%02X" : " %02X", frame.Bytes[i]);
    }
    std::printf("\n");
    return kExitOk;
}

} // namespace orventa::cli
