/*
 * Exercises the user's edits to the rpm/load map and the injection bands, and the colours and
 * current-position marks shown with them. Most edit tests change a TMapSet through one function
 * and then check two results: the bytes left in the set and the frames MapRig recorded from the
 * link. Percentages are held as bytes with 100 added, so +15 % is 115. Edit rectangles count grid
 * rows and columns from 1, as grid row 0 is a header, while cells and frames count from 0.
 */
#include "map_rig.h"
#include "maps/map_edit.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;
using orventa::maps::test::MapRig;

namespace {

const text::TDecimalSeparators kComma = text::DecimalSeparatorsFor(',');

struct MapEditTest : ::testing::Test {
    MapRig rig;
    TMapSet maps = InitialMapSet({2, false}, kComma);

    // Takes the row first, unlike the edit rectangles, which give left column, top row, right
    // column, bottom row. Neither argument may be 0, as 1 is subtracted to get the cell index.
    int percentAt(int gridRow, int gridColumn) const {
        return ByteToCorrection(maps.Map.cell(gridRow - 1, gridColumn - 1));
    }
    // Writes to memory without limiting or sending, so a test can start from values such as 70 or
    // -90 outside the edit range.
    void setPercent(int gridRow, int gridColumn, int percent) {
        maps.Map.setCell(gridRow - 1, gridColumn - 1, CorrectionToByte(percent));
    }
    int band(int i) const { return ByteToCorrection(maps.Bands.Bands[static_cast<std::size_t>(i)]); }
};

} // namespace

// A step up is checked against 50 only and a step down against -25 only. 48 + 5 = 53 becomes 50,
// but -90 + 5 stays -85, so a value outside the range moves by its step instead of jumping to a
// limit.
TEST_F(MapEditTest, StepButtonsLimitOnlyInTheirDirection) {
    struct Case {
        int before, delta, after;
    };
    for (const Case &c :
         {Case{48, 5, 50}, Case{-23, -5, -25}, Case{50, 1, 50}, Case{-25, -1, -25}, Case{0, 1, 1},
          Case{70, -1, 69} /* from a file: only the lower limit applies */, Case{-90, 5, -85}}) {
        setPercent(3, 4, c.before);
        StepMapCells(rig.link, maps, {4, 3, 4, 3}, c.delta);
        EXPECT_EQ(percentAt(3, 4), c.after) << c.before << " " << c.delta;
    }
}

TEST_F(MapEditTest, StepWritesRightToLeftBottomToTopWithProgress) {
    int started = -1, steps = 0;
    TMapProgress progress;
    progress.Start = [&](int max) { started = max; };
    progress.Step = [&] { ++steps; };
    // Columns 2..3, rows 1..2 of the grid, reaching into the fixed header row 0 (cut away).
    StepMapCells(rig.link, maps, {2, 0, 3, 2}, 1, progress);
    ASSERT_EQ(rig.count('F'), 4);
    const std::vector<std::pair<int, int>> order{{1, 2}, {0, 2}, {1, 1}, {0, 1}}; // (row, column) 0-based
    // Each cell write sends three frames, so 3 * n is the 'F' frame of the n-th cell, carrying
    // row, column and new byte; 116 is the initial 115 plus the step of 1.
    for (std::size_t n = 0; n < order.size(); ++n) {
        EXPECT_EQ(rig.frames[3 * n].p1, order[n].first);
        EXPECT_EQ(rig.frames[3 * n].p2, order[n].second);
        EXPECT_EQ(rig.frames[3 * n].p3, 116);
    }
    EXPECT_EQ(started, 4);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(percentAt(1, 2), 16);
    EXPECT_EQ(percentAt(3, 2), 15);
}

// Unlike a step, an entered value is held to both limits, and a limited value still counts as
// applied.
TEST_F(MapEditTest, ValueDialogLimitsAndRejectsNonIntegers) {
    EXPECT_TRUE(SetMapCellsValue(rig.link, maps, {1, 1, 2, 1}, "70").Applied);
    EXPECT_EQ(percentAt(1, 1), 50);
    EXPECT_EQ(percentAt(1, 2), 50);
    EXPECT_TRUE(SetMapCellsValue(rig.link, maps, {1, 1, 1, 1}, "-40").Applied);
    EXPECT_EQ(percentAt(1, 1), -25);

    const auto before = maps.Map.Cells;
    const std::size_t frames = rig.frames.size();
    // "1,5" is refused although the comma is the decimal separator here, as only whole numbers are
    // taken. The rectangle spans the full grid, so even one cell written before the check would
    // show.
    for (const char *bad : {"abc", "", "1,5", "+"}) {
        const TEditOutcome outcome = SetMapCellsValue(rig.link, maps, {1, 1, 7, 12}, bad);
        EXPECT_FALSE(outcome.Applied) << bad;
        EXPECT_EQ(outcome.Error, "'" + std::string(bad) + "' is not a valid integer value");
    }
    EXPECT_EQ(maps.Map.Cells, before);
    EXPECT_EQ(rig.frames.size(), frames);
}

TEST_F(MapEditTest, BandEditsStayWithinTheBandLimit) {
    SetBand(rig.link, maps, 2, 80);
    EXPECT_EQ(band(2), 50);
    maps.BandMax = kBandMaxTurbo;
    SetBand(rig.link, maps, 2, 95);
    EXPECT_EQ(band(2), 90);
    SetBand(rig.link, maps, 2, -30);
    EXPECT_EQ(band(2), -25);
    // One group of three frames per edit; the last frame carries the limited byte, 100 - 25 = 75,
    // not the entered -30.
    EXPECT_EQ(rig.letters(), "!47!47!47");
    EXPECT_EQ(rig.frames.back().p3, 75);
}

// The step applies to bands 3 and 4, but all twelve pass through the limit and are sent. Band 9
// therefore drops from 80 to 50 although it lies outside the range.
TEST_F(MapEditTest, BandStepAtTheLimitStillRewritesAllTwelve) {
    maps.Bands.Bands[3] = CorrectionToByte(-25);
    maps.Bands.Bands[9] = CorrectionToByte(80); // from a file: set again within the limit
    int redraws = 0;
    StepBands(rig.link, maps, {3, 4}, -1, [&] { ++redraws; });
    EXPECT_EQ(band(3), -25);
    EXPECT_EQ(band(4), 14);
    EXPECT_EQ(band(5), 15);
    EXPECT_EQ(band(9), 50);
    EXPECT_EQ(rig.count('!'), 12);
    EXPECT_EQ(rig.frames[0].p1, 0);
    EXPECT_EQ(rig.frames[33].p1, 11);
    EXPECT_EQ(redraws, 12);
}

// The last argument returns the text after limiting, "66" as "50". Both ends of the range count,
// so bands 5, 6 and 7 change. A refused text leaves that string, the bands and the link untouched.
TEST_F(MapEditTest, StripValueDialog) {
    std::string limited;
    EXPECT_TRUE(SetBandsValue(rig.link, maps, {5, 7}, "66", &limited).Applied);
    EXPECT_EQ(limited, "50");
    EXPECT_EQ(band(5), 50);
    EXPECT_EQ(band(7), 50);
    EXPECT_EQ(band(8), 15);
    EXPECT_EQ(rig.count('!'), 3);

    const auto before = maps.Bands.Bands;
    const TEditOutcome outcome = SetBandsValue(rig.link, maps, {0, 11}, "x1", &limited);
    EXPECT_FALSE(outcome.Applied);
    EXPECT_FALSE(outcome.Error.empty());
    EXPECT_EQ(limited, "50");
    EXPECT_EQ(maps.Bands.Bands, before);
    EXPECT_EQ(rig.count('!'), 3);
}

// The x of a click picks the band, its y the value. A limit belongs to the band on its right: x 95
// is band 0, x 96 is band 1, and 18 ms at 18 * 64 = 1152 is already band 11.
TEST_F(MapEditTest, ChartClickSetsTheBandUnderThePointer) {
    // Standard axis ends at 18 ms: kx = 1280 / 20 = 64, the first limit at 1.5 ms is x = 96.
    maps.Headers.Time = {"1,5", "2", "3", "4,5", "6", "8", "10", "12", "14", "16", "18", "+18"};
    const TChartGeometry g = ChartGeometryFor(maps, 1280, 450, kComma);
    struct Case {
        int x, y, band, value;
    };
    for (const Case &c : {Case{10, 18, 0, 50}, Case{96, 0, 1, 50}, Case{95, 440, 0, -24},
                          Case{1200, 449, 11, -25}, Case{1152, 300, 11, 0}}) {
        EXPECT_EQ(ChartClick(rig.link, maps, g, c.x, c.y), c.band) << c.x;
        EXPECT_EQ(band(c.band), c.value) << c.x << "," << c.y;
    }
    maps.BandMax = kBandMaxTurbo;
    // The geometry has to be worked out again after BandMax changes, because its vertical scale S
    // depends on that limit.
    const TChartGeometry turbo = ChartGeometryFor(maps, 1280, 450, kComma);
    EXPECT_FLOAT_EQ(turbo.S, 3.125f);
    EXPECT_EQ(ChartClick(rig.link, maps, turbo, 500, 0), 5); // 6 ms (x 384) .. 8 ms (x 512)
    EXPECT_EQ(band(5), 90);
}

// Positive values take 3 per percent from green and blue, 255 - 3 * 50 = 105, and stop fading at
// 50. Negative values take 4 per percent from red and green, 255 - 4 * 25 = 155, and go on past
// -25 until 0 is reached: -63 leaves 3.
TEST(MapColours, CorrectionColour) {
    struct Case {
        int percent;
        TRgb rgb;
    };
    for (const Case &c : {Case{50, {255, 105, 105}}, Case{1, {255, 252, 252}}, Case{80, {255, 105, 105}},
                          Case{-25, {155, 155, 255}}, Case{0, {255, 255, 255}}, Case{-63, {3, 3, 255}},
                          Case{-100, {0, 0, 255}}}) {
        EXPECT_EQ(CorrectionColour(c.percent), c.rgb) << c.percent;
    }
}

// The arguments are percentage, selected and current. Current wins even at 0 %; otherwise a 0
// keeps the default background, selected or not.
TEST(MapColours, CellStyle) {
    EXPECT_EQ(CellStyle(0, false, false).Background, TCellBackground::Default);
    EXPECT_EQ(CellStyle(0, true, false).Background, TCellBackground::Default);
    EXPECT_EQ(CellStyle(5, true, false).Background, TCellBackground::Selection);
    const TCellStyle tinted = CellStyle(-25, false, false);
    EXPECT_EQ(tinted.Background, TCellBackground::Tinted);
    EXPECT_EQ(tinted.Colour, (TRgb{155, 155, 255}));
    EXPECT_EQ(CellStyle(0, true, true).Background, TCellBackground::Current);
    EXPECT_EQ(CellStyle(7, false, true).Colour, kCurrentCellColour);
}

// A breakpoint belongs to the column or row it closes: 2000 rpm is column 2, 2050 is column 3. The
// last column and row are open-ended. The third argument is the position returned when no test
// holds.
TEST_F(MapEditTest, CurrentMapPointSearch) {
    struct Case {
        int rpm;
        float ms;
        int column, row;
    };
    // Initial headers: 1000 .. 6000 rpm, 1,5 3,0 4,0 5,0 6,0 8,0 10,0 12,0 15,0 18,0 20,0 ms.
    for (const Case &c : {Case{2000, 1.5f, 2, 1}, Case{2050, 1.6f, 3, 2}, Case{0, 0.0f, 1, 1},
                          Case{6000, 20.0f, 6, 11}, Case{6050, 20.1f, 7, 12}, Case{9000, 40.0f, 7, 12}}) {
        EXPECT_EQ(FindMapColumn(maps.Headers, c.rpm, -1, kComma), c.column) << c.rpm;
        EXPECT_EQ(FindMapRow(maps.Headers, c.ms, -1, kComma), c.row) << c.ms;
    }
    // Breakpoints out of order: the last true test wins; none true keeps the column.
    TAxisTexts odd = maps.Headers;
    odd.Rpm = {"3000", "2000", "4000", "5000", "6000", "7000", "+7000"};
    EXPECT_EQ(FindMapColumn(odd, 1500, 4, kComma), 1);
    EXPECT_EQ(FindMapColumn(odd, 2500, 4, kComma), 3); // both rpm <= h1 and h2 < rpm <= h3 hold
    odd.Rpm = {"3000", "1000", "500", "400", "300", "200", "+200"};
    EXPECT_EQ(FindMapColumn(odd, 150, 4, kComma), 1);
    odd.Rpm = {"x", "x", "x", "x", "x", "x", "+x"};
    EXPECT_EQ(FindMapColumn(odd, 1500, 4, kComma), 4);
}

// The result tells whether the point moved to another cell, not whether the readings changed. A
// fresh set stands at column 1, row 1, where 900 rpm and 1.0 ms fall too, so the first call
// reports no move.
TEST_F(MapEditTest, CurrentMapPointRepaintsOnlyOnAMove) {
    EXPECT_FALSE(UpdateCurrentMapPoint(maps, 900, 1.0f, kComma));
    EXPECT_TRUE(UpdateCurrentMapPoint(maps, 2500, 9.0f, kComma));
    EXPECT_EQ(maps.CurrentPoint.Column, 3);
    EXPECT_EQ(maps.CurrentPoint.Row, 7);
    EXPECT_EQ(maps.CurrentPoint.PaintedColumn, 3);
    EXPECT_FALSE(UpdateCurrentMapPoint(maps, 2600, 9.5f, kComma));
}

// Points 6 to 16 are the eleven injection times, compared as ticks. A count equal to a point stays
// in the lower band, unlike a chart click on a limit, and beyond point 16 comes the open-ended
// band 11.
TEST_F(MapEditTest, CurrentBandOnRawTicks) {
    const std::uint32_t p6 = maps.Axis.Points[6];
    const std::uint32_t p16 = maps.Axis.Points[16];
    EXPECT_EQ(UpdateCurrentBand(maps, p6), 0);
    EXPECT_EQ(UpdateCurrentBand(maps, p6 + 1), 1);
    EXPECT_EQ(UpdateCurrentBand(maps, p16), 10);
    EXPECT_EQ(UpdateCurrentBand(maps, p16 + 1), 11);
    EXPECT_EQ(maps.CurrentBand, 11);
    EXPECT_EQ(UpdateCurrentBand(maps, 0), 0);
}

TEST(HeatMapColour, RunsFromBlueThroughGreenToRedOverTheCellRange) {
    const struct {
        int percent;
        orventa::maps::TRgb colour;
    } cases[] = {
        {orventa::maps::MapCellMin, {0, 0, 255}},
        {-60, {0, 0, 255}}, // beyond the range: its end
        {orventa::maps::MapCellMax, {255, 0, 0}},
        {90, {255, 0, 0}},
        {-25 + 75 / 2, {0, 255, 7}}, // the middle: green
        {-25 + 75 / 4, {0, 244, 255}},
    };
    // Integer division puts the middle at -25 + 37 = 12, just short of the exact centre 12.5, so a
    // 7 of blue remains beside the full green.
    for (const auto &c : cases)
        EXPECT_EQ(orventa::maps::HeatMapColour(c.percent), c.colour) << c.percent;
    // On the heat map a zero is coloured as well; the current cell stays red and the selection wins.
    using orventa::maps::TCellBackground;
    using orventa::maps::TColourRule;
    EXPECT_EQ(orventa::maps::CellStyle(0, false, false, TColourRule::HeatMap).Background,
              TCellBackground::Tinted);
    EXPECT_EQ(orventa::maps::CellStyle(0, true, false, TColourRule::HeatMap).Background,
              TCellBackground::Selection);
    EXPECT_EQ(orventa::maps::CellStyle(5, false, true, TColourRule::HeatMap).Background,
              TCellBackground::Current);
}
