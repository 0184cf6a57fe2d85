#include "live/trace_set.h"

namespace orventa::live {

std::string_view TTraceSet::Select(TraceKind kind, int item) {
    const std::string_view text = ChannelItemText(kind, item);
    if (!text.empty())
        Selected[static_cast<std::size_t>(kind)] = item;
    return text;
}

TTraceHistory &TTraceSet::SelectedHistory(TraceKind kind) {
    int index = HistoryIndex(kind, Selected[static_cast<std::size_t>(kind)]);
    if (index < 0) // an item set from outside the list: the list's first channel
        index = HistoryIndex(kind, 0);
    return Histories[static_cast<std::size_t>(index)];
}

std::array<bool, kTraceCount> TTraceSet::FeedTraces(const TLiveData &data, const LiveSettings &settings,
                                                    char separator) {
    std::array<bool, kTraceCount> drawn{};
    for (int t = 0; t < kTraceCount; ++t) {
        const auto kind = static_cast<TraceKind>(t);
        const auto reading = ReadTraceChannel(kind, Selected[static_cast<std::size_t>(t)], data, settings);
        if (!reading.Draws)
            continue;
        const auto &area = Areas[static_cast<std::size_t>(t)];
        DrawTrace(SelectedHistory(kind), reading.Value, reading.Minimum, reading.Maximum, reading.Colour,
                  area.Width, area.Height, separator, Pictures[static_cast<std::size_t>(t)]);
        drawn[static_cast<std::size_t>(t)] = true;
    }
    return drawn;
}

} // namespace orventa::live
