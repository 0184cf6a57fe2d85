/*
 * Parses clipboard text into a rectangular block of whole numbers, then copies cells out of a map
 * and pastes them through a serial link into a simulated controller. A paste changes both the
 * controller's memory and the local map and reports what was written, limited, cut off or left
 * unconfirmed. Copy and paste positions count from 1 but cells from 0, so a paste at 11, 6 starts
 * at cell(10, 5).
 */
#include "maps/cell_block.h"

#include "link/serial_link.h"
#include "sim/faults.h"
#include "support/sim_port.h"
#include "text/decimal_separator.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;

TEST(CellBlock, ParsesWhatSpreadsheetsAndTheGridCopy) {
    const struct {
        const char *text;
        std::optional<TCellBlock> block;
    } cases[] = {
        {"+5\t0\n-10\t+50\n", TCellBlock{{5, 0}, {-10, 50}}},
        {"7", TCellBlock{{7}}},
        {"1;2;3\r\n4;5;6\r\n", TCellBlock{{1, 2, 3}, {4, 5, 6}}},
        {"1 2\n\n3 4", TCellBlock{{1, 2}, {3, 4}}},
        {"1\t2\n3\n", std::nullopt}, // ragged
        {"1,5\t2\n", std::nullopt},  // no whole number
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"\n\n", std::nullopt},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_EQ(ParseCellBlock(c.text, &error), c.block) << c.text;
        // The error text is filled exactly when there is no block, so either one tells the caller
        // about failure.
        EXPECT_EQ(error.empty(), c.block.has_value()) << c.text;
    }
}

TEST(CellBlock, CopyThenPasteElsewhereWritesAndConfirmsEveryCell) {
    sim::SimRig rig;
    link::TSerialLink link(rig.port, rig.clock);
    link.SelectPort(0);
    link.OpenPort();
    TMapSet maps = InitialMapSet({}, text::TDecimalSeparators{});
    maps.Map.setCell(0, 0, CorrectionToByte(-5));
    maps.Map.setCell(1, 1, CorrectionToByte(12));
    const std::string copied = CopyCellBlock(maps.Map, {.Left = 1, .Top = 1, .Right = 2, .Bottom = 2});
    EXPECT_EQ(copied, "-5\t+15\n+15\t+12\n");

    const TPasteOutcome pasted = PasteCellBlock(link, maps, 11, 6, *ParseCellBlock(copied), true);
    EXPECT_EQ(pasted.Written, 4);
    EXPECT_TRUE(pasted.Unconfirmed.empty());
    EXPECT_FALSE(pasted.Clipped);
    EXPECT_EQ(rig.ctl.memory.cell(10, 5), CorrectionToByte(-5));
    EXPECT_EQ(rig.ctl.memory.cell(11, 6), CorrectionToByte(12));
    EXPECT_EQ(maps.Map.cell(11, 6), CorrectionToByte(12));

    // Past the edge the block is cut; values beyond the limits are limited.
    const TPasteOutcome edge = PasteCellBlock(link, maps, 12, 7, TCellBlock{{90, 1}, {2, 3}}, true);
    EXPECT_EQ(edge.Written, 1);
    EXPECT_TRUE(edge.Clipped);
    EXPECT_EQ(edge.Limited, 1);
    EXPECT_EQ(rig.ctl.memory.cell(11, 6), CorrectionToByte(MapCellMax));

    // A controller that stops answering leaves the cells unconfirmed, by name.
    sim::FaultInjector silent({.drop = 1.0});
    rig.sim.setFaults(&silent);
    const TPasteOutcome unconfirmed = PasteCellBlock(link, maps, 1, 1, TCellBlock{{3}}, true);
    // The name uses the 1-based position that was pasted to, not the cell index.
    EXPECT_EQ(unconfirmed.Unconfirmed, std::vector<std::string>{"1/1"});
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}
