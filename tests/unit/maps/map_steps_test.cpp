/*
 * Covers the conversion of a map set to and from its file payload, the reports a map read makes to
 * a progress sink, and the text listing of a set. The payload holds only cells, bands and axis
 * words; header texts and the band limit are derived again on loading from the parameter image, so
 * the same payload can read differently with another image.
 */
#include "map_rig.h"
#include "maps/map_steps.h"
#include "maps/map_text.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;
using orventa::maps::test::MapRig;

namespace {

const text::TDecimalSeparators kComma = text::DecimalSeparatorsFor(',');

// Sets just the three fields these tests depend on: the ignition type for the rpm headers, the
// time base for the time headers and the turbo option for the band limit.
params::TParameterImage imageWith(int ignitionType, bool turbo, bool fast = false) {
    params::TParameterImage image;
    image[params::word::IgnitionType] = ignitionType;
    image.SetField(params::OptionFlags::TurboEngine, turbo ? 1 : 0);
    image.SetField(params::ConfigFlags::FastTimeBase, fast ? 1 : 0);
    return image;
}

// Puts status texts and progress calls into one list, so their order relative to each other can be
// compared.
struct Sink : params::ProgressSink {
    std::vector<std::string> events;
    void ShowStatus(std::string_view text) override { events.push_back(std::string(text)); }
    void SetProgressMaximum(int m) override { events.push_back("max " + std::to_string(m)); }
    void SetProgressPosition(int p) override { events.push_back("pos " + std::to_string(p)); }
};

} // namespace

TEST(MapSteps, FilePayloadRoundTrip) {
    TMapSet maps = InitialMapSet({2, false}, kComma);
    maps.Map.setCell(3, 5, 42);
    maps.Bands.Bands[11] = 7;
    maps.Axis.Points[16] = 0xFFFF;
    const params::TMapPayload payload = PayloadOf(maps);
    // Cells lie row by row with 7 to a row, so row 3, column 5 is byte 26.
    EXPECT_EQ(payload.Cells[3 * 7 + 5], 42);
    EXPECT_EQ(payload.AxisWords[16], 0xFFFF);

    TMapSet loaded = InitialMapSet({2, false}, kComma);
    LoadPayload(loaded, payload, imageWith(1, true), kComma);
    EXPECT_EQ(PayloadOf(loaded), payload);
    EXPECT_EQ(loaded.BandMax, 90);
    // Headers from the words with the loaded image's ignition type ("DIS"): the ticks of 3000 rpm
    // at "4 Cyl." read as 6000 rpm.
    EXPECT_EQ(loaded.Headers.Rpm[2], "6000");
    EXPECT_EQ(loaded.Headers.Rpm[6], "+" + loaded.Headers.Rpm[5]);
    EXPECT_EQ(loaded.Headers.Time[0], "1,5");
    EXPECT_EQ(loaded.Headers.Time[11], "+284,4"); // 65535 ticks
    EXPECT_EQ(loaded.AxisDialog.Time, loaded.Headers.Time);

    // The words are unchanged; only the image differs, and with it the headers and the band limit.
    LoadPayload(loaded, payload, imageWith(2, false, true), kComma);
    EXPECT_EQ(loaded.Headers.Time[0], "0,2"); // 345 ticks on the fast time base
    EXPECT_EQ(loaded.BandMax, 50);
}

TEST(MapSteps, BandLimitFollowsTheTurboEngine) {
    TMapSet maps = InitialMapSet({2, false}, kComma);
    FollowTurboEngine(maps, imageWith(2, true));
    EXPECT_EQ(maps.BandMax, 90);
    FollowTurboEngine(maps, imageWith(2, false));
    EXPECT_EQ(maps.BandMax, 50);
}

// Every read is answered with 0x0173. A band takes the low byte only, 0x73, and each progress
// start resets the position before it sets the new maximum.
TEST(MapSteps, StepsReportToTheStatusPanel) {
    MapRig rig;
    rig.answer = [](const orventa::maps::test::Frame &) { return std::optional<std::uint16_t>(0x0173); };
    TMapSet maps = InitialMapSet({2, false}, kComma);
    TMapSetSteps steps(maps, kComma);
    int charts = 0;
    steps.ChartChanged = [&] { ++charts; };
    Sink sink;
    steps.ReadMapSet(rig.link, imageWith(2, true), sink);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Mapa 1", "pos 0", "max 17", "pos 0", "max 84",
                                                     "Mapa 1p", "Mapa 2"}));
    EXPECT_EQ(maps.Bands.Bands[0], 0x73);
    EXPECT_EQ(maps.BandMax, 90);
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(steps.CurrentMaps(), PayloadOf(maps));
}

TEST(MapText, ShowsAxisGridAndBands) {
    TMapSet maps = InitialMapSet({2, false}, kComma);
    maps.Map.setCell(0, 0, 100);
    maps.Map.setCell(11, 6, 60);
    maps.Bands.Bands[0] = 90;
    const std::vector<std::string> lines = MapSetLines(maps);
    // Two axis lines, one line before the grid, the column heads, 12 rows and 4 closing lines make
    // 20, so grid row r is found at lines[4 + r].
    ASSERT_EQ(lines.size(), 2u + 1 + 1 + 12 + 4);
    EXPECT_EQ(lines[0], "RPM axis: 1000 2000 3000 4000 5000 6000 +6000");
    EXPECT_EQ(lines[1], "Injection time axis [ms]: 1,5 3,0 4,0 5,0 6,0 8,0 10,0 12,0 15,0 18,0 20,0 +20,0");
    EXPECT_EQ(lines[3], "ms\\rpm  1000  2000  3000  4000  5000  6000 +6000");
    EXPECT_EQ(lines[4], "   1,5     0   +15   +15   +15   +15   +15   +15");
    // Row 11 starts at +16 % except in its first column, which has +15 %; byte 60 in the last
    // column gives 60 - 100 = -40.
    EXPECT_EQ(lines[15], " +20,0   +15   +16   +16   +16   +16   +16   -40");
    EXPECT_EQ(lines[18].substr(0, 12), "   -10    15");
    EXPECT_EQ(lines[19], "Band limit: -25 .. 50 %");
}
