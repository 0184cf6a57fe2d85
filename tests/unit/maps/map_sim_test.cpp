// The map transfers against the virtual controller: what is written is what is read back, and every
// write group arrives complete.
#include "maps/map_edit.h"
#include "maps/map_transfer.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;

namespace {
const text::TDecimalSeparators kComma = text::DecimalSeparatorsFor(',');
const TAxisEncoding kFourCyl{2, false};

struct MapSimTest : ::testing::Test {
    sim::SimRig rig;
    link::TSerialLink link{rig.port, rig.clock};
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    MapSimTest() { link.OpenPort(); }
};
} // namespace

TEST_F(MapSimTest, WrittenMapsReadBackEqual) {
    // The remainder keeps the bytes within 75 to 150, that is -25 to +50 %, and makes neighbouring
    // cells differ, so a swapped row or column would show.
    for (int n = 0; n < kMapCellCount; ++n)
        maps.Map.Cells[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(75 + n % 76);
    for (int i = 0; i < kBandCount; ++i)
        maps.Bands.Bands[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(80 + 5 * i);
    maps.Axis.Points[16] = 4000;
    WriteMapSet(link, maps, {});
    EXPECT_EQ(rig.ctl.protocolErrors, 0);

    // Starts from another encoding than the one read with, so that matching axis points and
    // headers must come from the controller and not from equal initial values.
    TMapSet back = InitialMapSet({1, false}, kComma);
    ReadMapSet(link, back, kFourCyl, false, ',', {});
    EXPECT_EQ(back.Map.Cells, maps.Map.Cells);
    EXPECT_EQ(back.Bands.Bands, maps.Bands.Bands);
    EXPECT_EQ(back.Axis.Points, maps.Axis.Points);
    EXPECT_EQ(back.Headers.Rpm, maps.Headers.Rpm);
    EXPECT_EQ(back.Headers.Time[10], "17,4"); // 4000 ticks
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}

// Rows 4 and 5 of a column share one controller word, so writing either sends both bytes. Stepping
// row 5 from 85 to 80 must therefore carry the 130 of row 4 along from memory.
TEST_F(MapSimTest, CellEditsKeepTheirPartnerInTheController) {
    maps.Map.setCell(4, 2, 130);
    maps.Map.setCell(5, 2, 85);
    WriteMapCell(link, maps.Map, 4, 2);
    StepMapCells(link, maps, {3, 6, 3, 6}, -5); // grid row 6 = row 5, column 3 = column 2
    EXPECT_EQ(rig.ctl.memory.cell(4, 2), 130);
    EXPECT_EQ(rig.ctl.memory.cell(5, 2), 80);
    SetBand(link, maps, 3, 40);
    // 40 % is stored as 100 + 40.
    EXPECT_EQ(rig.ctl.memory.bands[3], 140);
    EXPECT_EQ(rig.ctl.protocolErrors, 0);
}
