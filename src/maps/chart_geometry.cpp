/*
 * Works out the pixel layout of the injection-band chart and maps pointer positions back to a band
 * and a percent. ComputeChartGeometry fixes the scales and band edges once; drawing and hit
 * testing both read them, so a click must be judged with the geometry the chart was drawn with.
 * Float positions become pixels through PixelOf, which keeps extreme values within int.
 */
#include "maps/chart_geometry.h"

#include <cmath>

namespace orventa::maps {

TChartGeometry ComputeChartGeometry(int width, int height, int bandMax,
                                    const std::array<float, kTimePointCount> &limitsMs) {
    TChartGeometry g;
    g.Width = width;
    g.Height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    g.Y0 = h * 2.0f / 3.0f;
    // With height 480 and bandMax 50 the zero line is at 320 and one percent takes 6 pixels, so
    // +50 lies at y = 20. Below zero there is room for only about -26 percent. bandMax must not be
    // 0.
    g.S = h / (static_cast<float>(bandMax) * 1.6f);
    // The extra 2 ms give the open last band its width and keep the divisor above zero when the
    // last limit is 0. At width 1000 and a limit of 18 ms, Kx is 50 and the last edge is at 900.
    g.Kx = w / (limitsMs[kTimePointCount - 1] + 2.0f);
    g.X[0] = 0.0f;
    for (int j = 1; j <= kTimePointCount; ++j)
        g.X[static_cast<std::size_t>(j)] = limitsMs[static_cast<std::size_t>(j - 1)] * g.Kx;
    g.M[0] = g.X[1] * 0.5f;
    for (int i = 1; i <= 10; ++i)
        g.M[static_cast<std::size_t>(i)] =
            (g.X[static_cast<std::size_t>(i)] + g.X[static_cast<std::size_t>(i + 1)]) * 0.5f;
    g.M[11] = (w + g.X[11]) * 0.5f;
    return g;
}

TChartGeometry ChartGeometryFor(const TMapSet &maps, int width, int height,
                                const text::TDecimalSeparators &separators) {
    std::array<float, kTimePointCount> limits{};
    // A header that is no number counts as 0 ms, so the chart can still be laid out.
    for (std::size_t j = 0; j < limits.size(); ++j)
        limits[j] = text::ParseUserFloat(maps.Headers.Time[j], separators).value_or(0.0f);
    return ComputeChartGeometry(width, height, maps.BandMax, limits);
}

int PixelOf(float value) {
    // NaN would pass both limit tests below and reach the cast, where the result is undefined.
    // ClickValue produces it as 0/0 when the height and y are both 0.
    if (std::isnan(value))
        return 0;
    // Far beyond any screen, and far enough from the ends of int that a neighbouring pixel
    // (x - 10, y + 5) still fits.
    constexpr float limit = 1073741824.0f; // 2^30
    if (value <= -limit)
        return -static_cast<int>(limit);
    if (value >= limit)
        return static_cast<int>(limit);
    return static_cast<int>(value);
}

float BandY(const TChartGeometry &geometry, int percent) {
    return geometry.Y0 - static_cast<float>(percent) * geometry.S;
}

// The inverse of BandY, truncated toward zero: with the zero line at 320 and 6 pixels per percent,
// y = 290 gives 5 and 315 to 325 all give 0. The result is not limited to the chart's range.
int ClickValue(const TChartGeometry &geometry, int y) {
    return PixelOf((geometry.Y0 - static_cast<float>(y)) / geometry.S);
}

int BandUnderPointer(const TChartGeometry &geometry, int x, int previous) {
    const float px = static_cast<float>(x);
    const auto &X = geometry.X;
    int band = previous;
    if (px < X[1])
        band = 0;
    // A pixel exactly on an edge belongs to the band on its right. If the edges are out of order,
    // the last match wins.
    for (int j = 1; j <= 10; ++j)
        if (X[static_cast<std::size_t>(j)] <= px && px < X[static_cast<std::size_t>(j + 1)])
            band = j;
    if (px >= X[11])
        band = 11;
    return band;
}

TChartDrawing ChartDrawing(const TChartGeometry &g, const std::array<int, kBandCount> &percents) {
    TChartDrawing d;
    const int y0 = PixelOf(g.Y0);
    d.ZeroLineY = y0;
    d.Line.push_back({0, y0});
    for (int i = 0; i < kBandCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const int y = PixelOf(BandY(g, percents[n]));
        const int left = i == 0 ? 0 : PixelOf(g.X[n]);
        const int right = i < kBandCount - 1 ? PixelOf(g.X[n + 1]) : g.Width - 2;
        // Ordered by min and max so that the top stays above the bottom for negative percents too,
        // whose bars hang below the zero line.
        d.Bars[n] = {left, std::min(y0, y), right, std::max(y0, y)};
        d.BarPercent[n] = percents[n];
        d.Points[n] = {PixelOf(g.M[n]), y};
        d.Line.push_back(d.Points[n]);
    }
    // The line starts on the zero line at the left edge, passes through the middle of each band,
    // and runs level from the last one to the right edge.
    d.Line.push_back({g.Width, d.Points[kBandCount - 1].Y});
    for (int j = 1; j <= kTimePointCount; ++j) {
        const int x = PixelOf(g.X[static_cast<std::size_t>(j)]);
        d.Marks[static_cast<std::size_t>(j - 1)] = {x - 1, y0 - 1, x + 1, y0 + 1};
        d.LabelAt[static_cast<std::size_t>(j - 1)] = {x - (j == 1 ? 10 : 5), y0 + 5};
    }
    return d;
}

std::array<int, kBandCount> BandPercents(const TInjectionBandMap &bands) {
    std::array<int, kBandCount> percents{};
    for (std::size_t i = 0; i < percents.size(); ++i)
        percents[i] = ByteToCorrection(bands.Bands[i]);
    return percents;
}

} // namespace orventa::maps
