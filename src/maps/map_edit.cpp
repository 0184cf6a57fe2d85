#include "maps/map_edit.h"

#include "maps/axis_encoding.h"

#include <algorithm>

namespace orventa::maps {

namespace {

// The selection cut to the editable cells.
TGridSelection editable(const TGridSelection &s) {
    // A rectangle wholly outside the cells comes out inverted, which means empty: Left 0 and Right
    // 0 become Left 1 and Right 0.
    return {std::max(s.Left, 1), std::max(s.Top, 1), std::min(s.Right, kMapColumns),
            std::min(s.Bottom, kMapRows)};
}

TStripSelection editable(const TStripSelection &s) {
    return {std::max(s.First, 0), std::min(s.Last, kBandCount - 1)};
}

int selectedCount(const TGridSelection &s) {
    // Without this test two negative sides would multiply to a positive count, though the loops of
    // editCells visit nothing.
    if (s.Right < s.Left || s.Bottom < s.Top)
        return 0;
    return (s.Right - s.Left + 1) * (s.Bottom - s.Top + 1);
}

// Every selected cell, column right to left and within it row bottom to top: `newPercent` gives
// the cell's new value from its present one; the cell is stored and written at once.
template <typename NewPercent>
void editCells(link::TSerialLink &link, TMapSet &maps, const TGridSelection &selection,
               const TMapProgress &progress, NewPercent newPercent) {
    // Cut before counting, so that the announced total equals the number of steps reported below.
    const TGridSelection s = editable(selection);
    if (progress.Start)
        progress.Start(selectedCount(s));
    for (int column = s.Right; column >= s.Left; --column)
        for (int row = s.Bottom; row >= s.Top; --row) {
            // Grid row and column 0 are headers, so grid cell (1, 1) is map cell (0, 0).
            const int r = row - 1;
            const int c = column - 1;
            // Store before writing: WriteMapCell receives the map and the indices, not the new
            // value.
            maps.Map.setCell(r, c, CorrectionToByte(newPercent(ByteToCorrection(maps.Map.cell(r, c)))));
            WriteMapCell(link, maps.Map, r, c);
            if (progress.Step)
                progress.Step();
        }
    // Runs once after the whole selection, even when that was empty.
    if (progress.GridChanged)
        progress.GridChanged();
}

int bandPercent(const TMapSet &maps, int band) {
    return ByteToCorrection(maps.Bands.Bands[static_cast<std::size_t>(band)]);
}

} // namespace

void StepMapCells(link::TSerialLink &link, TMapSet &maps, const TGridSelection &selection, int delta,
                  const TMapProgress &progress) {
    editCells(link, maps, selection, progress, [delta](int percent) {
        const int next = percent + delta;
        // Only the side the step moves toward is limited. 48 + 5 gives 50, while a cell already at
        // 60 goes to 55 with -5 and is not pulled straight to 50.
        return delta > 0 ? std::min(next, MapCellMax) : std::max(next, MapCellMin);
    });
}

TEditOutcome SetMapCellsValue(link::TSerialLink &link, TMapSet &maps, const TGridSelection &selection,
                              const std::string &text, const TMapProgress &progress) {
    // Parsed before any cell is touched, so a bad text leaves both the maps and the link alone.
    const auto value = text::ParseUserInt(text);
    if (!value)
        return {false, NotAnIntegerMessage(text)};
    const int limited = std::clamp<std::int32_t>(*value, MapCellMin, MapCellMax);
    editCells(link, maps, selection, progress, [limited](int) { return limited; });
    return {true, {}};
}

void SetBand(link::TSerialLink &link, TMapSet &maps, int band, int percent) {
    // Only the percent is limited here; `band` must already be 0..11. With BandMax 50 a percent of
    // 70 becomes 50, with 90 it stays 70.
    const int limited = std::clamp(percent, BandMin, maps.BandMax);
    maps.Bands.Bands[static_cast<std::size_t>(band)] = CorrectionToByte(limited);
    WriteBand(link, maps.Bands, band);
}

void StepBands(link::TSerialLink &link, TMapSet &maps, const TStripSelection &selection, int delta,
               const std::function<void()> &afterEachBand) {
    const TStripSelection s = editable(selection);
    // This pass changes memory only; nothing is sent until all selected bands have their new
    // values.
    for (int i = s.First; i <= s.Last; ++i) {
        const int next = std::clamp(bandPercent(maps, i) + delta, BandMin, maps.BandMax);
        maps.Bands.Bands[static_cast<std::size_t>(i)] = CorrectionToByte(next);
    }
    // SetBand limits each band again, so an unselected band above BandMax is lowered too: 80
    // becomes 50 when BandMax is 50.
    for (int i = 0; i < kBandCount; ++i) {
        SetBand(link, maps, i, bandPercent(maps, i));
        if (afterEachBand)
            afterEachBand();
    }
}

TEditOutcome SetBandsValue(link::TSerialLink &link, TMapSet &maps, const TStripSelection &selection,
                           const std::string &text, std::string *limitedText) {
    const auto value = text::ParseUserInt(text);
    if (!value)
        return {false, NotAnIntegerMessage(text)};
    const int limited = std::clamp<std::int32_t>(*value, BandMin, maps.BandMax);
    // Filled before the writes and with the limited value: "70" comes back as "50" when BandMax is
    // 50.
    if (limitedText)
        *limitedText = std::to_string(limited);
    const TStripSelection s = editable(selection);
    for (int i = s.First; i <= s.Last; ++i)
        SetBand(link, maps, i, limited);
    return {true, {}};
}

int ChartClick(link::TSerialLink &link, TMapSet &maps, const TChartGeometry &geometry, int x, int y) {
    // No previous band is passed, so if no test holds, the click goes to band 0. ClickValue is
    // unlimited; SetBand brings a click above the scale down to BandMax.
    const int band = BandUnderPointer(geometry, x);
    SetBand(link, maps, band, ClickValue(geometry, y));
    return band;
}

TRgb CorrectionColour(int percent) {
    const int v = std::min(percent, MapCellMax);
    const auto component = [](int c) { return static_cast<std::uint8_t>(std::clamp(c, 0, 255)); };
    // At v = 50 green and blue are 255 - 150 = 105.
    if (v > 0)
        return {255, component(255 - 3 * v), component(255 - 3 * v)};
    // There is no lower limit on v; `component` stops at 0 from -64 down, where 255 - 256 would be
    // negative.
    if (v < 0)
        return {component(255 + 4 * v), component(255 + 4 * v), 255};
    return {255, 255, 255};
}

TRgb HeatMapColour(int percent) {
    // Four equal steps over the range: blue, cyan, green, yellow, red.
    const int span = MapCellMax - MapCellMin;
    const int v = std::clamp(percent, MapCellMin, MapCellMax) - MapCellMin; // 0 .. span
    // Multiplied before dividing to keep the integer precision: -5 % gives v = 20 and 20 * 1020 /
    // 75 = 272, in the second quarter, hence {0, 255, 238}.
    const int step = v * 4 * 255 / span;                                    // 0 .. 1020
    const auto c = [](int x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); };
    if (step <= 255)
        return {0, c(step), 255};
    if (step <= 510)
        return {0, 255, c(510 - step)};
    if (step <= 765)
        return {c(step - 510), 255, 0};
    return {255, c(1020 - step), 0};
}

TCellStyle CellStyle(int percent, bool selected, bool current, TColourRule rule) {
    // The order of the tests is the priority: the current cell hides the selection and the tint.
    if (current)
        return {TCellBackground::Current, kCurrentCellColour};
    if (rule == TColourRule::HeatMap)
        return selected ? TCellStyle{TCellBackground::Selection, {}}
                        : TCellStyle{TCellBackground::Tinted, HeatMapColour(percent)};
    // Tested before `selected`, so under the correction rule a selected zero cell keeps the
    // default background.
    if (percent == 0)
        return {TCellBackground::Default, {}};
    if (selected)
        return {TCellBackground::Selection, {}};
    return {TCellBackground::Tinted, CorrectionColour(percent)};
}

int FindMapColumn(const TAxisTexts &headers, int rpm, int previous,
                  const text::TDecimalSeparators &separators) {
    std::array<std::optional<float>, kRpmPointCount> h;
    for (std::size_t k = 0; k < h.size(); ++k)
        h[k] = text::ParseUserFloat(headers.Rpm[k], separators);
    return FindBand(h, static_cast<float>(rpm), previous);
}

int FindMapRow(const TAxisTexts &headers, float injectionMs, int previous,
               const text::TDecimalSeparators &separators) {
    std::array<std::optional<float>, kTimePointCount> m;
    for (std::size_t j = 0; j < m.size(); ++j)
        m[j] = text::ParseUserFloat(headers.Time[j], separators);
    return FindBand(m, injectionMs, previous);
}

bool UpdateCurrentMapPoint(TMapSet &maps, int rpm, float injectionMs,
                           const text::TDecimalSeparators &separators) {
    TCurrentMapPoint &p = maps.CurrentPoint;
    p.Column = FindMapColumn(maps.Headers, rpm, p.Column, separators);
    p.Row = FindMapRow(maps.Headers, injectionMs, p.Row, separators);
    // Compared with the painted point, so a frame that stays in the same cell asks for no repaint.
    if (p.Column == p.PaintedColumn && p.Row == p.PaintedRow)
        return false;
    p.PaintedColumn = p.Column;
    p.PaintedRow = p.Row;
    return true;
}

int FindCurrentBand(const TMapAxisPoints &axis, std::uint32_t ticks, int previous) {
    // The comparisons are on the raw tick values; the bands are numbered from 0 here.
    std::array<std::optional<std::uint32_t>, kTimePointCount> p;
    for (std::size_t j = 0; j < p.size(); ++j)
        p[j] = axis.Points[kFirstTimePoint + j];
    return FindBand(p, ticks, previous + 1) - 1;
}

int UpdateCurrentBand(TMapSet &maps, std::uint32_t petrolInjTicks) {
    maps.CurrentBand = FindCurrentBand(maps.Axis, petrolInjTicks, maps.CurrentBand);
    return maps.CurrentBand;
}

} // namespace orventa::maps
