/*
 * Turns stored correction bytes into texts, locates cell pairs in the map words, and supplies the
 * initial axis texts, cells and bands.
 */
#include "maps/map_tables.h"

#include "text/format_fixed.h"

namespace orventa::maps {

std::string CellText(std::uint8_t byte) {
    const int percent = ByteToCorrection(byte);
    return percent > 0 ? "+" + std::to_string(percent) : std::to_string(percent);
}

std::string BandText(std::uint8_t byte) {
    return std::to_string(ByteToCorrection(byte));
}

std::string OpenBandText(const std::string &text) {
    return "+" + text;
}

void CompleteOpenBands(TAxisTexts &texts) {
    // Built from the neighbour and not from the old text, so repeated calls do not pile up plus
    // signs.
    texts.Rpm[kRpmPointCount] = OpenBandText(texts.Rpm[kRpmPointCount - 1]);
    texts.Time[kTimePointCount] = OpenBandText(texts.Time[kTimePointCount - 1]);
}

std::uint8_t PairWordIndex(int row, int column) {
    // Columns follow one another with twelve rows each, an even number, so no pair crosses
    // columns: rows 2 and 3 of column 2 both give 18 + 13 = 31.
    return static_cast<std::uint8_t>(kFirstPairWord + (kMapRows * column + row) / 2);
}

std::uint32_t PairWord(const TRpmLoadMap &map, int row, int column) {
    // Either row of a pair gives the same word: row 3 starts from row 2.
    const int evenRow = row - row % 2;
    return (std::uint32_t(map.cell(evenRow, column)) << 8) | map.cell(evenRow + 1, column);
}

TAxisTexts InitialAxisTexts(char separator) {
    TAxisTexts texts;
    for (int k = 0; k < kRpmPointCount; ++k)
        texts.Rpm[static_cast<std::size_t>(k)] = std::to_string(1000 * (k + 1));
    static constexpr std::array<double, kTimePointCount> times{1.5, 3, 4, 5, 6, 8, 10, 12, 15, 18, 20};
    for (std::size_t j = 0; j < times.size(); ++j)
        texts.Time[j] = text::FormatFixed(times[j], 4, 1, separator);
    CompleteOpenBands(texts);
    return texts;
}

TRpmLoadMap InitialRpmLoadMap() {
    TRpmLoadMap map;
    map.Cells.fill(115);
    // Starts at 1, so column 0 keeps 115 in the last row.
    for (int c = 1; c < kMapColumns; ++c)
        map.setCell(kMapRows - 1, c, 116);
    return map;
}

TInjectionBandMap InitialInjectionBandMap() {
    TInjectionBandMap bands;
    bands.Bands.fill(115);
    return bands;
}

} // namespace orventa::maps
