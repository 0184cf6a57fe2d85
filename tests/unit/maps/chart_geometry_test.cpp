/*
 * Lays out a chart of twelve bands split by eleven limits, then checks the drawing made from it
 * and the way back from a pointer position to a band and a value. The geometry is computed once,
 * and drawing and pointer lookup both work from it, so a click matches what is on screen.
 * Fractions of a pixel are cut toward zero.
 */
#include "maps/chart_geometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orventa::maps;

namespace {
// The "Standard" limits: with 1280 px and 18 ms, kx = 64 and every limit lies on a whole pixel.
const std::array<float, 11> kStandard{1.5f, 2, 3, 4.5f, 6, 8, 10, 12, 14, 16, 18};
} // namespace

TEST(ChartGeometry, ValuesOfTheLaidOutChart) {
    // The width covers the last limit plus 2 ms: 1280 / (18 + 2) = 64 pixels per ms. The 18 ms
    // mark thus stands at 1152 and leaves 128 pixels for the open last band.
    const TChartGeometry g = ComputeChartGeometry(1280, 450, 50, kStandard);
    EXPECT_FLOAT_EQ(g.Y0, 300.0f);
    EXPECT_FLOAT_EQ(g.S, 5.625f);
    EXPECT_FLOAT_EQ(g.Kx, 64.0f);
    EXPECT_FLOAT_EQ(g.X[1], 96.0f);
    EXPECT_FLOAT_EQ(g.X[11], 1152.0f);
    EXPECT_FLOAT_EQ(g.M[0], 48.0f);
    EXPECT_FLOAT_EQ(g.M[1], 112.0f);
    EXPECT_FLOAT_EQ(g.M[11], 1216.0f);
    EXPECT_FLOAT_EQ(BandY(g, 10), 243.75f);
    EXPECT_FLOAT_EQ(ComputeChartGeometry(1280, 450, 90, kStandard).S, 3.125f);
}

TEST(ChartGeometry, ClickValues) {
    const TChartGeometry g = ComputeChartGeometry(1280, 450, 50, kStandard);
    struct Case {
        int y, value;
    };
    // Not yet limited here: SetBand limits to -25 .. BandMax.
    for (const Case &c :
         {Case{18, 50}, Case{0, 53}, Case{440, -24}, Case{449, -26}, Case{300, 0}, Case{301, 0}})
        EXPECT_EQ(ClickValue(g, c.y), c.value) << c.y;
}

TEST(ChartGeometry, PointerOnAMarkBelongsToTheBandOnItsRight) {
    const TChartGeometry g = ComputeChartGeometry(1280, 450, 50, kStandard);
    struct Case {
        int x, band;
    };
    // The highest limit at or left of the pointer decides the band, so 95 is still band 0 and 96
    // is band 1. Positions beyond the chart stay in band 11.
    for (const Case &c : {Case{0, 0}, Case{95, 0}, Case{96, 1}, Case{127, 1}, Case{128, 2}, Case{1151, 10},
                          Case{1152, 11}, Case{1279, 11}, Case{5000, 11}})
        EXPECT_EQ(BandUnderPointer(g, c.x), c.band) << c.x;
}

TEST(ChartGeometry, Drawing) {
    const TChartGeometry g = ComputeChartGeometry(1280, 450, 50, kStandard);
    std::array<int, 12> percents{0, 10, 0, -10, -5, -2, 0, 5, 8, 12, 16, 20};
    const TChartDrawing d = ChartDrawing(g, percents);
    EXPECT_EQ(d.ZeroLineY, 300);
    EXPECT_EQ(d.Bars[0], (TPixelRect{0, 300, 96, 300}));
    EXPECT_EQ(d.Bars[1], (TPixelRect{96, 243, 128, 300}));  // y = 243.75
    EXPECT_EQ(d.Bars[3], (TPixelRect{192, 300, 288, 356})); // below the line: y = 356.25
    EXPECT_EQ(d.Bars[11], (TPixelRect{1152, 187, 1278, 300}));
    EXPECT_EQ(d.BarPercent[3], -10);
    EXPECT_EQ(d.Points[0], (TPixelPoint{48, 300}));
    // Twelve band points plus one at each edge, which repeat the height of the outer bands so that
    // the line spans the full width.
    ASSERT_EQ(d.Line.size(), 14u);
    EXPECT_EQ(d.Line.front(), (TPixelPoint{0, 300}));
    EXPECT_EQ(d.Line.back(), (TPixelPoint{1280, 187}));
    EXPECT_EQ(d.Marks[0], (TPixelRect{95, 299, 97, 301}));
    EXPECT_EQ(d.LabelAt[0], (TPixelPoint{86, 305}));
    EXPECT_EQ(d.LabelAt[1], (TPixelPoint{123, 305}));
}

TEST(ChartGeometry, DegenerateLimitsDoNotOverflow) {
    // An eleventh limit of -2 ms divides by zero; limits far out or falling must still draw.
    std::array<float, 11> limits = kStandard;
    limits[10] = -2.0f;
    const TChartGeometry g = ComputeChartGeometry(1280, 450, 50, limits);
    const TChartDrawing d = ChartDrawing(g, {});
    EXPECT_LE(d.Marks[10].Right, 1073741825);
    // NaN fails every comparison with a bound and needs a case of its own. Converting a float that
    // int cannot hold is undefined in C++, so the limit of 2^30 applies before the cast and leaves
    // room to add a mark's extra pixel.
    EXPECT_EQ(PixelOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(PixelOf(-1e30f), -1073741824);
    EXPECT_EQ(PixelOf(-3.7f), -3);
    const TChartGeometry empty = ComputeChartGeometry(0, 0, 50, limits);
    EXPECT_EQ(ClickValue(empty, 10), -1073741824); // (0 - 10) / 0 = -inf, limited
    EXPECT_EQ(BandUnderPointer(g, 100), 11);       // right of the (infinitely far left) last limit
}
