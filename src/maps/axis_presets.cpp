/*
 * Supplies the preset breakpoints as dialog texts and carries an edited axis into the map set and
 * on to the controller. Both routes that write convert every text they need first, so a bad text
 * leaves the map set unchanged and sends nothing. ApplyAxisDialog also remembers its texts in
 * maps.AxisDialog, and ReencodeRpmAxis later computes the six RPM points again from them.
 */
#include "maps/axis_presets.h"

#include "maps/axis_encoding.h"
#include "text/format_fixed.h"

namespace orventa::maps {

namespace {

struct PresetData {
    std::string_view caption;
    std::array<int, kRpmPointCount> rpm;
    std::array<int, kTimePointCount> tenthsMs; // breakpoints in tenths of a millisecond
};

const PresetData &presetData(TAxisPreset preset) {
    // Indexed by the enumerator's value, so the entries must stay in the order of TAxisPreset.
    static const std::array<PresetData, 4> data{{
        {"Standard (18 ms, 6000 rpm)",
         {1000, 2000, 3000, 4000, 5000, 6000},
         {15, 20, 30, 45, 60, 80, 100, 120, 140, 160, 180}},
        {"D\u0142ugie wtryski (30 ms, 6000 rpm)",
         {1000, 2000, 3000, 4000, 5000, 6000},
         {15, 20, 30, 50, 70, 100, 140, 180, 220, 250, 300}},
        {"Silnik wysokoobrotowy (20 ms, 9000 rpm)",
         {1000, 2500, 5000, 6500, 7500, 9000},
         {15, 20, 30, 40, 60, 80, 110, 130, 160, 180, 200}},
        {"Silnik niskoobrotowy (25ms, 5000)",
         {1000, 1500, 2500, 3000, 4000, 5000},
         {15, 20, 30, 45, 60, 80, 100, 150, 180, 220, 250}},
    }};
    return data[static_cast<std::size_t>(preset)];
}

// A breakpoint with a fraction keeps one decimal; whole milliseconds are plain integers.
std::string tenthsText(int tenths, char separator) {
    // 20 tenths become "2", while 45 become "4.5" or "4,5" depending on the separator.
    if (tenths % 10 == 0)
        return std::to_string(tenths / 10);
    return text::FormatFixed(tenths / 10.0, 4, 1, separator);
}

} // namespace

std::string_view PresetCaption(TAxisPreset preset) {
    return presetData(preset).caption;
}

TAxisTexts PresetAxisTexts(TAxisPreset preset, char separator) {
    const PresetData &d = presetData(preset);
    TAxisTexts texts;
    for (std::size_t k = 0; k < d.rpm.size(); ++k)
        texts.Rpm[k] = std::to_string(d.rpm[k]);
    for (std::size_t j = 0; j < d.tenthsMs.size(); ++j)
        texts.Time[j] = tenthsText(d.tenthsMs[j], separator);
    // Has to follow both loops, because the "+" texts are built from the last breakpoints: 18 ms
    // gives "+18".
    CompleteOpenBands(texts);
    return texts;
}

TAxisTexts AxisDialogFromHeaders(const TAxisTexts &headers) {
    TAxisTexts dialog = headers;
    CompleteOpenBands(dialog);
    return dialog;
}

TAxisEditResult ApplyAxisDialog(link::TSerialLink &link, TMapSet &maps, const TAxisTexts &dialog,
                                const TAxisEncoding &encoding, const text::TDecimalSeparators &separators,
                                const TMapProgress &progress) {
    // Works on a copy, so the caller's boxes stay as typed while the open bands are rebuilt.
    TAxisTexts texts = dialog;
    CompleteOpenBands(texts);
    const TAxisParse parsed = AxisPointsFromTexts(texts, encoding, separators);
    if (!parsed.Points)
        return {false, parsed.Error};

    // The headers are set before the callbacks run, since the chart takes its breakpoints from
    // them (see ChartGeometryFor). A callback that looks at maps.Axis still finds the previous
    // ticks.
    maps.AxisDialog = texts;
    maps.Headers = texts;
    if (progress.GridChanged)
        progress.GridChanged();
    if (progress.ChartChanged)
        progress.ChartChanged();
    // Stored before the loop because WriteAxisPoint is handed maps.Axis and an index, not the tick
    // value.
    maps.Axis = *parsed.Points;
    for (int k = 0; k < kAxisPointCount; ++k)
        WriteAxisPoint(link, maps.Axis, k);
    return {true, {}};
}

// Starts from the remembered texts rather than the stored ticks, since the same RPM encodes
// differently under another ignition type. The time points are neither recomputed nor written.
TAxisEditResult ReencodeRpmAxis(link::TSerialLink &link, TMapSet &maps, const TAxisEncoding &encoding,
                                const text::TDecimalSeparators &separators) {
    // Collected aside first: if the text of point 5 is bad, points 0 to 4 must not have changed
    // already.
    std::array<std::uint32_t, kRpmPointCount> points{};
    for (int k = 0; k < kRpmPointCount; ++k) {
        const std::string &text = maps.AxisDialog.Rpm[static_cast<std::size_t>(k)];
        const auto point = AxisPointFromText(k, text, encoding, separators);
        if (!point)
            return {false, NotAnIntegerMessage(text)};
        points[static_cast<std::size_t>(k)] = *point;
    }
    for (int k = 0; k < kRpmPointCount; ++k) {
        maps.Headers.Rpm[static_cast<std::size_t>(k)] = maps.AxisDialog.Rpm[static_cast<std::size_t>(k)];
        maps.Axis.Points[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)];
    }
    CompleteOpenBands(maps.Headers);
    // Runs only once all six points are stored, so each write is given the complete new axis.
    for (int k = 0; k < kRpmPointCount; ++k)
        WriteRpmAxisPointAfterIgnitionChange(link, maps.Axis, k);
    return {true, {}};
}

} // namespace orventa::maps
