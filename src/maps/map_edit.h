// Editing the correction maps the way the fitter does it: step buttons and the value dialog on the
// RPM+load grid and on the band strip, clicks in the band chart, the colour of a correction, and
// the live search for the map cell and the band the engine is in.
#pragma once

#include "link/serial_link.h"
#include "maps/chart_geometry.h"
#include "maps/map_set.h"
#include "maps/map_transfer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orventa::maps {

// A selected rectangle of StringGridMapa in grid coordinates: columns 1..7, rows 1..12 (column 0 and
// row 0 are the fixed headers and are never edited; a rectangle reaching into them is cut).
struct TGridSelection {
    int Left = 1;
    int Top = 1;
    int Right = 1;
    int Bottom = 1;
};

// Selected cells of the band strip StringPasek: bands First..Last (0..11).
struct TStripSelection {
    int First = 0;
    int Last = 0;
};

struct TEditOutcome {
    bool Applied = false;
    std::string Error; // the conversion message when the typed text is no integer
};

// Step buttons of the grid ("+ 5%", "+ 1%", "- 1%", "- 5%"): every selected cell, column right to
// left and within it row bottom to top, becomes its value + delta, limited to at most MapCellMax for
// a positive delta and to at least MapCellMin for a negative one, and is written by WriteMapCell.
void StepMapCells(link::TSerialLink &link, TMapSet &maps, const TGridSelection &selection, int delta,
                  const TMapProgress &progress = {});

// OK in the value dialog over the grid: `text` read as an integer, limited to MapCellMin ..
// MapCellMax, goes into every selected cell in the order of the step buttons, each written at once.
// A text that is no integer changes nothing and is reported.
TEditOutcome SetMapCellsValue(link::TSerialLink &link, TMapSet &maps, const TGridSelection &selection,
                              const std::string &text, const TMapProgress &progress = {});

// SetBand: the value limited to BandMin .. BandMax goes into band i and is written by WriteBand.
void SetBand(link::TSerialLink &link, TMapSet &maps, int band, int percent);

// Step buttons of the band page ("+1", "+5", "-1", "-5"): the selected bands take their value + delta
// limited to BandMin .. BandMax, then all twelve bands are set (and written) in order 0..11.
// `afterEachBand` (optional) runs after every band write: the chart is redrawn twelve times.
void StepBands(link::TSerialLink &link, TMapSet &maps, const TStripSelection &selection, int delta,
               const std::function<void()> &afterEachBand = {});

// OK in the value dialog over the strip (Enter, or a double click on one cell): `text` read as an
// integer and limited to BandMin .. BandMax goes into every selected band, left to right, each by
// SetBand. A text that is no integer changes nothing and is reported. On success `limitedText`
// (optional) receives the limited value written back into the dialog box.
TEditOutcome SetBandsValue(link::TSerialLink &link, TMapSet &maps, const TStripSelection &selection,
                           const std::string &text, std::string *limitedText = nullptr);

// A click on the chart at (x, y): the band under the pointer takes the value at that height.
// Returns the band that was set.
int ChartClick(link::TSerialLink &link, TMapSet &maps, const TChartGeometry &geometry, int x, int y);

struct TRgb {
    std::uint8_t Red = 255;
    std::uint8_t Green = 255;
    std::uint8_t Blue = 255;
    friend bool operator==(const TRgb &, const TRgb &) = default;
};

// The colour of a correction percent: limited to at most +50; above zero red with green and blue
// 255 - 3v, below zero blue with red and green 255 + 4v (components never below 0), white at 0.
TRgb CorrectionColour(int percent);

enum class TCellBackground {
    Default,   // value 0: the text over the default background
    Tinted,    // the correction colour (Colour)
    Selection, // the selection highlight is kept
    Current,   // the cell of the current map point or band: red
};
struct TCellStyle {
    TCellBackground Background = TCellBackground::Default;
    TRgb Colour;
};
inline constexpr TRgb kCurrentCellColour{255, 0, 0};

// The colour of a percent on a heat map over the cells' range: blue at MapCellMin through cyan,
// green and yellow to red at MapCellMax; values beyond the range take the colour of its end.
TRgb HeatMapColour(int percent);

// How cells are coloured: by the correction rule (zero white, red above, blue below) or as a heat map
// over the whole range (every value, zero included, has its colour).
enum class TColourRule { Correction, HeatMap };

// How a grid or strip cell with the value `percent` is filled.
TCellStyle CellStyle(int percent, bool selected, bool current, TColourRule rule = TColourRule::Correction);

// The band 1..N+1 of `v` against the limits h1..hN: the last true test of (v <= h1),
// (h(j-1) < v <= hj), (v > hN) wins; a missing limit makes every test it takes part in false; none
// true keeps `previous`.
template <typename T, std::size_t N>
int FindBand(const std::array<std::optional<T>, N> &h, T v, int previous) {
    int found = previous;
    if (h[0] && v <= *h[0])
        found = 1;
    for (std::size_t j = 1; j < N; ++j)
        if (h[j - 1] && h[j] && *h[j - 1] < v && v <= *h[j])
            found = static_cast<int>(j) + 1;
    if (h[N - 1] && v > *h[N - 1])
        found = static_cast<int>(N) + 1;
    return found;
}

// The column 1..7 whose RPM band holds `rpm`, with h1..h6 the RPM headers read as numbers: the last
// true test of (rpm <= h1), (h1 < rpm <= h2), ..., (rpm > h6) wins; none true keeps `previous`. A
// header that is no number makes its tests false.
int FindMapColumn(const TAxisTexts &headers, int rpm, int previous,
                  const text::TDecimalSeparators &separators);
// The row 1..12 for an injection time in ms, the same way with the eleven ms headers.
int FindMapRow(const TAxisTexts &headers, float injectionMs, int previous,
               const text::TDecimalSeparators &separators);

// UpdateCurrentMapPoint for one accepted live frame: `rpm` the engine speed, `injectionMs` the petrol
// injection time of cylinder 1. Returns true when the point moved away from the one last painted
// (the grid is to be repainted and the new point is remembered as painted).
bool UpdateCurrentMapPoint(TMapSet &maps, int rpm, float injectionMs,
                           const text::TDecimalSeparators &separators);

// The band 0..11 of a petrol injection time `ticks` against the raw axis points P6..P16: the last
// true test of (w <= P6), (P(5+i) < w <= P(6+i)), (w > P16) wins; none true keeps `previous`.
int FindCurrentBand(const TMapAxisPoints &axis, std::uint32_t ticks, int previous);
// UpdateCurrentBand for one accepted live frame: stores and returns the current band. The strip is
// repainted on every frame.
int UpdateCurrentBand(TMapSet &maps, std::uint32_t petrolInjTicks);

} // namespace orventa::maps
