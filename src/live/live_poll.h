#pragma once
// The live poll: one 'V' exchange per tick of the 25 ms timer while a controller is connected, and
// the status text to show when the link fails.

#include "link/exchanges.h"
#include "link/serial_link.h"
#include "live/live_data.h"
#include "text/message_table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orventa::live {

using link::LiveReplyResult;

// One live exchange: 'V', 67 bytes, validation. Only an accepted reply replaces the words.
LiveReplyResult PollLiveData(link::TSerialLink &link, TLiveData &data);

enum class LiveTickOutcome {
    Accepted,        // new words: show them, feed the traces, move the current map point
    ChecksumFailure, // words kept, nothing shown, bad-reply count reset
    Rejected,        // words kept; counted, and from the eleventh in a row the status text is set
    NotIdentified,   // port open but no controller has answered: "ECU błąd"
    PortClosed,      // "Com błąd"
};

struct LiveTickResult {
    LiveTickOutcome Outcome = LiveTickOutcome::PortClosed;
    // The text to put into the status field now, read from the message table at this tick.
    std::optional<std::string> StatusText;

    bool Accepted() const { return Outcome == LiveTickOutcome::Accepted; }
};

// Consecutive rejected replies that pass silently.
inline constexpr std::uint8_t kSilentBadReplies = 10;

// The handler of the live timer, with its count of consecutive rejected replies.
class TLivePoll {
public:
    explicit TLivePoll(const text::TMessageTable &messages = text::ProgramMessages())
        : messages_(&messages) {}

    // 0..10: consecutive replies that failed their first tests (letter, end mark, completeness).
    std::uint8_t BadReplyCount = 0;

    // One tick: polls when the port is open and a controller has answered, otherwise only says so.
    LiveTickResult LivePollTick(link::TSerialLink &link, TLiveData &data);

private:
    const text::TMessageTable *messages_;
};

} // namespace orventa::live
