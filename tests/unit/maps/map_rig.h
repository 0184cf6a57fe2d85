#pragma once
// A scripted controller on the in-memory port for the map tests: every frame the link writes is
// recorded with its virtual time, and the reading commands ('}', 'L', '2') are answered by
// `answer`, which may refuse (nullopt: no reply) to exercise the retry rule.

#include "link/serial_link.h"
#include "platform/memory_port.h"
#include "platform/sleeper.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orventa::maps::test {

struct Frame {
    char letter = 0;
    std::uint8_t p1 = 0, p2 = 0, p3 = 0;
    std::int64_t atMs = 0;
};

struct MapRig {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    std::vector<Frame> frames;
    // The value byte(s) of a read: for '}' the word, for 'L' and '2' the byte. nullopt: silence.
    std::function<std::optional<std::uint16_t>(const Frame &)> answer = [](const Frame &) {
        return std::optional<std::uint16_t>(0);
    };

    MapRig() {
        port.addDevice("COM1");
        link.OpenPort();
        port.onWrite = [this](const std::uint8_t *d, std::size_t n) {
            if (n != 6)
                return;
            Frame f{static_cast<char>(d[0]), d[1], d[2], d[3], clock.nowUs() / 1000};
            frames.push_back(f);
            if (f.letter != '}' && f.letter != 'L' && f.letter != '2')
                return;
            const auto value = answer(f);
            if (!value)
                return;
            std::vector<std::uint8_t> reply{
                'd', f.p1, static_cast<std::uint8_t>(*value >> 8), static_cast<std::uint8_t>(*value & 0xFF),
                0,   ';'};
            port.deliver(reply, clock.nowUs() + 1000);
        };
    }

    std::string letters() const {
        std::string s;
        for (const auto &f : frames)
            s += f.letter;
        return s;
    }
    // Pauses between consecutive frames, in ms.
    std::vector<std::int64_t> gaps() const {
        std::vector<std::int64_t> g;
        for (std::size_t i = 1; i < frames.size(); ++i)
            g.push_back(frames[i].atMs - frames[i - 1].atMs);
        return g;
    }
    int count(char letter) const {
        int n = 0;
        for (const auto &f : frames)
            n += f.letter == letter;
        return n;
    }
};

} // namespace orventa::maps::test
