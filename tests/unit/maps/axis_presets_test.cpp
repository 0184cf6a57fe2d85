/*
 * Takes axis texts from a preset through the dialog into the map headers, the encoded axis points
 * and the frames sent over the link. Of the 7 rpm and 12 time texts the last of each is an
 * open-ended "+" label, which leaves 6 rpm points at indexes 0 to 5 and 11 time points at 6 to 16.
 * The boxes are converted before anything is sent or stored, so a bad one leaves map and
 * controller alone.
 */
#include "map_rig.h"
#include "maps/axis_presets.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;
using orventa::maps::test::MapRig;

namespace {
const text::TDecimalSeparators kComma = text::DecimalSeparatorsFor(',');
// The 2 divides the rpm ticks: 9000 rpm is 150 turns a second, and 230400 / (150 x 2) = 768. Type
// 1, used in the last test, gives twice the ticks for the same speed.
const TAxisEncoding kFourCyl{2, false};

struct AxisDialogTest : ::testing::Test {
    MapRig rig;
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
};
} // namespace

TEST(AxisPresets, CaptionsAndTexts) {
    struct Case {
        TAxisPreset preset;
        const char *caption;
        std::array<std::string, 7> rpm;
        std::array<std::string, 12> time;
    };
    const Case cases[] = {
        {TAxisPreset::Standard,
         "Standard (18 ms, 6000 rpm)",
         {"1000", "2000", "3000", "4000", "5000", "6000", "+6000"},
         {"1,5", "2", "3", "4,5", "6", "8", "10", "12", "14", "16", "18", "+18"}},
        {TAxisPreset::LongInjection,
         "Długie wtryski (30 ms, 6000 rpm)",
         {"1000", "2000", "3000", "4000", "5000", "6000", "+6000"},
         {"1,5", "2", "3", "5", "7", "10", "14", "18", "22", "25", "30", "+30"}},
        {TAxisPreset::HighRevving,
         "Silnik wysokoobrotowy (20 ms, 9000 rpm)",
         {"1000", "2500", "5000", "6500", "7500", "9000", "+9000"},
         {"1,5", "2", "3", "4", "6", "8", "11", "13", "16", "18", "20", "+20"}},
        {TAxisPreset::LowRevving,
         "Silnik niskoobrotowy (25ms, 5000)",
         {"1000", "1500", "2500", "3000", "4000", "5000", "+5000"},
         {"1,5", "2", "3", "4,5", "6", "8", "10", "15", "18", "22", "25", "+25"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PresetCaption(c.preset), c.caption);
        const TAxisTexts texts = PresetAxisTexts(c.preset, ',');
        EXPECT_EQ(texts.Rpm, c.rpm) << c.caption;
        EXPECT_EQ(texts.Time, c.time) << c.caption;
    }
    EXPECT_EQ(PresetAxisTexts(TAxisPreset::Standard, '.').Time[0], "1.5");
}

TEST_F(AxisDialogTest, SaveHighRevvingPresetShowsAndWritesTheAxis) {
    const auto cells = maps.Map.Cells;
    TAxisTexts dialog = AxisDialogFromHeaders(maps.Headers);
    EXPECT_EQ(dialog.Time[11], "+20,0");
    dialog = PresetAxisTexts(TAxisPreset::HighRevving, ',');
    dialog.Rpm[5] = "9020"; // written as the ticks of 9000
    const TAxisEditResult result = ApplyAxisDialog(rig.link, maps, dialog, kFourCyl, kComma);
    ASSERT_TRUE(result.Applied) << result.Error;
    // The preset had "+9000" in this box, so the label is rebuilt from the limit before it.
    // Headers keep the typed text, which can differ from the speed that the point encodes.
    EXPECT_EQ(maps.Headers.Rpm[6], "+9020");
    EXPECT_EQ(maps.Headers.Time[11], "+20");
    EXPECT_EQ(maps.AxisDialog.Rpm, maps.Headers.Rpm);
    EXPECT_EQ(maps.Axis.Points[1], 2764u);  // 2500 rpm: 230400 / (41.67 x 2)
    EXPECT_EQ(maps.Axis.Points[5], 768u);   // 9000 rpm
    // Index 12 is the seventh time limit, after six rpm points: 230400 x 0.011 = 2534.4, cut to
    // 2534.
    EXPECT_EQ(maps.Axis.Points[12], 2534u); // 11 ms
    EXPECT_EQ(maps.Map.Cells, cells);
    std::string expected;
    for (int k = 0; k < 17; ++k)
        expected += "]>_";
    EXPECT_EQ(rig.letters(), expected);
    // Each point takes three frames, so point 5 starts at frame 15. Its first frame carries the
    // index in p1 and the ticks as high and low byte in p2 and p3: 3 x 256 + 0 = 768.
    EXPECT_EQ(rig.frames[15].p1, 5);
    EXPECT_EQ(rig.frames[15].p2 * 256 + rig.frames[15].p3, 768);
    EXPECT_EQ(rig.clock.sleptMs(), 17 * 60);
}

TEST_F(AxisDialogTest, ABoxThatIsNoNumberChangesNothing) {
    const TMapSet before = maps;
    TAxisTexts dialog = PresetAxisTexts(TAxisPreset::LongInjection, ',');
    dialog.Time[4] = "7 ms";
    TAxisEditResult result = ApplyAxisDialog(rig.link, maps, dialog, kFourCyl, kComma);
    EXPECT_FALSE(result.Applied);
    EXPECT_EQ(result.Error, "'7 ms' is not a valid floating point value");
    dialog = PresetAxisTexts(TAxisPreset::LongInjection, ',');
    // Rpm boxes take whole numbers, so a decimal that a time box would accept is an error here.
    dialog.Rpm[2] = "3000,5";
    result = ApplyAxisDialog(rig.link, maps, dialog, kFourCyl, kComma);
    EXPECT_EQ(result.Error, "'3000,5' is not a valid integer value");
    EXPECT_TRUE(rig.frames.empty());
    EXPECT_EQ(maps.Headers.Rpm, before.Headers.Rpm);
    EXPECT_EQ(maps.Headers.Time, before.Headers.Time);
    EXPECT_EQ(maps.AxisDialog.Time, before.AxisDialog.Time);
    EXPECT_EQ(maps.Axis.Points, before.Axis.Points);
}

TEST_F(AxisDialogTest, PointsOutsideTheWordAreLimitedNotWrapped) {
    TAxisTexts dialog = PresetAxisTexts(TAxisPreset::Standard, ',');
    dialog.Rpm[0] = "100";   // 138240 ticks with "4 Cyl."
    dialog.Time[0] = "-3";   // negative time
    dialog.Time[10] = "500"; // 115200 ticks
    ASSERT_TRUE(ApplyAxisDialog(rig.link, maps, dialog, kFourCyl, kComma).Applied);
    // A point is a 16-bit word. Wrapped, the 115200 ticks of 500 ms would become 49664, a
    // believable but wrong limit; limiting gives 65535, and a negative time gives 0.
    EXPECT_EQ(maps.Axis.Points[0], 65535u);
    EXPECT_EQ(maps.Axis.Points[6], 0u);
    EXPECT_EQ(maps.Axis.Points[16], 65535u);
}

TEST_F(AxisDialogTest, IgnitionChangeReencodesTheRpmAxisFromTheDialogTexts) {
    maps.AxisDialog.Rpm = {"1000", "2000", "3000", "4000", "5000", "6020", "+6020"};
    // A header that differs from the dialog text shows which of the two is the source: it comes
    // back as "1000".
    maps.Headers.Rpm[0] = "1111";
    const auto timePoints = maps.Axis.Points[6];
    const TAxisEditResult result = ReencodeRpmAxis(rig.link, maps, {1, false}, kComma);
    ASSERT_TRUE(result.Applied);
    EXPECT_EQ(maps.Headers.Rpm[0], "1000");
    EXPECT_EQ(maps.Headers.Rpm[6], "+6020");
    EXPECT_EQ(maps.Axis.Points[2], 4608u); // 3000 rpm, type 1
    EXPECT_EQ(maps.Axis.Points[5], 2304u); // 6000 rpm, type 1
    EXPECT_EQ(maps.Axis.Points[6], timePoints);
    EXPECT_EQ(rig.letters(), "]>_]>_]>_]>_]>_]>_");
    EXPECT_EQ(rig.frames[0].atMs, 10);
    EXPECT_EQ(rig.clock.sleptMs(), 6 * 60);

    // An empty box fails the conversion, so the points stay encoded for type 1 although type 2 was
    // asked for. The frames are cleared first so that the check below sees this call alone.
    maps.AxisDialog.Rpm[3] = "";
    rig.frames.clear();
    EXPECT_FALSE(ReencodeRpmAxis(rig.link, maps, {2, false}, kComma).Applied);
    EXPECT_TRUE(rig.frames.empty());
    EXPECT_EQ(maps.Axis.Points[2], 4608u);
}
