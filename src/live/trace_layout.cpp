/*
 * Turns a channel's sample history into the lines, points and texts of one picture. DrawTrace
 * first lets AddTraceSample clamp and store the new value, then passes the clamped value to
 * LayoutTrace, which only reads the history and can therefore also run without a new sample.
 * Samples are held relative to the range minimum, so positions use them as they are, while the
 * value labels add the minimum back.
 */
#include "live/trace_layout.h"

#include "text/format_fixed.h"

#include <algorithm>

namespace orventa::live {

namespace {

constexpr int kGridStepX = 20;
constexpr int kGridLastX = 760;

// Rounds toward zero, not down: 3.9 gives 3 and -0.5 gives 0.
int truncate(double v) {
    return static_cast<int>(v);
}

void setText(TraceText &label, int x, int y, int fontSize, double value, char separator) {
    label.at = {x, y};
    label.fontSize = fontSize;
    label.text = text::FormatFixed(value, 4, 2, separator);
}

// A cross centred at (x, y): horizontal stroke at truncate(y), vertical from truncate(y - 2) to
// truncate(y + 2).
void setCross(std::array<TraceLine, 2> &cross, int x, double y, TraceColour colour) {
    // Each coordinate is truncated after the shift, so the vertical arms can differ in length: y =
    // 1.5 gives a centre at 1 and a stroke from 0 to 3.
    cross[0] = TraceLine{{x - 2, truncate(y)}, {x + 2, truncate(y)}, colour, 4, false};
    cross[1] = TraceLine{{x, truncate(y - 2)}, {x, truncate(y + 2)}, colour, 4, false};
}

} // namespace

float AddTraceSample(TTraceHistory &history, float value, float minimum, float maximum) {
    if (value > maximum)
        value = maximum;
    else if (value < minimum)
        value = minimum;
    // After the clamp the stored sample lies between 0 and maximum - minimum, which is what keeps
    // the trace inside the picture's height.
    history.Push(value - minimum);
    return value;
}

void DrawTrace(TTraceHistory &history, float value, float minimum, float maximum, TraceColour colour,
               int width, int height, char separator, TracePicture &picture) {
    value = AddTraceSample(history, value, minimum, maximum);
    LayoutTrace(history, value, minimum, maximum, colour, width, height, separator, picture);
}

void LayoutTrace(const TTraceHistory &history, float value, float minimum, float maximum, TraceColour colour,
                 int width, int height, char separator, TracePicture &picture) {
    const float s = value - minimum;
    const TraceExtremes e = history.Extremes();

    const int w = std::max(width, 0);
    const int h = std::max(height, 0);
    // Pixels per unit. A range that is empty (never among the channels) draws everything on the
    // bottom line instead of dividing by zero.
    const float range = maximum - minimum;
    // A height of 143 and a range of 0 .. 4 give 35.75 pixels per unit.
    const float k = range > 0.0f ? static_cast<float>(h) / range : 0.0f;
    picture.Width = w;
    picture.Height = h;

    // Clearing keeps the vector's capacity, so redrawing at the same size does not allocate the
    // grid again.
    picture.Grid.clear();
    for (int x = 0; x <= kGridLastX; x += kGridStepX)
        picture.Grid.push_back(TraceLine{{x, 0}, {x, h}, TraceColour::Gray, 1, true});
    // A drawing area lower than 4 pixels has a step of 0: only the line at the top is drawn.
    const int d = h / 4;
    // A height of 143 gives a step of 35 and lines at 0, 35, 70, 105 and 140. The check on d ends
    // the loop when the step is 0, as y would otherwise never advance.
    for (int y = 0; y < h; y += d) {
        picture.Grid.push_back(TraceLine{{0, y}, {w, y}, TraceColour::Gray, 1, true});
        if (d == 0)
            break;
    }

    const auto samples = history.Samples();
    // The y axis points down, so the sample is subtracted from the height. The final 1 puts a
    // stored 0 on the last pixel row, 142 for a height of 143.
    for (int i = 0; i < kTraceSamples; ++i)
        picture.Points[i] = {i, truncate(static_cast<double>(h) - static_cast<double>(samples[i]) * k - 1.0)};

    const double yMin = static_cast<double>(h) - static_cast<double>(e.Smallest) * k;
    const double yMax = static_cast<double>(h) - static_cast<double>(e.Largest) * k;
    setCross(picture.SmallestMarker, e.SmallestIndex, yMin, TraceColour::Green);
    setCross(picture.LargestMarker, e.LargestIndex, yMax, TraceColour::Red);

    setText(picture.LargestLabel, e.LargestIndex, truncate(yMax), 8, e.Largest + minimum, separator);
    setText(picture.SmallestLabel, e.SmallestIndex, truncate(yMin - 14), 8, e.Smallest + minimum, separator);

    picture.ReferenceLine =
        TraceLine{{kTraceReferenceIndex, 0}, {kTraceReferenceIndex, h}, TraceColour::Blue, 1, false};
    setText(picture.ReferenceLabel, 240, h / 2, 10, samples[kTraceReferenceIndex] + minimum, separator);

    picture.Colour = colour;

    // Keeps the top of the newest value's text at least 20 pixels above the bottom: at a height of
    // 143 a stored 0 is labelled at y = 123, not 143.
    const double newestY =
        std::min(static_cast<double>(h) - static_cast<double>(s) * k, static_cast<double>(h - 20));
    setText(picture.NewestLabel, 2, truncate(newestY), 12, value, separator);

    // The far edges use w - 1 and h - 1, the last pixels inside the area. The fifth point repeats
    // the first to close the line.
    picture.Frame = {TracePoint{0, 0}, TracePoint{w - 1, 0}, TracePoint{w - 1, h - 1}, TracePoint{0, h - 1},
                     TracePoint{0, 0}};
    picture.Minimum = minimum;
    picture.Maximum = maximum;
    picture.Separator = separator;
}

} // namespace orventa::live
