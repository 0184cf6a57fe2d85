// The arithmetic of the injection map chart: where the zero line, the band limits, the band bars and
// points lie for a chart of W x H pixels, which band lies under the pointer, and which value a click
// at a given height stands for. All values are single-precision; a pixel coordinate is a value
// truncated toward zero.
#pragma once

#include "maps/map_set.h"

#include <array>
#include <vector>

namespace orventa::maps {

struct TChartGeometry {
    int Width = 0;
    int Height = 0;
    float Y0 = 0; // the zero-percent line: H * 2/3
    float S = 0;  // pixels per percent: H / (BandMax * 1.6)
    float Kx = 0; // pixels per millisecond: W / (L11 + 2)
    // X[j], j = 1..11: limit j in ms * kx, where band j-1 ends. X[0] is 0.
    std::array<float, kBandCount> X{};
    // M[i]: the middle of band i, where its point is drawn.
    std::array<float, kBandCount> M{};
};

// The chart values for the eleven band limits `limitsMs` (L1..L11).
TChartGeometry ComputeChartGeometry(int width, int height, int bandMax,
                                    const std::array<float, kTimePointCount> &limitsMs);
// The same from the maps: the limits are the chart labels (the grid's row headers read as numbers;
// a label that is no number counts as 0) and BandMax.
TChartGeometry ChartGeometryFor(const TMapSet &maps, int width, int height,
                                const text::TDecimalSeparators &separators);

// A coordinate truncated toward zero and limited to -2^30 .. 2^30 (NaN gives 0), so that limits
// that do not rise or lie far out cannot overflow the drawing arithmetic.
int PixelOf(float value);

// y[i] = y0 - K[i] * s for a band of `percent`.
float BandY(const TChartGeometry &geometry, int percent);
// A click at height y: (y0 - y) / s truncated toward zero, not yet limited to the band range.
int ClickValue(const TChartGeometry &geometry, int y);
// The band under the pointer at x: the last true test of (x < X[1]), (X[j] <= x < X[j+1]),
// (x >= X[11]) wins; none true (limits that do not rise) keeps `previous`.
int BandUnderPointer(const TChartGeometry &geometry, int x, int previous = 0);

struct TPixelPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPixelPoint &, const TPixelPoint &) = default;
};
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TPixelRect &, const TPixelRect &) = default;
};

// Everything RedrawChart draws, in pixels, for the bands `percents` (K[0..11]).
struct TChartDrawing {
    int ZeroLineY = 0;                                  // grey line from (0, y0) to (W, y0)
    std::array<TPixelRect, kBandCount> Bars{};          // silver-edged bars between y0 and y[i]
    std::array<int, kBandCount> BarPercent{};           // the percent whose colour fills each bar
    std::array<TPixelPoint, kBandCount> Points{};       // red circles of radius 4
    std::vector<TPixelPoint> Line;                      // red line (0, y0), points, (W, y[11])
    std::array<TPixelRect, kTimePointCount> Marks{};    // red limit marks at (x[j] +- 1, y0 +- 1)
    std::array<TPixelPoint, kTimePointCount> LabelAt{}; // where the limit texts Edit_1 .. Edit_11 go
};
TChartDrawing ChartDrawing(const TChartGeometry &geometry, const std::array<int, kBandCount> &percents);
// The band percents of the maps' band table.
std::array<int, kBandCount> BandPercents(const TInjectionBandMap &bands);

} // namespace orventa::maps
