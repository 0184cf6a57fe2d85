#pragma once
// Reading a value the caller can trust. A word reply carries no checksum the system can rely on, so
// one reply that passes the positional tests may still hold a byte flipped on the wire, and a line
// that corrupts one byte the same way every time (a stuck data bit) makes corrupted replies agree
// with each other. A confirmed read therefore counts every clean reply it has for an item (the full
// read's included) and takes a value only when it leads every other value by a margin that grows
// with the corruption the line has shown: on a line that has shown none, two agreeing replies (three
// for the check after a full read, which first asks every item once so that the whole read's
// replies show whether the line corrupts at all); on a noisy line, as many as make a wrong value
// less likely than about one in ten million per item under the estimated rate of corrupted replies,
// taking every corruption as the same wrong value. A reply is clean when it passed its tests and
// exactly the reply's six bytes came in (no stray or late bytes before or behind it).
//
// Map words, cells and bands are answered without an index, so a reply is only known to be the
// answer to the request just sent while no earlier reply is still owed: the controller answers in
// order, and a reply that missed its wait arrives in a later one. After any exchange that did not
// end with exactly its clean reply (or when bytes nobody asked for are queued) the line counts as
// out of step, and nothing is asked for an item until it is back in step: the reader waits for a
// quiet line, dropping what arrives, then asks a record word, whose reply carries its index and a
// letter no map reply has; once that reply comes back alone, every reply owed before it has come or
// never will. Replies to asks made in step count for their value; a full read's map reply that came
// out of step only counts against other values (it may be the previous item's). Nothing is sent that
// a normal read does not send: only reading commands.
//
// A line whose replies keep failing is given up: after FailingLimit asks in a row without a clean
// reply, or once the reader's time limit has passed, every later Confirm gives up without asking.

#include "link/exchanges.h"
#include "link/serial_link.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace orventa::link {

// One clean reply kept for an item: its value, and whether it is known to answer that item (a map
// reply that came while an earlier reply was still owed may be the earlier item's).
struct TKeptReply {
    std::uint16_t Value = 0;
    bool Attributed = true;
    bool operator==(const TKeptReply &) const = default;
};

// The clean replies of one run of reading exchanges (a full read), kept so that a confirmed read
// after it counts each of them. From Start every word exchange is heard: a clean reply is kept for
// its request (as attributed when its index echo proves it, or when no reply was owed before it); a
// reply that came with bytes but failed counts as a sign of a corrupting line. Any other frame (a
// write, a live request) drops everything kept, since a write may have changed what the controller
// holds. Listening stops at Seal.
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
    void Clear();
    // The kept replies to `request` (RequestKey), removed from the store.
    std::vector<TKeptReply> Take(std::uint32_t request);
    std::size_t Size() const { return kept_.size(); }
    // Exchanges heard that brought bytes, and those of them whose reply was not clean.
    int Heard() const { return heard_; }
    int Failed() const { return failed_; }

private:
    void heard(std::uint32_t request, std::optional<std::uint16_t> value);
    bool onlyOwnSends() const { return link_.SendCount() == sends_; }

    TSerialLink &link_;
    std::vector<std::pair<std::uint32_t, TKeptReply>> kept_;
    std::uint64_t sends_ = 0; // the link's send count after the last exchange heard
    bool listening_ = false;
    bool owed_ = false; // a reply was owed after the last exchange heard
    int heard_ = 0, failed_ = 0;
};

class TConfirmedReader {
public:
    explicit TConfirmedReader(TSerialLink &link) : link_(link) {}

    // The lead a value needs on a line that has shown no corruption.
    int QuietLead = 2;
    // The lead is never asked above this (a line this bad mostly leaves items unconfirmed).
    int MaxLead = 14;
    // Asks made for one value before it is given up: MaxAsks, or three times the lead needed and
    // eight more when that is more (four times for a value that runs on).
    int MaxAsks = 8;
    // Asks in a row (for items or to bring the line back in step) that brought no byte at all: the
    // controller is taken as silent and every later Confirm gives up without asking.
    int SilentLimit = 8;
    // Asks in a row without a clean reply (bytes or not): the line is taken as failing.
    int FailingLimit = 16;
    // After an exchange without its clean reply: the line is taken as quiet once no byte has come
    // for QuietMs (far longer than a reply takes on the wire), or after QuietLimitMs in all.
    int QuietMs = 40;
    int QuietLimitMs = 100;

    // Runs `exchange` (one reading exchange on this link, asking `request`, a RequestKey) until one
    // value leads clearly; nullopt when the asks for it ran out, or the line has failed or fallen
    // silent. The first replies kept for `request` and the replies Gather got count as replies
    // received. `runsOn`: the value may change between asks (a working-time counter): the first
    // replies are left out and its disagreements are no sign of corruption.
    std::optional<std::uint16_t> Confirm(std::uint32_t request,
                                         const std::function<std::optional<std::uint16_t>()> &exchange,
                                         bool runsOn = false);
    // Asks `request` until it holds `replies` replies that count for their value (the first replies
    // included), at most `replies` + 2 asks; the replies wait for its Confirm.
    void Gather(std::uint32_t request, const std::function<std::optional<std::uint16_t>()> &exchange,
                int replies);

    // Replies of the read before that count toward each confirmation (none when null); what it
    // heard counts toward the line's corruption.
    void CountFirstReplies(TFirstReplies *first) { first_ = first; }
    // Gives up every ask once the sleeper's clock passes `us` (none when below 0).
    void SetDeadlineUs(std::int64_t us) { deadlineUs_ = us; }

    bool Silent() const { return silentRun_ >= SilentLimit; }
    bool Failing() const { return failRun_ >= FailingLimit; }
    bool TimedOut() const;
    // No more asks are made: the controller is silent, the line failing or the time is up.
    bool GaveUp() const { return Silent() || Failing() || TimedOut(); }
    // The share of corrupted replies the line may have, from the replies heard so far (an upper
    // estimate; 0 while none has shown corruption).
    double CorruptionEstimate() const;
    // The lead a value needs now; for a value that runs on, the replies in a row that must agree.
    int RequiredLead(bool runsOn = false) const;
    // Asks made so far for items, and the record-word asks that brought the line back in step, for
    // reports and tests.
    int Asks() const { return asks_; }
    int Resyncs() const { return resyncs_; }

private:
    struct Votes {
        std::map<std::uint16_t, int> counted; // replies known to answer the item
        std::map<std::uint16_t, int> against; // replies that may be another item's
        bool runsOn = false;
        // The last clean replies in a row that agree, and their value.
        int run = 0;
        std::uint16_t runValue = 0;
        int total() const;
        // Replies that are not for the leading value.
        int minority() const;
    };
    Votes &votesFor(std::uint32_t request, bool runsOn);
    // The leading value when it leads by `lead`.
    static std::optional<std::uint16_t> decided(const Votes &votes, int lead);
    // One ask in step; true when it brought a clean reply, which is added to `votes`.
    bool askOnce(const std::function<std::optional<std::uint16_t>()> &exchange, Votes &votes);
    // One attempt to bring the line back in step; `request` is the item being confirmed.
    void resync(std::uint32_t request);
    void waitForQuietLine();
    // Counts a wait toward the silence of the controller.
    void heardBytes(std::uint32_t received) { silentRun_ = received == 0 ? silentRun_ + 1 : 0; }

    TSerialLink &link_;
    TFirstReplies *first_ = nullptr;
    std::map<std::uint32_t, Votes> votes_;
    int silentRun_ = 0;
    int failRun_ = 0;
    int asks_ = 0;
    int resyncs_ = 0;
    // Replies with bytes this reader's asks brought, and the signs of corruption among them: replies
    // that failed their tests, and the clean replies not for the leading value of items settled.
    int heard_ = 0;
    int suspect_ = 0;
    std::int64_t deadlineUs_ = -1;
};

// The reading exchanges of the catalogue, confirmed. `runsOn` as for Confirm (a working-time
// counter).
std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index, bool runsOn = false);
std::optional<std::uint16_t> ConfirmRecordWord(TConfirmedReader &reader, TSerialLink &link,
                                               std::uint8_t index);
std::optional<std::uint16_t> ConfirmMapWord(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);
std::optional<std::uint8_t> ConfirmMapCell(TConfirmedReader &reader, TSerialLink &link, std::uint8_t row,
                                           std::uint8_t column);
std::optional<std::uint8_t> ConfirmBand(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index);

} // namespace orventa::link
