#pragma once
// Reading a value the caller can trust. A word reply carries no checksum the system can rely on, so
// one reply that passes the positional tests may still hold a byte flipped on the wire. A confirmed
// read asks again until two clean replies agree on the value (and lead any other value the line
// brought by two): a reply is clean when it passed its tests and exactly the reply's six bytes came
// in (no stray or late bytes before or behind it).
//
// Map words, cells and bands are answered without an index, so a reply is only known to be the
// answer to the request just sent while no earlier reply is still owed: the controller answers in
// order, and a reply that missed its wait arrives in a later one. After any exchange that did not
// end with exactly its clean reply (or when bytes nobody asked for are queued) the line counts as
// out of step, and nothing is asked for an item until it is back in step: the reader waits for a
// quiet line, dropping what arrives, then asks a record word, whose reply carries its index and a
// letter no map reply has; once that reply comes back alone, every reply owed before it has come or
// never will. Only replies to asks made in step are counted. Nothing is sent that a normal read does
// not send: only reading commands.

#include "link/exchanges.h"
#include "link/serial_link.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orventa::link {

// The clean replies of one run of reading exchanges (a full read), kept so that a confirmed read
// after it can count each as the first of its two agreeing replies and ask once instead of twice.
// Only an unbroken run counts: from Start, on a line with no reply owed, every frame sent is a
// word-reading request whose reply is clean. The first exchange that is not ends the keeping, since a reply
// may then still be on its way and fill a later exchange's wait; a reply without an index echo (map words,
// cells, bands) would pass for that later item's. Any other frame (a write, a live request) drops everything
// kept, since a write may have changed what the controller holds. Listening stops at Seal.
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
    // Asks in a row (for items or to bring the line back in step) that brought no byte at all: the
    // controller is taken as silent and every later Confirm gives up without asking.
    int SilentLimit = 8;
    // After an exchange without its clean reply: the line is taken as quiet once no byte has come
    // for QuietMs (far longer than a reply takes on the wire), or after QuietLimitMs in all.
    int QuietMs = 40;
    int QuietLimitMs = 100;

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
    // Asks made so far for items, and the record-word asks that brought the line back in step, for
    // reports and tests.
    int Asks() const { return asks_; }
    int Resyncs() const { return resyncs_; }

private:
    // One attempt to bring the line back in step; `request` is the item being confirmed.
    void resync(std::uint32_t request);
    void waitForQuietLine();
    // Counts a wait toward the silence of the controller.
    void heardBytes(std::uint32_t received) { silentRun_ = received == 0 ? silentRun_ + 1 : 0; }

    TSerialLink &link_;
    TFirstReplies *first_ = nullptr;
    int silentRun_ = 0;
    int asks_ = 0;
    int resyncs_ = 0;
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
