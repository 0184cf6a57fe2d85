#include "link/confirmed_read.h"

#include "link/exchanges.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orventa::link {

std::uint32_t ReceivedByteCount(const TSerialLink &link) {
    return link.ReceivedTotal() + link.LastReadCount();
}

std::optional<std::uint16_t>
TConfirmedReader::Confirm(const std::function<std::optional<std::uint16_t>()> &exchange) {
    // Clean replies by value. A value is taken when two replies agree and, if the line has also
    // brought other values, when it leads every other value by two: two corruptions that happen to
    // agree never outvote the controller's value.
    std::vector<std::pair<std::uint16_t, int>> votes;
    for (int ask = 0; ask < MaxAsks && !Silent(); ++ask) {
        // Bytes still queued (a late reply, stray bytes) would be taken for the start of this reply.
        link_.DiscardQueued();
        const auto value = exchange();
        ++asks_;
        const std::uint32_t received = ReceivedByteCount(link_);
        silentRun_ = received == 0 ? silentRun_ + 1 : 0;
        if (!value || received != kWordReplyLength) {
            // A late or broken reply may still be on its way: let it arrive, so that the discard
            // before the next ask clears it instead of it running into that reply.
            link_.sleeper().sleepMs(SettleMs);
            continue;
        }
        auto it = std::find_if(votes.begin(), votes.end(), [&](const auto &v) { return v.first == *value; });
        if (it == votes.end())
            it = votes.insert(votes.end(), {*value, 0});
        ++it->second;
        int rival = 0;
        for (const auto &v : votes)
            if (v.first != *value)
                rival = std::max(rival, v.second);
        if (it->second >= 2 && it->second >= rival + 2)
            return value;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> ConfirmParameterWord(TConfirmedReader &reader, TSerialLink &link,
                                                  std::uint8_t index) {
    return reader.Confirm([&] { return ExchangeParameterWord(link, index); });
}

std::optional<std::uint16_t> ConfirmRecordWord(TConfirmedReader &reader, TSerialLink &link,
                                               std::uint8_t index) {
    return reader.Confirm([&] { return ExchangeRecordWord(link, index); });
}

std::optional<std::uint16_t> ConfirmMapWord(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index) {
    return reader.Confirm([&] { return ExchangeMapWord(link, index); });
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
    return narrow(reader.Confirm([&] { return widen(ExchangeMapCell(link, row, column)); }));
}

std::optional<std::uint8_t> ConfirmBand(TConfirmedReader &reader, TSerialLink &link, std::uint8_t index) {
    return narrow(reader.Confirm([&] { return widen(ExchangeBand(link, index)); }));
}

} // namespace orventa::link
