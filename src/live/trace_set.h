#pragma once
// The oscilloscope page's state: the 23 channel histories, the channel chosen on each of the three
// traces, the size of each drawing area and the last picture laid out for it.

#include "live/live_data.h"
#include "live/trace_channels.h"
#include "live/trace_history.h"
#include "live/trace_layout.h"

#include <array>
#include <optional>
#include <string_view>

namespace orventa::live {

struct TraceArea {
    int Width = kTraceAreaWidth;
    int Height = kTraceAreaHeight;
};

class TTraceSet {
public:
    // Histories live for the whole run and are never cleared; all samples start at 0.
    std::array<TTraceHistory, kTraceChannelCount> Histories;
    // Chosen item of each trace's list (petrol, gas, other); item 0 at start.
    std::array<int, kTraceCount> Selected{};
    // Current size of each drawing area, set by the widgets.
    std::array<TraceArea, kTraceCount> Areas{};
    // The latest picture of each trace; kept between frames.
    std::array<TracePicture, kTraceCount> Pictures;

    // Chooses an item; returns the text for the trace's group caption (empty, and no change, for an
    // item outside the list).
    std::string_view Select(TraceKind kind, int item);

    // One accepted frame: each trace adds a sample to its chosen channel's history and lays out its
    // picture again. Returns which pictures changed (a lambda channel with a probe type above 4
    // draws nothing).
    std::array<bool, kTraceCount> FeedTraces(const TLiveData &data, const LiveSettings &settings,
                                             char separator);

    TTraceHistory &SelectedHistory(TraceKind kind);

    // Pausing freezes the pictures: frames still add their samples to the histories (nothing of
    // the run is lost), but no picture is laid out and FeedTraces reports none changed. The values
    // of the frozen pictures are kept for reading them back. Resume lays out every trace drawn
    // before from its history as it is then, the areas' present sizes, and returns which changed.
    void Pause();
    std::array<bool, kTraceCount> Resume();
    bool Paused() const { return paused_; }
    // The areas changed size (a bar shown or hidden, the window resized): every trace drawn before
    // is laid out again from its history at the areas' present sizes, without a new sample; returns
    // which changed. Nothing while paused (the frozen pictures stay as they were read).
    std::array<bool, kTraceCount> Relayout();
    // While paused: the value of sample `index` (0 the newest) of a trace's frozen picture; none
    // for a trace that had no picture or an index outside the samples.
    std::optional<float> FrozenValue(TraceKind kind, int index) const;

private:
    bool paused_ = false;
    std::array<bool, kTraceCount> drawn_{};
    // The history each picture was last laid out from (the chosen channel may have changed since).
    std::array<int, kTraceCount> drawnHistory_{};
    std::array<std::array<float, kTraceSamples>, kTraceCount> frozen_{};
};

} // namespace orventa::live
