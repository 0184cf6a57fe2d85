// Reply assembly and validation: arbitrary bytes, cut at arbitrary places and arriving at arbitrary
// virtual times, go through the in-memory port into ReceiveReply and the reading exchanges.
//
// A shadow copy of the line (every byte with its arrival time) is kept beside the port, so after
// each reply the harness knows exactly which bytes the link may have taken and checks that the
// receive buffer holds them in order, that completeness is never claimed early, and that every
// accepted reply really passes its tests while a rejected one leaves the caller's value alone.

#include "link/exchanges.h"
#include "link/serial_link.h"
#include "platform/memory_port.h"
#include "platform/sleeper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

struct LineByte {
    std::int64_t atUs;
    std::uint8_t byte;
};

class Rig {
public:
    Rig() : port(clock), link(port, clock) {
        port.addDevice("COM1");
        link.OpenPort();
        check(link.State().PortOpen);
    }

    platform::VirtualClock clock;
    platform::MemoryPort port;
    link::TSerialLink link;
    std::deque<LineByte> line; // what the port holds, as the harness expects it

    void mirror(const std::vector<std::uint8_t> &bytes, std::int64_t atUs, std::int64_t spacingUs) {
        std::int64_t t = atUs;
        for (auto b : bytes) {
            if (!line.empty())
                t = std::max(t, line.back().atUs);
            line.push_back({t, b});
            t += spacingUs;
        }
    }

    std::size_t arrived() const {
        std::size_t n = 0;
        for (const auto &b : line) {
            if (b.atUs > clock.nowUs())
                break;
            ++n;
        }
        return n;
    }

    // The bytes the link took in its last ReceiveReply, checked against the buffer.
    void checkReply(std::uint32_t expected) {
        if (link.ReplyComplete())
            check(link.ReceivedTotal() >= expected);
        const std::size_t taken = std::size_t(link.ReceivedTotal()) + link.LastReadCount();
        check(taken <= line.size());
        const std::size_t kept = std::min(taken, link::kReceiveBufferSize);
        for (std::size_t i = 0; i < taken; ++i) {
            // Nothing is taken before it has arrived.
            check(line.front().atUs <= clock.nowUs());
            if (i < kept)
                check(link.ReceiveBuffer()[i] == line.front().byte);
            line.pop_front();
        }
        // The last poll took everything that had arrived, up to the size of the scratch buffer.
        if (link.LastReadCount() < link::kScratchBufferSize)
            check(arrived() == 0);
    }
};

bool liveChecksumOk(const link::TReceiveBuffer &b) {
    unsigned sum = 0;
    for (int i = 1; i <= 64; ++i)
        sum += b[i];
    return (sum & 0xFF) == b[65];
}

void checkWordReply(const Rig &rig, const std::optional<std::uint16_t> &value, char letter,
                    std::optional<std::uint8_t> echo) {
    const auto &b = rig.link.ReceiveBuffer();
    const bool valid =
        b[0] == std::uint8_t(letter) && b[5] == ';' && rig.link.ReplyComplete() && (!echo || b[1] == *echo);
    check(value.has_value() == valid);
    if (value)
        check(*value == b[2] * 256u + b[3]);
}

void checkCellReply(const Rig &rig, const std::optional<std::uint8_t> &value) {
    const auto &b = rig.link.ReceiveBuffer();
    const bool valid = b[0] == 'd' && b[5] == ';' && rig.link.ReplyComplete();
    check(value.has_value() == valid);
    if (value)
        check(*value == b[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Rig rig;
    link::LiveWords words{};
    for (int i = 0; i < link::kLiveWordCount; ++i)
        words[i] = 0xA5A50000u + std::uint32_t(i);

    int steps = 0;
    while (in.remaining_bytes() > 0 && ++steps < 64) {
        const auto op = in.ConsumeIntegralInRange<int>(0, 12);
        if (op <= 3) {
            // Bytes on the line, from some time around now (possibly the past), possibly paced.
            const auto count = in.ConsumeIntegralInRange<std::size_t>(0, 300);
            const auto bytes = in.ConsumeBytes<std::uint8_t>(count);
            const auto at = rig.clock.nowUs() + in.ConsumeIntegralInRange<std::int64_t>(-5000, 60000);
            const auto spacing = in.ConsumeIntegralInRange<std::int64_t>(0, op == 0 ? 3000 : 0);
            rig.port.deliverPaced(bytes, at, spacing);
            rig.mirror(bytes, at, spacing);
            continue;
        }
        if (op == 4) {
            rig.clock.advanceUs(in.ConsumeIntegralInRange<std::int64_t>(0, 100000));
            continue;
        }
        if (op == 5) {
            const std::size_t n = std::min<std::size_t>(rig.arrived(), link::kScratchBufferSize);
            rig.link.DiscardQueued();
            for (std::size_t i = 0; i < n; ++i)
                rig.line.pop_front();
            check(rig.arrived() == 0 || n == link::kScratchBufferSize);
            continue;
        }
        if (op == 6 && in.ConsumeBool()) {
            // Closing drops whatever the port held.
            rig.link.ClosePort();
            rig.line.clear();
            rig.link.OpenPort();
            check(rig.link.State().PortOpen);
            continue;
        }

        const auto kind = in.ConsumeIntegralInRange<int>(0, 7);
        const auto p1 = in.ConsumeIntegral<std::uint8_t>();
        const auto p2 = in.ConsumeIntegral<std::uint8_t>();
        switch (kind) {
        case 0: {
            const auto before = words;
            const auto result = link::ExchangeLive(rig.link, words);
            rig.checkReply(link::kLiveReplyLength);
            const auto &b = rig.link.ReceiveBuffer();
            if (result == link::LiveReplyResult::Accepted) {
                check(b[0] == 'V' && b[66] == ';' && rig.link.ReplyComplete() && liveChecksumOk(b));
                for (int n = 0; n < link::kLiveWordCount; ++n)
                    check(words[31 - n] == b[1 + 2 * n] * 256u + b[2 + 2 * n]);
            } else {
                check(words == before);
                if (result == link::LiveReplyResult::ChecksumFailure)
                    check(b[0] == 'V' && b[66] == ';' && rig.link.ReplyComplete() && !liveChecksumOk(b));
                else
                    check(b[0] != 'V' || b[66] != ';' || !rig.link.ReplyComplete());
            }
            break;
        }
        case 1: {
            const auto identity = link::ExchangeIdentify(rig.link);
            const auto &b = rig.link.ReceiveBuffer();
            check(identity.has_value() == (b[0] == 'I' && b[4] == ';' && rig.link.ReplyComplete()));
            if (identity)
                check(identity->hardware == b[1] && identity->software == b[2]);
            rig.checkReply(5);
            break;
        }
        case 2:
            checkWordReply(rig, link::ExchangeParameterWord(rig.link, p1), 'd', p1);
            rig.checkReply(6);
            break;
        case 3:
            checkWordReply(rig, link::ExchangeRecordWord(rig.link, p1), 'e', p1);
            rig.checkReply(6);
            break;
        case 4:
            checkWordReply(rig, link::ExchangeMapWord(rig.link, p1), 'd', std::nullopt);
            rig.checkReply(5);
            break;
        case 5:
            checkCellReply(rig, link::ExchangeMapCell(rig.link, p1, p2));
            rig.checkReply(5);
            break;
        case 6:
            checkCellReply(rig, link::ExchangeBand(rig.link, p1));
            rig.checkReply(5);
            break;
        default: {
            // A bare receive with any expected length, far beyond the buffer included.
            const auto expected = in.ConsumeBool() ? in.ConsumeIntegral<std::uint32_t>()
                                                   : in.ConsumeIntegralInRange<std::uint32_t>(0, 800);
            const bool result = rig.link.ReceiveReply(expected);
            check(result == rig.link.ReplyComplete());
            rig.checkReply(expected);
            break;
        }
        }
    }
    return 0;
}
