/*
 * Turns a TMapSet into printable lines without changing it or talking to the controller.
 * MapSetLines first lists both axes, then measures every header and map cell to find one column
 * width. The map grid and the two band lines are built with that same width, so the measuring has
 * to come before them. The allowed band range closes the list.
 */
#include "maps/map_text.h"

#include <algorithm>

namespace orventa::maps {

namespace {

// Pads with spaces on the left. Text that already fills the width comes back whole, so a long
// value is never cut but pushes its row out of line.
std::string rightAligned(const std::string &text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string joined(const auto &texts) {
    std::string line;
    for (const auto &t : texts)
        line += (line.empty() ? "" : " ") + t;
    return line;
}

} // namespace

std::vector<std::string> MapSetLines(const TMapSet &maps) {
    std::vector<std::string> lines;
    lines.push_back("RPM axis: " + joined(maps.Headers.Rpm));
    lines.push_back("Injection time axis [ms]: " + joined(maps.Headers.Time));

    // Column width: the widest of the headers and the cells, at least 5.
    std::size_t width = 5;
    for (const auto &h : maps.Headers.Rpm)
        width = std::max(width, h.size());
    for (const auto &h : maps.Headers.Time)
        width = std::max(width, h.size());
    for (auto b : maps.Map.Cells)
        width = std::max(width, CellText(b).size());
    // One more column keeps a blank between neighbours even when a cell has the full measured
    // width: a widest text of 5 gives columns of 6.
    ++width;

    lines.push_back("RPM+load map [%] (rows: injection time in ms, columns: rpm):");
    std::string header = rightAligned("ms\\rpm", width);
    for (const auto &h : maps.Headers.Rpm)
        header += rightAligned(h, width);
    lines.push_back(header);
    for (int r = 0; r < kMapRows; ++r) {
        std::string row = rightAligned(maps.Headers.Time[static_cast<std::size_t>(r)], width);
        for (int c = 0; c < kMapColumns; ++c)
            row += rightAligned(CellText(maps.Map.cell(r, c)), width);
        lines.push_back(row);
    }

    lines.push_back("Injection map bands [%] (up to ms):");
    std::string limits;
    std::string values;
    // Band i takes its limit from the same Time list that labels map row i, so both show the same
    // text.
    for (int i = 0; i < kBandCount; ++i) {
        limits += rightAligned(maps.Headers.Time[static_cast<std::size_t>(i)], width);
        values += rightAligned(BandText(maps.Bands.Bands[static_cast<std::size_t>(i)]), width);
    }
    lines.push_back(limits);
    lines.push_back(values);
    lines.push_back("Band limit: " + std::to_string(BandMin) + " .. " + std::to_string(maps.BandMax) + " %");
    return lines;
}

} // namespace orventa::maps
