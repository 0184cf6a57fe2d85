#pragma once
// One oscilloscope redraw as a display list in the drawing area's pixel space: the widget paints the
// parts in the order they are declared here onto an off-screen picture of Width x Height and copies
// it to the screen in one operation. Positions of texts are their top-left corners; texts use the
// picture's default font colour and background.

#include "live/trace_history.h"

#include <array>
#include <string>
#include <vector>

namespace orventa::live {

// Design size of a drawing area.
inline constexpr int kTraceAreaWidth = 768;
inline constexpr int kTraceAreaHeight = 143;
// Points of the trace line: the ten oldest samples are not drawn.
inline constexpr int kTraceDrawnPoints = 758;
// Sample whose value is labelled beside the reference line, and the line's x.
inline constexpr int kTraceReferenceIndex = 256;
// Time between two samples: one sample per accepted frame of the 25 ms live poll, so sample i (and
// x = i) lies i x 25 ms before the newest.
inline constexpr int kTraceSamplePeriodMs = 25;

enum class TraceColour { Gray, Black, Red, Green, Blue, Purple };

struct TracePoint {
    int x = 0;
    int y = 0;
    bool operator==(const TracePoint &) const = default;
};

struct TraceLine {
    TracePoint from;
    TracePoint to;
    TraceColour colour = TraceColour::Black;
    int width = 1;
    bool dotted = false;
};

struct TraceText {
    TracePoint at;
    int fontSize = 8;
    std::string text;
};

struct TracePicture {
    int Width = 0;
    int Height = 0;
    // Gray one-pixel dotted lines: vertical at x = 0, 20, .. 760 over the full height, then
    // horizontal at y = 0, h div 4, .. (below h) over the full width.
    std::vector<TraceLine> Grid;
    // Crosses of 4-pixel pen: a horizontal then a vertical stroke each; green at the smallest
    // sample, red at the largest.
    std::array<TraceLine, 2> SmallestMarker;
    std::array<TraceLine, 2> LargestMarker;
    // Font size 8: the largest sample's value at its marker, the smallest's 14 pixels above its own.
    TraceText LargestLabel;
    TraceText SmallestLabel;
    // Blue vertical line at x = 256 and, in font size 10, the value of sample 256 at (240, h div 2).
    TraceLine ReferenceLine;
    TraceText ReferenceLabel;
    // One-pixel line in the channel colour through Points[0 .. kTraceDrawnPoints - 1]. All 768
    // points are computed (x = sample index).
    TraceColour Colour = TraceColour::Black;
    std::array<TracePoint, kTraceSamples> Points{};
    // Font size 12: the newest (clamped) value at the left edge.
    TraceText NewestLabel;
    // Black one-pixel polyline along the four edges, closed.
    std::array<TracePoint, 5> Frame{};
    // The channel's range and the decimal separator of the value texts, for the axes the display
    // draws under the picture.
    float Minimum = 0.0f;
    float Maximum = 0.0f;
    char Separator = '.';
};

// Adds `value` to `history` (clamped to minimum .. maximum and stored as value - minimum) and lays out
// the whole picture of a drawing area of `width` x `height` pixels into `picture`, reusing its
// storage. Value texts are FormatFixed(value, 4, 2) with `separator`.
void DrawTrace(TTraceHistory &history, float value, float minimum, float maximum, TraceColour colour,
               int width, int height, char separator, TracePicture &picture);

// The two halves of DrawTrace. AddTraceSample clamps `value` to the range, adds it to `history` and
// returns the clamped value; LayoutTrace lays out the picture of the history as it is, `value` being
// the newest (clamped) value it labels.
float AddTraceSample(TTraceHistory &history, float value, float minimum, float maximum);
void LayoutTrace(const TTraceHistory &history, float value, float minimum, float maximum, TraceColour colour,
                 int width, int height, char separator, TracePicture &picture);

} // namespace orventa::live
