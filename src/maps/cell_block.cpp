/*
 * Turns a rectangle of correction-map cells into clipboard text, reads such text back into rows of
 * percents, and puts those rows into the map and the controller. Parsing touches neither map nor
 * link, so text that fails to parse changes nothing. Pasting works in two passes: it stores and
 * writes the cells first, then optionally reads them back and sorts them into confirmed and
 * unconfirmed.
 */
#include "maps/cell_block.h"

#include "link/confirmed_read.h"
#include "maps/map_transfer.h"
#include "text/product_texts.h"

#include <algorithm>
#include <charconv>

namespace orventa::maps {

// The selection counts from 1 and the map from 0, hence the minus one on both indices. A selection
// with Bottom above Top gives an empty text.
std::string CopyCellBlock(const TRpmLoadMap &map, const TGridSelection &selection) {
    std::string text;
    for (int r = selection.Top; r <= selection.Bottom; ++r) {
        for (int c = selection.Left; c <= selection.Right; ++c) {
            if (c > selection.Left)
                text += '\t';
            text += CellText(map.cell(r - 1, c - 1));
        }
        text += '\n';
    }
    return text;
}

namespace {
bool isSeparator(char ch) {
    return ch == '\t' || ch == ';' || ch == ' ';
}
} // namespace

std::optional<TCellBlock> ParseCellBlock(std::string_view text, std::string *error) {
    auto fail = [error](std::string why) -> std::optional<TCellBlock> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    TCellBlock block;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Text with CR LF line ends leaves a CR on the last cell, which the whole-number test
        // below would reject.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<int> row;
        std::size_t i = 0;
        while (i < line.size()) {
            // A run of separators counts as one, so "5;;7" gives the two cells 5 and 7.
            if (isSeparator(line[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !isSeparator(line[j]))
                ++j;
            std::string_view cell = line.substr(i, j - i);
            // from_chars takes a minus sign but no plus, so "+5" must lose its sign first. A lone
            // "+" becomes empty and is refused below.
            if (!cell.empty() && cell.front() == '+')
                cell.remove_prefix(1);
            int value = 0;
            const auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
            // The end pointer must reach the end of the cell: "1.5" parses as 1 and stops at the
            // dot, so it is refused. A number too large for int is refused through ec.
            if (cell.empty() || ec != std::errc() || ptr != cell.data() + cell.size())
                return fail(locale::ProductMessageWith(locale::ProductMessage::PasteNotWhole,
                                                       {line.substr(i, j - i)}));
            row.push_back(value);
            i = j;
        }
        if (row.empty())
            continue; // blank lines (the final line break) carry nothing
        if (!block.empty() && row.size() != block.front().size())
            return fail(locale::ProductMessageText(locale::ProductMessage::PasteRaggedRows));
        block.push_back(std::move(row));
    }
    if (block.empty())
        return fail(locale::ProductMessageText(locale::ProductMessage::PasteNoCells));
    return block;
}

TPasteOutcome PasteCellBlock(link::TSerialLink &link, TMapSet &maps, int top, int left,
                             const TCellBlock &block, bool confirm) {
    TPasteOutcome outcome;
    struct Cell {
        int row, column;
        std::uint8_t value;
    };
    std::vector<Cell> written;
    for (std::size_t i = 0; i < block.size(); ++i)
        for (std::size_t j = 0; j < block[i].size(); ++j) {
            const int row = top - 1 + static_cast<int>(i);
            const int column = left - 1 + static_cast<int>(j);
            // With 7 columns, a block three wide pasted at left = 6 gets columns 5, 6 and 7; the
            // last is skipped. Skipped cells never count as Limited.
            if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) {
                outcome.Clipped = true;
                continue;
            }
            const int percent = std::clamp(block[i][j], MapCellMin, MapCellMax);
            if (percent != block[i][j])
                ++outcome.Limited;
            // The map must hold the new value before the write, because WriteMapCell is given only
            // the position.
            maps.Map.setCell(row, column, CorrectionToByte(percent));
            WriteMapCell(link, maps.Map, row, column);
            written.push_back({row, column, CorrectionToByte(percent)});
            ++outcome.Written;
        }
    // Without confirm both result lists stay empty, so an empty Unconfirmed alone does not prove
    // that the controller took the values.
    if (confirm) {
        link::TConfirmedReader reader(link);
        for (const Cell &c : written) {
            // Row 2, column 3 counted from 0 gives place 17, while the text names the same cell
            // from 1, column first: "4/3".
            const int place = c.row * kMapColumns + c.column;
            if (link::ConfirmMapCell(reader, link, static_cast<std::uint8_t>(c.row),
                                     static_cast<std::uint8_t>(c.column)) != c.value) {
                outcome.Unconfirmed.push_back(std::to_string(c.column + 1) + "/" + std::to_string(c.row + 1));
                outcome.UnconfirmedCells.push_back(place);
            } else {
                outcome.ConfirmedCells.push_back(place);
            }
        }
    }
    return outcome;
}

} // namespace orventa::maps
