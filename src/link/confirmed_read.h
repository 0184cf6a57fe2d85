#pragma once
// Reading a value the caller can trust. A word reply carries no checksum the system can rely on, so
// one reply that passes the positional tests may still hold a byte flipped on the wire. A confirmed
// read asks again until two clean replies agree on the value (and lead any other value the line
// brought by two): a reply is clean when it passed its
// tests and exactly the reply's six bytes came in (no stray or late bytes before or behind it).
// Stale input is discarded before every ask. Nothing is sent that a normal read does not send:
// only the same reading command, repeated.

#include "link/serial_link.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace orventa::link {

inline constexpr std::uint32_t kWordReplyLength = 6;

// Bytes the last ReceiveReply took in, the poll that ended it included.
std::uint32_t ReceivedByteCount(const TSerialLink &link);

class TConfirmedReader {
public:
    explicit TConfirmedReader(TSerialLink &link) : link_(link) {}

    // Asks made for one value before it is given up.
    int MaxAsks = 8;
    // Asks in a row that brought no byte at all: the controller is taken as silent and every later
    // Confirm gives up without asking.
    int SilentLimit = 8;
    // Pause after an ask without a clean reply, before the next one.
    int SettleMs = 40;

    // Runs `exchange` (one reading exchange on this link) until two clean replies agree; nullopt
    // when MaxAsks passed without agreement or the controller has fallen silent.
    std::optional<std::uint16_t> Confirm(const std::function<std::optional<std::uint16_t>()> &exchange);

    bool Silent() const { return silentRun_ >= SilentLimit; }
    // Asks made so far, for reports and tests.
    int Asks() const { return asks_; }

private:
    TSerialLink &link_;
    int silentRun_ = 0;
    int asks_ = 0;
};

// The reading exchanges of the catalogue, confirmed.
std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index);
std::optional<std::uint16_t> ConfirmRecordWord(TConfirmedReader &reader, TSerialLink &link,
                                               std::uint8_t index);
std::optional<std::uint16_t> ConfirmMapWord(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);
std::optional<std::uint8_t> ConfirmMapCell(TConfirmedReader &reader, TSerialLink &link, std::uint8_t row,
                                           std::uint8_t column);
std::optional<std::uint8_t> ConfirmBand(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);

} // namespace orventa::link
