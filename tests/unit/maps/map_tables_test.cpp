/*
 * Pins down the number formats that the map code builds on: percentage bytes and their texts, the
 * packing of two cells into one controller word, and the values of a new map set, including its
 * axis in ticks.
 */
#include "maps/map_set.h"
#include "maps/map_tables.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;

// Both texts show the byte less 100, but only the cell text puts a plus sign before positive
// values. Bytes beyond the edit range, such as 0 and 255, are shown unlimited.
TEST(MapTables, CellAndBandTexts) {
    struct Case {
        std::uint8_t byte;
        const char *cell;
        const char *band;
    };
    for (const Case &c :
         {Case{100, "0", "0"}, Case{101, "+1", "1"}, Case{115, "+15", "15"}, Case{75, "-25", "-25"},
          Case{99, "-1", "-1"}, Case{0, "-100", "-100"}, Case{255, "+155", "155"}}) {
        EXPECT_EQ(CellText(c.byte), c.cell) << int(c.byte);
        EXPECT_EQ(BandText(c.byte), c.band) << int(c.byte);
    }
    EXPECT_EQ(CorrectionToByte(-25), 75);
    EXPECT_EQ(ByteToCorrection(150), 50);
}

// Words count down the columns, two rows to a word, after 18 others: the last cell gives 18 + (6 *
// 12 + 11) div 2 = 59. The Cells array runs along the rows instead, so the two indexes must not be
// mixed.
TEST(MapTables, PairWordPacksEvenRowHighOddRowLow) {
    TRpmLoadMap map = InitialRpmLoadMap();
    map.setCell(4, 2, 0x11);
    map.setCell(5, 2, 0x22);
    // Row 4 of column 2: word 18 + (24 + 4) div 2 = 32; its partner row 5 shares it.
    EXPECT_EQ(PairWordIndex(4, 2), 32);
    EXPECT_EQ(PairWordIndex(5, 2), 32);
    EXPECT_EQ(PairWord(map, 4, 2), 0x1122u);
    EXPECT_EQ(PairWord(map, 5, 2), 0x1122u);
    EXPECT_EQ(PairWordIndex(0, 0), 18);
    EXPECT_EQ(PairWordIndex(11, 6), 59);
    EXPECT_EQ(map.Cells[4 * 7 + 2], 0x11); // byte r * 7 + c
}

TEST(MapTables, InitialValues) {
    const TRpmLoadMap map = InitialRpmLoadMap();
    for (int r = 0; r < kMapRows; ++r)
        for (int c = 0; c < kMapColumns; ++c)
            EXPECT_EQ(map.cell(r, c), (r == 11 && c >= 1) ? 116 : 115) << r << "," << c;
    for (auto b : InitialInjectionBandMap().Bands)
        EXPECT_EQ(b, 115);

    const TAxisTexts texts = InitialAxisTexts(',');
    EXPECT_EQ(texts.Rpm,
              (std::array<std::string, 7>{"1000", "2000", "3000", "4000", "5000", "6000", "+6000"}));
    EXPECT_EQ(texts.Time, (std::array<std::string, 12>{"1,5", "3,0", "4,0", "5,0", "6,0", "8,0", "10,0",
                                                       "12,0", "15,0", "18,0", "20,0", "+20,0"}));
}

TEST(MapTables, InitialMapSetEncodesItsAxis) {
    const TMapSet maps = InitialMapSet({2, false}, text::DecimalSeparatorsFor(','));
    EXPECT_EQ(maps.Headers.Rpm[6], "+6000");
    EXPECT_EQ(maps.AxisDialog.Time[0], "1,5");
    EXPECT_EQ(maps.Axis.Points[2], 2304u);  // 3000 rpm, "4 Cyl."
    // Ticks are cut, not rounded: at 230.4 ticks per ms, 1.5 ms is 345.6 and is stored as 345.
    EXPECT_EQ(maps.Axis.Points[6], 345u);   // 1.5 ms
    EXPECT_EQ(maps.Axis.Points[16], 4608u); // 20 ms
    EXPECT_EQ(maps.BandMax, 50);
    EXPECT_EQ(maps.CurrentPoint.Column, 1);
    EXPECT_EQ(maps.CurrentPoint.PaintedRow, 1);
}
