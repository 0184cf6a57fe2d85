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
#include <utility>
#include <vector>

namespace orventa::link {

inline constexpr std::uint32_t kWordReplyLength = 6;

// Bytes the last ReceiveReply took in, the poll that ended it included.
std::uint32_t ReceivedByteCount(const TSerialLink &link);

// The clean replies of one run of reading exchanges (a full read), kept so that a confirmed read
// after it can count each as the first of its two agreeing replies and ask once instead of twice.
// Only an unbroken run counts: from Start, every frame sent is a word-reading request whose reply
// is clean. The first exchange that is not ends the keeping, since a reply may then still be on its
// way and fill a later exchange's wait; a reply without an index echo (map words, cells, bands) would
// pass for that later item's. Any other frame (a write, a live request) drops everything kept, since
// a write may have changed what the controller holds. Listening stops at Seal.
class TFirstReplies {
public:
    explicit TFirstReplies(TSerialLink &link) : link_(link) {}
    ~TFirstReplies();
    TFirstReplies(const TFirstReplies &) = delete;
    TFirstReplies &operator=(const TFirstReplies &) = delete;

    // Forgets what was kept and listens to the link's word exchanges from here on.
    void Start();
    // Stops listening; what is kept stays for Take unless another frame went out since the last
    // exchange heard.
    void Seal();
    void Clear() { kept_.clear(); }
    // The kept replies to `request` (RequestKey), removed from the store.
    std::vector<std::uint16_t> Take(std::uint32_t request);
    std::size_t Size() const { return kept_.size(); }

private:
    void heard(std::uint32_t request, std::optional<std::uint16_t> value);
    bool onlyOwnSends() const { return link_.SendCount() == sends_; }

    TSerialLink &link_;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> kept_;
    std::uint64_t sends_ = 0; // the link's send count after the last exchange heard
    bool listening_ = false;
    bool inStep_ = false;
};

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

    // Runs `exchange` (one reading exchange on this link, asking `request`, a RequestKey) until two
    // clean replies agree; nullopt when MaxAsks passed without agreement or the controller has
    // fallen silent. The first replies kept for `request` count as replies received, unless
    // `countFirst` is false.
    std::optional<std::uint16_t> Confirm(std::uint32_t request,
                                         const std::function<std::optional<std::uint16_t>()> &exchange,
                                         bool countFirst = true);

    // Replies of the read before that count toward each confirmation (none when null).
    void CountFirstReplies(TFirstReplies *first) { first_ = first; }

    bool Silent() const { return silentRun_ >= SilentLimit; }
    // Asks made so far, for reports and tests.
    int Asks() const { return asks_; }

private:
    TSerialLink &link_;
    TFirstReplies *first_ = nullptr;
    int silentRun_ = 0;
    int asks_ = 0;
};

// The reading exchanges of the catalogue, confirmed. `countFirst` false leaves the reader's first
// replies out (a value that runs on between two reads).
std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index, bool countFirst = true);
std::optional<std::uint16_t> ConfirmRecordWord(TConfirmedReader &reader, TSerialLink &link,
                                               std::uint8_t index);
std::optional<std::uint16_t> ConfirmMapWord(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);
std::optional<std::uint8_t> ConfirmMapCell(TConfirmedReader &reader, TSerialLink &link, std::uint8_t row,
                                           std::uint8_t column);
std::optional<std::uint8_t> ConfirmBand(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);

} // namespace orventa::link
