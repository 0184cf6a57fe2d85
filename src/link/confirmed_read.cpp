#include "link/confirmed_read.h"

#include "link/exchanges.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace orventa::link {

namespace {
// Drops what the driver holds; the number of bytes dropped.
std::uint32_t dropQueued(TSerialLink &link) {
    std::array<std::uint8_t, kScratchBufferSize> scratch;
    std::uint32_t delivered = 0;
    link.ReadQueued(scratch.data(), kScratchBufferSize, delivered);
    return delivered;
}
} // namespace

TFirstReplies::~TFirstReplies() {
    if (listening_)
        link_.SetWordReplyObserver({});
}

void TFirstReplies::Start() {
    kept_.clear();
    sends_ = link_.SendCount();
    listening_ = true;
    // A reply still owed from before could fill the first wait.
    inStep_ = !link_.ReplyOwed();
    link_.SetWordReplyObserver(
        [this](std::uint32_t request, std::optional<std::uint16_t> value) { heard(request, value); });
}

void TFirstReplies::Seal() {
    if (!listening_)
        return;
    link_.SetWordReplyObserver({});
    listening_ = false;
    if (!onlyOwnSends())
        kept_.clear();
}

void TFirstReplies::heard(std::uint32_t request, std::optional<std::uint16_t> value) {
    // Exactly one frame, this exchange's request, since the last exchange heard.
    if (link_.SendCount() != sends_ + 1) {
        kept_.clear();
        inStep_ = false;
    }
    sends_ = link_.SendCount();
    if (!inStep_)
        return;
    if (!value || ReceivedByteCount(link_) != kWordReplyLength) {
        inStep_ = false;
        return;
    }
    kept_.emplace_back(request, *value);
}

std::vector<std::uint16_t> TFirstReplies::Take(std::uint32_t request) {
    std::vector<std::uint16_t> values;
    std::erase_if(kept_, [&](const auto &reply) {
        if (reply.first != request)
            return false;
        values.push_back(reply.second);
        return true;
    });
    return values;
}

std::optional<std::uint16_t>
TConfirmedReader::Confirm(std::uint32_t request,
                          const std::function<std::optional<std::uint16_t>()> &exchange, bool countFirst) {
    std::vector<std::uint16_t> earlier = first_ ? first_->Take(request) : std::vector<std::uint16_t>{};
    if (!countFirst)
        earlier.clear();
    // Clean replies by value. A value is taken when two replies agree and, if the line has also
    // brought other values, when it leads every other value by two: two corruptions that happen to
    // agree never outvote the controller's value.
    std::vector<std::pair<std::uint16_t, int>> votes;
    auto decided = [&votes](std::uint16_t value) {
        auto it = std::find_if(votes.begin(), votes.end(), [&](const auto &v) { return v.first == value; });
        if (it == votes.end())
            it = votes.insert(votes.end(), {value, 0});
        ++it->second;
        int rival = 0;
        for (const auto &v : votes)
            if (v.first != value)
                rival = std::max(rival, v.second);
        return it->second >= 2 && it->second >= rival + 2;
    };
    for (const std::uint16_t value : earlier)
        if (decided(value))
            return value;
    int resyncs = 0;
    for (int ask = 0; ask < MaxAsks && !Silent();) {
        if (link_.ReplyOwed()) {
            if (resyncs++ == MaxAsks)
                break;
            resync(request);
            continue;
        }
        // Bytes nobody asked for: stray bytes, or a late reply with perhaps another still to come.
        if (dropQueued(link_) > 0) {
            link_.SetReplyOwed(true);
            continue;
        }
        const auto value = exchange();
        ++asks_;
        ++ask;
        const std::uint32_t received = ReceivedByteCount(link_);
        heardBytes(received);
        if (!value || received != kWordReplyLength) {
            link_.SetReplyOwed(true);
            continue;
        }
        if (decided(*value))
            return value;
    }
    return std::nullopt;
}

void TConfirmedReader::waitForQuietLine() {
    int quiet = 0;
    for (int waited = 0; quiet < QuietMs && waited < QuietLimitMs; waited += kPollSleepMs) {
        link_.sleeper().sleepMs(kPollSleepMs);
        quiet = dropQueued(link_) > 0 ? 0 : quiet + kPollSleepMs;
    }
}

void TConfirmedReader::resync(std::uint32_t request) {
    waitForQuietLine();
    // The record word asked changes from one attempt to the next (the frames sent count up), so
    // that the reply to an earlier attempt, should it still come, does not pass for this one's; never
    // the item's own word, whose replies may still be owed (half the words on, not the next word, which
    // the next attempt asks).
    auto index = static_cast<std::uint8_t>(link_.SendCount() % 64);
    if (RequestKey('P', index) == request)
        index = static_cast<std::uint8_t>((index + 32) % 64);
    ++resyncs_;
    const auto value = ExchangeRecordWord(link_, index);
    const std::uint32_t received = ReceivedByteCount(link_);
    heardBytes(received);
    if (value && received == kWordReplyLength)
        link_.SetReplyOwed(false);
}

std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index, bool countFirst) {
    return reader.Confirm(
        RequestKey('d', index), [&] { return ExchangeParameterWord(link, index); }, countFirst);
}

std::optional<std::uint16_t> ConfirmRecordWord(TConfirmedReader &reader, TSerialLink &link,
                                               std::uint8_t index) {
    return reader.Confirm(RequestKey('P', index), [&] { return ExchangeRecordWord(link, index); });
}

std::optional<std::uint16_t> ConfirmMapWord(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index) {
    return reader.Confirm(RequestKey('}', index), [&] { return ExchangeMapWord(link, index); });
}

namespace {
std::optional<std::uint8_t> narrow(std::optional<std::uint16_t> v) {
    if (!v)
        return std::nullopt;
    return static_cast<std::uint8_t>(*v);
}
std::optional<std::uint16_t> widen(std::optional<std::uint8_t> v) {
    if (!v)
        return std::nullopt;
    return *v;
}
} // namespace

std::optional<std::uint8_t> ConfirmMapCell(TConfirmedReader &reader, TSerialLink &link, std::uint8_t row,
                                           std::uint8_t column) {
    return narrow(reader.Confirm(RequestKey('L', row, column),
                                 [&] { return widen(ExchangeMapCell(link, row, column)); }));
}

std::optional<std::uint8_t> ConfirmBand(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index) {
    return narrow(
        reader.Confirm(RequestKey('2', index, index), [&] { return widen(ExchangeBand(link, index)); }));
}

} // namespace orventa::link
