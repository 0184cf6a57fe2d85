/*
 * Routes one sample per accepted frame into the chosen channel of each trace and keeps the
 * pictures current. FeedTraces takes in new data and records in drawnHistory_ which history a
 * picture came from; Relayout later rebuilds pictures from that record without a new sample.
 * Between Pause and Resume the histories keep growing while the pictures stand still, and
 * FrozenValue answers from a copy taken at the pause.
 */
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
        if (paused_) {
            // drawnHistory_ is left alone here, so it still names the channel whose range and
            // colour the frozen picture holds.
            AddTraceSample(SelectedHistory(kind), reading.Value, reading.Minimum, reading.Maximum);
            continue;
        }
        const auto &area = Areas[static_cast<std::size_t>(t)];
        TTraceHistory &history = SelectedHistory(kind);
        drawnHistory_[static_cast<std::size_t>(t)] = static_cast<int>(&history - Histories.data());
        // DrawTrace adds the sample itself, so this path must not call AddTraceSample as well.
        DrawTrace(history, reading.Value, reading.Minimum, reading.Maximum, reading.Colour, area.Width,
                  area.Height, separator, Pictures[static_cast<std::size_t>(t)]);
        drawn[static_cast<std::size_t>(t)] = true;
        drawn_[static_cast<std::size_t>(t)] = true;
    }
    return drawn;
}

void TTraceSet::Pause() {
    // A second call must not replace the frozen copy with samples that arrived after the first.
    if (paused_)
        return;
    paused_ = true;
    for (int t = 0; t < kTraceCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        if (!drawn_[i])
            continue;
        const auto samples = Histories[static_cast<std::size_t>(drawnHistory_[i])].Samples();
        // Samples are stored relative to the range minimum, so it is added back: with a minimum of
        // -50 a reading of 10 is held as 60 and frozen as 10.
        for (int k = 0; k < kTraceSamples; ++k)
            frozen_[i][static_cast<std::size_t>(k)] =
                samples[static_cast<std::size_t>(k)] + Pictures[i].Minimum;
    }
}

std::array<bool, kTraceCount> TTraceSet::Resume() {
    if (!paused_)
        return {};
    // Cleared first, because Relayout does nothing while paused_ is set.
    paused_ = false;
    return Relayout();
}

std::array<bool, kTraceCount> TTraceSet::Relayout() {
    std::array<bool, kTraceCount> laidOut{};
    if (paused_)
        return laidOut;
    for (int t = 0; t < kTraceCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        if (!drawn_[i])
            continue;
        TracePicture &picture = Pictures[i];
        const TTraceHistory &history = Histories[static_cast<std::size_t>(drawnHistory_[i])];
        // The picture is both source and target; its range, colour and separator are passed by
        // value, so overwriting it does not disturb them.
        LayoutTrace(history, history.Sample(0) + picture.Minimum, picture.Minimum, picture.Maximum,
                    picture.Colour, Areas[i].Width, Areas[i].Height, picture.Separator, picture);
        laidOut[i] = true;
    }
    return laidOut;
}

std::optional<float> TTraceSet::FrozenValue(TraceKind kind, int index) const {
    const auto i = static_cast<std::size_t>(kind);
    if (!paused_ || i >= drawn_.size() || !drawn_[i] || index < 0 || index >= kTraceSamples)
        return std::nullopt;
    return frozen_[i][static_cast<std::size_t>(index)];
}

} // namespace orventa::live
