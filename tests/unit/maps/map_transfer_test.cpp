/*
 * Checks the frames, pauses, retries and progress reports of map transfers against a scripted
 * controller on a virtual clock. Each value is written as a group of three frames, and the tests
 * compare both the order of those groups and the time slept. Reads are answered by the rig's
 * answer function, which a test replaces to return chosen values or stay silent. What a failed
 * read leaves behind is checked as closely as what a good one stores.
 */
#include "map_rig.h"
#include "maps/map_transfer.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::maps;
using orventa::maps::test::Frame;
using orventa::maps::test::MapRig;

namespace {

const text::TDecimalSeparators kComma = text::DecimalSeparatorsFor(',');
const TAxisEncoding kFourCyl{2, false};

void expectFrame(const Frame &f, char letter, int p1, int p2, int p3) {
    EXPECT_EQ(f.letter, letter);
    EXPECT_EQ(f.p1, p1) << letter;
    EXPECT_EQ(f.p2, p2) << letter;
    EXPECT_EQ(f.p3, p3) << letter;
}

// Everything a transfer reports, in order.
struct Recorder {
    std::vector<std::string> events;
    // Counted apart from the events, which would otherwise be swamped by some hundred entries per
    // transfer.
    int steps = 0;
    // The callbacks hold a pointer to this recorder, so it has to outlive the transfer that uses
    // them.
    TMapProgress progress() {
        TMapProgress p;
        p.Status = [this](const std::string &s) { events.push_back("status " + s); };
        p.Start = [this](int max) { events.push_back("start " + std::to_string(max)); };
        p.Step = [this] { ++steps; };
        p.ChartChanged = [this] { events.push_back("chart"); };
        p.GridChanged = [this] { events.push_back("grid"); };
        return p;
    }
};

} // namespace

// The controller word holds two rows, so the group sends the single cell first, then the word
// index, then the word with both bytes. Writing row 5 takes the 120 of row 4 from the map in
// memory; that map must be up to date, or the partner would be overwritten with an old value.
TEST(MapWrites, CellGroupRewritesThePartnerFromMemory) {
    MapRig rig;
    TRpmLoadMap map = InitialRpmLoadMap();
    map.setCell(4, 2, 120);
    map.setCell(5, 2, 90);
    WriteMapCell(rig.link, map, 5, 2);
    ASSERT_EQ(rig.frames.size(), 3u);
    expectFrame(rig.frames[0], 'F', 5, 2, 90);
    expectFrame(rig.frames[1], '>', 32, 0, 0);
    expectFrame(rig.frames[2], '_', 32, 120, 90); // even row high, odd row low
    EXPECT_EQ(rig.gaps(), (std::vector<std::int64_t>{10, 20}));
    // The gaps add up to 30 ms; the other 20 ms of the group lie outside them.
    EXPECT_EQ(rig.clock.sleptMs(), 50);
}

TEST(MapWrites, AxisPointAndBandGroups) {
    MapRig rig;
    TMapAxisPoints axis;
    axis.Points[7] = 0x1234;
    WriteAxisPoint(rig.link, axis, 7);
    TInjectionBandMap bands = InitialInjectionBandMap();
    bands.Bands[3] = 140;
    WriteBand(rig.link, bands, 3);
    ASSERT_EQ(rig.letters(), "]>_!47");
    expectFrame(rig.frames[0], ']', 7, 0x12, 0x34);
    expectFrame(rig.frames[1], '>', 7, 0, 0);
    expectFrame(rig.frames[2], '_', 7, 0x12, 0x34);
    expectFrame(rig.frames[3], '!', 3, 3, 140);
    expectFrame(rig.frames[4], '4', 3, 0, 0);
    expectFrame(rig.frames[5], '7', 3, 0, 140);
    // The third gap, 30 ms, separates the axis group from the band group. With it the axis group
    // takes 10 + 20 + 30 = 60 ms.
    EXPECT_EQ(rig.gaps(), (std::vector<std::int64_t>{10, 20, 30, 10, 30}));
    EXPECT_EQ(rig.clock.sleptMs(), 60 + 50);
}

// Sends the same three frames as WriteAxisPoint and also sleeps 60 ms in total, but split
// differently: 10 ms come before the first frame, which leaves 20 ms after the last.
TEST(MapWrites, RpmPointAfterIgnitionChangeHasItsOwnPauses) {
    MapRig rig;
    TMapAxisPoints axis;
    axis.Points[0] = 4608;
    WriteRpmAxisPointAfterIgnitionChange(rig.link, axis, 0);
    ASSERT_EQ(rig.letters(), "]>_");
    EXPECT_EQ(rig.frames[0].atMs, 10);
    EXPECT_EQ(rig.gaps(), (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(rig.clock.sleptMs(), 60);
}

// Reading a single point has no retry, unlike ReadMapSet: silence costs one frame, returns no
// value and keeps the header. An accepted reply updates both the word and its text: 1536 ticks
// read as 4500 rpm.
TEST(MapReads, SingleAxisReadMakesOneAttempt) {
    MapRig rig;
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    rig.answer = [](const Frame &) { return std::nullopt; };
    EXPECT_FALSE(ReadAxisPoint(rig.link, maps, 2, kFourCyl, ','));
    EXPECT_EQ(rig.count('}'), 1);
    EXPECT_EQ(maps.Headers.Rpm[2], "3000");

    rig.answer = [](const Frame &) { return std::optional<std::uint16_t>(1536); };
    EXPECT_EQ(ReadAxisPoint(rig.link, maps, 2, kFourCyl, ','), 1536u);
    EXPECT_EQ(maps.Headers.Rpm[2], "4500");
    EXPECT_EQ(maps.Axis.Points[2], 1536u);
}

class ReadMapSetTest : public ::testing::Test {
protected:
    MapRig rig;
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    Recorder rec;
    // How many times each read frame (letter, first index, second index) has been answered badly.
    std::map<std::tuple<char, int, int>, int> failuresLeft;

    // Replaces the rig's default answer of 0 with values that depend on the index, so a reply
    // stored in the wrong place is noticed.
    void SetUp() override {
        rig.answer = [this](const Frame &f) -> std::optional<std::uint16_t> {
            // The lookup adds a missing key with count 0, so a frame without a planned failure is
            // answered at once. The reference is needed for the countdown to last from one attempt
            // to the next.
            auto &left = failuresLeft[{f.letter, f.p1, f.p2}];
            if (left > 0) {
                --left;
                return std::nullopt;
            }
            if (f.letter == '}')
                return f.p1 < 6 ? 4608 - 256 * f.p1 : 230 * (f.p1 - 5); // 3000 rpm down; 1.0 ms steps
            if (f.letter == 'L')
                return 100 + f.p1 - f.p2; // row - column
            return 90 + f.p1;             // band
        };
    }
};

TEST_F(ReadMapSetTest, ReadsAxisCellsAndBandsInOrder) {
    ReadMapSet(rig.link, maps, kFourCyl, false, ',', rec.progress());
    EXPECT_EQ(rig.count('}'), 17);
    EXPECT_EQ(rig.count('L'), 84);
    EXPECT_EQ(rig.count('2'), 12);
    // Column by column, row by row within it; bands asked with their index twice.
    expectFrame(rig.frames[17], 'L', 0, 0, 0);
    expectFrame(rig.frames[18], 'L', 1, 0, 0);
    // 17 axis frames and the 12 rows of column 0 come first, so frame 29 opens column 1. The bands
    // start at 17 + 84 = 101.
    expectFrame(rig.frames[29], 'L', 0, 1, 0);
    expectFrame(rig.frames[101], '2', 0, 0, 0);
    expectFrame(rig.frames[112], '2', 11, 11, 0);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status Mapa 1", "start 17", "start 84", "status Mapa 1p",
                                                    "grid", "status Mapa 2", "chart"}));
    // Only axis points and cells advance the progress; the 12 band reads add no step.
    EXPECT_EQ(rec.steps, 17 + 84);

    EXPECT_EQ(maps.Axis.Points[0], 4608u);
    EXPECT_EQ(maps.Headers.Rpm[0], "1500"); // 4608 ticks, "4 Cyl."
    EXPECT_EQ(maps.Headers.Rpm[6], "+" + maps.Headers.Rpm[5]);
    EXPECT_EQ(maps.Headers.Time[0], "1,0");   // 230 ticks
    EXPECT_EQ(maps.Headers.Time[10], "11,0"); // 2530 ticks
    EXPECT_EQ(maps.Headers.Time[11], "+11,0");
    EXPECT_EQ(maps.AxisDialog.Rpm, maps.Headers.Rpm);
    EXPECT_EQ(maps.AxisDialog.Time, maps.Headers.Time);
    EXPECT_EQ(maps.Map.cell(7, 3), 104);
    EXPECT_EQ(maps.Bands.Bands[11], 101);
    EXPECT_EQ(maps.BandMax, 50);
}

// Each value gets at most two attempts. One planned failure costs one extra frame and the value
// still arrives; after two the old value stays and the read goes on with the next. Band 8 has five
// failures planned, yet only one extra frame is sent for it.
TEST_F(ReadMapSetTest, RetriesOnceAndSkipsAfterASecondFailure) {
    failuresLeft[{'}', 3, 0}] = 1; // recovered by the retry
    failuresLeft[{'}', 4, 0}] = 2; // given up: header keeps its text
    failuresLeft[{'L', 2, 5}] = 2; // cell (row 2, column 5) keeps its byte
    failuresLeft[{'2', 7, 7}] = 1;
    failuresLeft[{'2', 8, 8}] = 5;
    ReadMapSet(rig.link, maps, kFourCyl, true, ',', rec.progress());
    EXPECT_EQ(rig.count('}'), 17 + 1 + 1); // one more frame per failed first attempt
    EXPECT_EQ(rig.count('L'), 84 + 1);
    EXPECT_EQ(rig.count('2'), 12 + 1 + 1);
    EXPECT_EQ(rec.steps, 17 + 84); // a retry is no extra step
    EXPECT_EQ(maps.Axis.Points[3], 4608u - 768u);
    EXPECT_EQ(maps.Headers.Rpm[4], "5000");
    EXPECT_EQ(maps.Map.cell(2, 5), 115);
    EXPECT_EQ(maps.Bands.Bands[7], 97);
    EXPECT_EQ(maps.Bands.Bands[8], 115);
    EXPECT_EQ(maps.BandMax, 90);
}

// Point 16 is the last one read. When it fails, the headers of the other points are updated all
// the same, but the dialog's copy keeps its old texts as a whole, even for points read
// successfully.
TEST_F(ReadMapSetTest, AxisDialogFollowsOnlyWhenTheLastAxisReplyWasAccepted) {
    failuresLeft[{'}', 16, 0}] = 2;
    ReadMapSet(rig.link, maps, kFourCyl, false, ',', rec.progress());
    EXPECT_EQ(maps.Headers.Rpm[0], "1500");
    EXPECT_EQ(maps.AxisDialog.Rpm[0], "1000");
    EXPECT_EQ(maps.Headers.Time[10], "20,0");
}

// Silence does not end the read early: all 113 values are asked for twice, and nothing in the set
// is replaced by a default.
TEST_F(ReadMapSetTest, SilentControllerChangesNothing) {
    rig.answer = [](const Frame &) { return std::nullopt; };
    const TMapSet before = maps;
    ReadMapSet(rig.link, maps, kFourCyl, false, ',', rec.progress());
    EXPECT_EQ(rig.frames.size(), 2u * (17 + 84 + 12));
    EXPECT_EQ(maps.Headers.Rpm, before.Headers.Rpm);
    EXPECT_EQ(maps.Headers.Time, before.Headers.Time);
    EXPECT_EQ(maps.Axis.Points, before.Axis.Points);
    EXPECT_EQ(maps.Map.Cells, before.Map.Cells);
    EXPECT_EQ(maps.Bands.Bands, before.Bands.Bands);
}

// The axis is written twice, before the bands and again after the cells. Only the second pass
// reports a start and steps, which is why 17 and not 34 enters the step count, while the slept
// time includes 34 axis groups.
TEST(MapSetWrites, WriteMapSetOrderAndProgress) {
    MapRig rig;
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    Recorder rec;
    WriteMapSet(rig.link, maps, rec.progress());
    std::string expected;
    for (int k = 0; k < 17; ++k)
        expected += "]>_";
    for (int i = 0; i < 12; ++i)
        expected += "!47";
    for (int n = 0; n < 84; ++n)
        expected += "F>_";
    for (int k = 0; k < 17; ++k)
        expected += "]>_";
    EXPECT_EQ(rig.letters(), expected);
    // 51 axis frames and 36 band frames come before the first cell. Cells then run from the last
    // row up within a column and from the last column to the first, ending at row 0, column 0.
    expectFrame(rig.frames[51 + 36], 'F', 11, 6, 116); // the last column and row first
    expectFrame(rig.frames[51 + 36 + 3], 'F', 10, 6, 115);
    expectFrame(rig.frames[51 + 36 + 3 * 83], 'F', 0, 0, 115);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"start 11", "chart", "start 84", "start 17", "grid"}));
    EXPECT_EQ(rec.steps, 12 + 84 + 17);
    EXPECT_EQ(rig.clock.sleptMs(), 34 * 60 + 12 * 50 + 84 * 50);
}

// Cells, axis and headers are reset in memory as well as in the controller. The bands are sent as
// 115 while the set keeps its own values, so band 4 remains 77 in memory although the controller
// was sent 115.
TEST(MapSetWrites, ResetMapSetWritesFactoryMapsButKeepsBandsInMemory) {
    MapRig rig;
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    maps.Bands.Bands[4] = 77;
    maps.Headers.Rpm[0] = "1500";
    Recorder rec;
    ResetMapSet(rig.link, maps, kFourCyl, kComma, rec.progress());

    // A reset differs from a new set, whose last row is 116 from the second column on: here every
    // cell becomes 115.
    for (auto b : maps.Map.Cells)
        EXPECT_EQ(b, 115);
    EXPECT_EQ(maps.Headers.Time, (std::array<std::string, 12>{"1,5", "2", "3", "4,5", "6", "8", "10", "12",
                                                              "14", "16", "18", "+18"}));
    EXPECT_EQ(maps.Headers.Rpm[0], "1000");
    EXPECT_EQ(maps.AxisDialog.Time, maps.Headers.Time);
    EXPECT_EQ(maps.Axis.Points[0], 6912u);  // 1000 rpm, "4 Cyl."
    // 4.5 * 230.4 = 1036.8 and 18 * 230.4 = 4147.2, both cut to whole ticks.
    EXPECT_EQ(maps.Axis.Points[9], 1036u);  // 4.5 ms
    EXPECT_EQ(maps.Axis.Points[16], 4147u); // 18 ms
    EXPECT_EQ(maps.Bands.Bands[4], 77);

    std::string expected;
    for (int n = 0; n < 84; ++n)
        expected += "F>_";
    for (int k = 0; k < 17; ++k)
        expected += "]>_";
    for (int i = 0; i < 12; ++i)
        expected += "!47";
    EXPECT_EQ(rig.letters(), expected);
    expectFrame(rig.frames[0], 'F', 11, 6, 115);
    expectFrame(rig.frames[2], '_', 59, 115, 115);
    // 84 cell groups make 252 frames and 17 axis groups 51; four more band groups lead to the '!'
    // frame of band 4.
    expectFrame(rig.frames[252 + 51 + 4 * 3], '!', 4, 4, 115);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"start 84", "grid", "start 16", "start 11", "chart", "grid"}));
}

// Without the flag the maximum is the last time breakpoint plus 2, so 18.7 gives 20.7; with it the
// same header gives 20.0. A header that is not a number yields no value, even with the flag set,
// so a caller has to test the result before using it.
TEST(MapSetWrites, InjectionBarMaximum) {
    TMapSet maps = InitialMapSet(kFourCyl, kComma);
    maps.Headers.Time[10] = "18,7";
    EXPECT_FLOAT_EQ(*InjectionBarMaximum(maps, kComma, false), 20.7f);
    EXPECT_FLOAT_EQ(*InjectionBarMaximum(maps, kComma, true), 20.0f);
    maps.Headers.Time[10] = "abc";
    EXPECT_FALSE(InjectionBarMaximum(maps, kComma, true));
}
