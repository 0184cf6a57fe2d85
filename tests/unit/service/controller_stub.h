/*
 * Test cases set the words and the failure sets, run a service function on the link, then inspect
 * the stored words and logged frames. Each write passes from the link through the port into the
 * handler installed by the constructor, which may queue a reply for the link to read later in
 * virtual time.
 */
#pragma once
// A minimal controller on the in-memory port for the service tests: answers 'd' and 'P' from its
// parameter and record words, stores record words written with 'M' then 'U', and logs every frame.

#include "link/serial_link.h"
#include "platform/memory_port.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace orventa::service::stub {

// The clock must be declared before the port, and both before the link, since members are built in
// that order and the later ones use the earlier. The write handler captures this, so the object
// has to stay where it was built.
struct ControllerStub {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    text::TMessageTable messages;

    std::array<std::uint16_t, 64> parameterWords{};
    std::array<std::uint16_t, 64> recordWords{};
    std::set<int> silentParameters; // no reply
    std::set<int> silentRecords;
    std::map<int, int> wrongEcho; // record index -> echo sent instead
    std::vector<std::array<std::uint8_t, 6>> frames;
    std::vector<std::int64_t> frameTimesMs;
    // Index armed by the last 'M', or -1 for none.
    int armedRecord = -1;

    ControllerStub() {
        port.addDevice("COM1");
        port.onWrite = [this](const std::uint8_t *d, std::size_t n) {
            // Writes of another length are neither logged nor answered.
            if (n != 6)
                return;
            std::array<std::uint8_t, 6> f{};
            std::copy(d, d + 6, f.begin());
            // Logging comes before the switch, so requests left unanswered on purpose are still
            // recorded.
            frames.push_back(f);
            frameTimesMs.push_back(clock.nowUs() / 1000);
            const int i = d[1];
            switch (d[0]) {
            case 'd':
                // The index byte can reach 255 but the arrays have 64 words, hence the bound here
                // and below.
                if (i < 64 && !silentParameters.count(i))
                    reply('d', std::uint8_t(i), parameterWords[i]);
                break;
            case 'P':
                if (i < 64 && !silentRecords.count(i)) {
                    // Just the echoed index is falsified; the value is still that of the requested
                    // word.
                    const auto echo = wrongEcho.count(i) ? std::uint8_t(wrongEcho[i]) : std::uint8_t(i);
                    reply('e', echo, recordWords[i]);
                }
                break;
            case 'M':
                armedRecord = i;
                break;
            case 'U':
                // A 'U' for another index is dropped, and any 'U' disarms, so each store needs a
                // new 'M'.
                if (armedRecord == i && i < 64)
                    recordWords[i] = std::uint16_t(d[2] * 256 + d[3]);
                armedRecord = -1;
                break;
            default:
                break;
            }
        };
        link.OpenPort();
    }
    void reply(char letter, std::uint8_t echo, std::uint16_t value) {
        // The value goes high byte first, and the reply becomes due 1.5 ms after the request.
        port.deliver(
            {std::uint8_t(letter), echo, std::uint8_t(value >> 8), std::uint8_t(value & 0xFF), 0, ';'},
            clock.nowUs() + 1500);
    }
    std::vector<char> letters() const {
        std::vector<char> out;
        for (const auto &f : frames)
            out.push_back(char(f[0]));
        return out;
    }
};

} // namespace orventa::service::stub
