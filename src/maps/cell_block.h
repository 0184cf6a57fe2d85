#pragma once
// A block of correction-map cells as text, for the clipboard: rows on lines, cells separated by tabs,
// each cell its correction percent ("+5", "0", "-10"), as spreadsheets exchange them. Pasting writes
// every cell of the block and confirms each by reading it back.

#include "link/serial_link.h"
#include "maps/map_edit.h"
#include "maps/map_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::maps {

using TCellBlock = std::vector<std::vector<int>>; // rows of percents

// The selected cells (grid coordinates, columns and rows from 1) as clipboard text.
std::string CopyCellBlock(const TRpmLoadMap &map, const TGridSelection &selection);

// Clipboard text as a block of percents: whole numbers with an optional sign, separated by tabs,
// semicolons or spaces, rows by line breaks, every row as long as the first. nullopt for anything
// else (an empty text included), with the reason in `error`.
std::optional<TCellBlock> ParseCellBlock(std::string_view text, std::string *error = nullptr);

struct TPasteOutcome {
    int Written = 0;                      // cells written
    int Limited = 0;                      // values brought into MapCellMin .. MapCellMax
    std::vector<std::string> Unconfirmed; // "kolumna/wiersz" of the cells the controller did not confirm
    std::vector<int> UnconfirmedCells;    // the same cells as row × 7 + column
    std::vector<int> ConfirmedCells;      // the written cells the controller confirmed
    bool Clipped = false;                 // part of the block fell outside the map and was left out
};

// Writes `block` with its top-left cell at grid cell (top, left), each value limited to
// MapCellMin .. MapCellMax, cell by cell with the single-cell write; then, when `confirm`, reads
// every written cell back until the controller confirms it.
TPasteOutcome PasteCellBlock(link::TSerialLink &link, TMapSet &maps, int top, int left,
                             const TCellBlock &block, bool confirm);

} // namespace orventa::maps
