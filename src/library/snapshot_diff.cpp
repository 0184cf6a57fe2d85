/*
 * Decodes recorded parameter bytes into an image with its maps and lists where two such views
 * disagree. ViewOfSnapshot builds a view, and DiffLines walks parameter words, axis points, map
 * cells and bands in that fixed order. Equality is judged on the stored numbers; a line's text is
 * put together only for an item that differs. No state is kept between calls.
 */
#include "library/snapshot_diff.h"

#include "maps/map_steps.h"
#include "maps/map_tables.h"
#include "params/parameter_catalogue.h"
#include "params/parameter_file.h"
#include "text/decimal_separator.h"

namespace orventa::library {

namespace {

// k runs through both axes, rpm points first and time points after them. The headers are two
// arrays, so a time point subtracts kRpmPointCount (k == kRpmPointCount reads Time[0]), while
// Axis.Points is one array indexed by k itself.
std::string axisText(const maps::TMapSet &maps, int k) {
    const std::string text = k < maps::kRpmPointCount
                                 ? maps.Headers.Rpm[static_cast<std::size_t>(k)]
                                 : maps.Headers.Time[static_cast<std::size_t>(k - maps::kRpmPointCount)];
    return text + (k < maps::kRpmPointCount ? " rpm" : " ms") + " (" +
           std::to_string(maps.Axis.Points[static_cast<std::size_t>(k)]) + " ticks)";
}

} // namespace

SnapshotView ViewOfSnapshot(const SnapshotBytes &bytes) {
    SnapshotView view;
    // 258 bytes always decode.
    const auto file = params::DecodeParameterFile(bytes);
    view.Image = file->Image;
    // The image is an argument here, so view.Image has to be assigned first.
    maps::LoadPayload(view.Maps, file->Maps, view.Image, text::ProgramDecimalSeparators());
    return view;
}

std::string ParameterValueText(const params::TParameterImage &image, int index) {
    const auto &info = params::ParameterCatalogue()[static_cast<std::size_t>(index)];
    std::string value = params::UserValueText(image, index, '.');
    // A value that already contains a parenthesis gets no unit, nor does one whose unit is "item"
    // or "bits".
    if (!info.Unit.empty() && info.Unit != "item" && info.Unit != "bits" &&
        value.find_first_of("(") == std::string::npos) {
        value += " " + std::string(info.Unit);
    }
    return value;
}

std::vector<std::string> DiffLines(const SnapshotView &a, const SnapshotView &b, const std::string &aName,
                                   const std::string &bName) {
    std::vector<std::string> lines;
    const auto &catalogue = params::ParameterCatalogue();
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        // Raw words are compared, so two words that read alike in user units still get a line.
        if (a.Image.WireWord(i) == b.Image.WireWord(i)) {
            continue;
        }
        const auto &info = catalogue[static_cast<std::size_t>(i)];
        // The range includes both ends and relies on the counter words being numbered
        // consecutively. Counters are still listed, only with a note.
        const bool counter = i >= params::word::PetrolTimeHigh && i <= params::word::GasTimeLow;
        lines.push_back("word " + std::to_string(i) + " " + std::string(info.Name) + ": " + aName + " " +
                        ParameterValueText(a.Image, i) + ", " + bName + " " + ParameterValueText(b.Image, i) +
                        (counter ? " (working-time counter: runs on while the engine runs)" : ""));
    }
    for (int k = 0; k < maps::kAxisPointCount; ++k) {
        if (a.Maps.Axis.Points[static_cast<std::size_t>(k)] !=
            b.Maps.Axis.Points[static_cast<std::size_t>(k)]) {
            lines.push_back("axis point " + std::to_string(k) + ": " + aName + " " + axisText(a.Maps, k) +
                            ", " + bName + " " + axisText(b.Maps, k));
        }
    }
    for (int r = 0; r < maps::kMapRows; ++r) {
        for (int c = 0; c < maps::kMapColumns; ++c) {
            const auto ca = a.Maps.Map.cell(r, c);
            const auto cb = b.Maps.Map.cell(r, c);
            if (ca != cb) {
                // Rows and columns are printed from 1, so cell(0, 0) is "row 1 column 1"; words
                // and axis points keep their numbers from 0.
                lines.push_back("map cell row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                                ": " + aName + " " + maps::CellText(ca) + " %, " + bName + " " +
                                maps::CellText(cb) + " %");
            }
        }
    }
    for (int k = 0; k < maps::kBandCount; ++k) {
        const auto ba = a.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        const auto bb = b.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        if (ba != bb) {
            lines.push_back("band " + std::to_string(k + 1) + ": " + aName + " " + maps::BandText(ba) +
                            " %, " + bName + " " + maps::BandText(bb) + " %");
        }
    }
    return lines;
}

} // namespace orventa::library
