#include "link/confirmed_read.h"

#include "link/exchanges.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    Clear();
    sends_ = link_.SendCount();
    listening_ = true;
    // A reply still owed from before could fill the first wait.
    owed_ = link_.ReplyOwed();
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

void TFirstReplies::Clear() {
    kept_.clear();
    heard_ = failed_ = 0;
}

void TFirstReplies::heard(std::uint32_t request, std::optional<std::uint16_t> value) {
    // Exactly one frame, this exchange's request, since the last exchange heard; any other frame
    // out of step with what the controller may have owed before.
    const bool onlyThis = link_.SendCount() == sends_ + 1;
    if (!onlyThis) {
        kept_.clear();
        owed_ = true;
    }
    sends_ = link_.SendCount();
    const bool inStep = !owed_;
    // Once out of step the run stays so: only the confirmed read brings the line back.
    owed_ = owed_ || link_.ReplyOwed();
    const std::uint32_t received = ReceivedByteCount(link_);
    if (received == 0)
        return;
    ++heard_;
    if (!value || received != kWordReplyLength) {
        ++failed_;
        return;
    }
    // Parameter and record word replies echo their index: a clean one answers this request whatever
    // came before it.
    const auto letter = static_cast<char>(request >> 16);
    kept_.emplace_back(request, TKeptReply{*value, inStep || letter == 'd' || letter == 'P'});
}

std::vector<TKeptReply> TFirstReplies::Take(std::uint32_t request) {
    std::vector<TKeptReply> values;
    std::erase_if(kept_, [&](const auto &reply) {
        if (reply.first != request)
            return false;
        values.push_back(reply.second);
        return true;
    });
    return values;
}

int TConfirmedReader::Votes::total() const {
    int n = 0;
    for (const auto &[value, count] : counted)
        n += count;
    for (const auto &[value, count] : against)
        n += count;
    return n;
}

int TConfirmedReader::Votes::minority() const {
    int lead = 0;
    for (const auto &[value, count] : counted)
        lead = std::max(lead, count);
    return total() - lead;
}

bool TConfirmedReader::TimedOut() const {
    return deadlineUs_ >= 0 && link_.sleeper().nowUs() >= deadlineUs_;
}

double TConfirmedReader::CorruptionEstimate() const {
    int heard = heard_ + (first_ ? first_->Heard() : 0);
    int suspect = suspect_ + (first_ ? first_->Failed() : 0);
    for (const auto &[request, votes] : votes_)
        if (!votes.runsOn)
            suspect += votes.minority();
    if (suspect == 0)
        return 0;
    // About two standard deviations above the share seen, with a hundred clean replies assumed
    // before the first, so that a single bad reply among a few does not make the line look hopeless.
    const double k = suspect;
    return std::min(0.45, (k + 2 * std::sqrt(k) + 1) / (heard + 100.0));
}

int TConfirmedReader::RequiredLead(bool runsOn) const {
    const double q = CorruptionEstimate();
    if (q <= 0)
        return QuietLead;
    // Every corruption taken as the same wrong value: a value that leads by L is then wrong with odds
    // of at most (q / (1 - q))^L; L replies in a row are all the same corruption with odds q^L.
    constexpr double kWrongOdds = 1e-7;
    const double odds = runsOn ? q : q / (1 - q);
    const int lead = static_cast<int>(std::ceil(std::log(kWrongOdds) / std::log(odds)));
    return std::clamp(lead, QuietLead + 1, MaxLead);
}

TConfirmedReader::Votes &TConfirmedReader::votesFor(std::uint32_t request, bool runsOn) {
    const bool known = votes_.count(request) > 0;
    Votes &votes = votes_[request];
    if (!known) {
        votes.runsOn = runsOn;
        const std::vector<TKeptReply> kept = first_ ? first_->Take(request) : std::vector<TKeptReply>{};
        // A value that runs on between two reads: the full read's reply is no vote.
        if (!runsOn)
            for (const TKeptReply &reply : kept)
                ++(reply.Attributed ? votes.counted : votes.against)[reply.Value];
    }
    return votes;
}

std::optional<std::uint16_t> TConfirmedReader::decided(const Votes &votes, int lead) {
    // A value that runs on: the last `lead` replies in a row agree (what it said before it moved on
    // is no vote against its new value).
    if (votes.runsOn)
        return votes.run >= lead ? std::optional<std::uint16_t>(votes.runValue) : std::nullopt;
    std::optional<std::uint16_t> leader;
    int best = 0;
    for (const auto &[value, count] : votes.counted)
        if (count > best) {
            best = count;
            leader = value;
        }
    if (!leader)
        return std::nullopt;
    int rival = 0;
    for (const auto &[value, count] : votes.counted)
        if (value != *leader)
            rival = std::max(rival, count);
    for (const auto &[value, count] : votes.against)
        if (value != *leader)
            rival = std::max(rival, count + (votes.counted.count(value) ? votes.counted.at(value) : 0));
    return best - rival >= lead ? leader : std::nullopt;
}

bool TConfirmedReader::askOnce(const std::function<std::optional<std::uint16_t>()> &exchange, Votes &votes) {
    const auto value = exchange();
    ++asks_;
    const std::uint32_t received = ReceivedByteCount(link_);
    heardBytes(received);
    if (received > 0 && !votes.runsOn)
        ++heard_;
    if (!value || received != kWordReplyLength) {
        if (received > 0 && !votes.runsOn)
            ++suspect_;
        ++failRun_;
        link_.SetReplyOwed(true);
        return false;
    }
    failRun_ = 0;
    ++votes.counted[*value];
    votes.run = votes.runValue == *value ? votes.run + 1 : 1;
    votes.runValue = *value;
    return true;
}

void TConfirmedReader::Gather(std::uint32_t request,
                              const std::function<std::optional<std::uint16_t>()> &exchange, int replies) {
    Votes &votes = votesFor(request, false);
    const auto countedReplies = [&votes] {
        int n = 0;
        for (const auto &[value, count] : votes.counted)
            n += count;
        return n;
    };
    for (int ask = 0, resyncs = 0; countedReplies() < replies && ask < replies + 2 && !GaveUp();) {
        if (link_.ReplyOwed()) {
            if (resyncs++ == replies + 2)
                break;
            resync(request);
            continue;
        }
        if (dropQueued(link_) > 0) {
            link_.SetReplyOwed(true);
            continue;
        }
        askOnce(exchange, votes);
        ++ask;
    }
}

std::optional<std::uint16_t>
TConfirmedReader::Confirm(std::uint32_t request,
                          const std::function<std::optional<std::uint16_t>()> &exchange, bool runsOn) {
    Votes &votes = votesFor(request, runsOn);
    // The item's replies leave the store with its outcome; what they showed of the line stays.
    const auto settle = [&](std::optional<std::uint16_t> value) {
        if (!votes.runsOn)
            suspect_ += votes.minority();
        votes_.erase(request);
        return value;
    };
    if (const auto value = decided(votes, RequiredLead(votes.runsOn)))
        return settle(value);
    int resyncs = 0;
    const auto budget = [this, &votes] {
        return std::max(MaxAsks, (votes.runsOn ? 4 : 3) * RequiredLead(votes.runsOn) + 8);
    };
    for (int ask = 0; ask < budget() && !GaveUp();) {
        if (link_.ReplyOwed()) {
            if (resyncs++ == budget())
                break;
            resync(request);
            continue;
        }
        // Bytes nobody asked for: stray bytes, or a late reply with perhaps another still to come.
        if (dropQueued(link_) > 0) {
            link_.SetReplyOwed(true);
            continue;
        }
        ++ask;
        if (askOnce(exchange, votes))
            if (const auto value = decided(votes, RequiredLead(votes.runsOn)))
                return settle(value);
    }
    return settle(std::nullopt);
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
    else
        ++failRun_;
}

std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index, bool runsOn) {
    return reader.Confirm(
        RequestKey('d', index), [&] { return ExchangeParameterWord(link, index); }, runsOn);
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
