/*
 * Checks the scrolling traces from sample storage to finished drawing. A value is clamped to its
 * channel's range, stored as its distance above the minimum, and laid out as points, markers,
 * labels and grid for an area of given size. The trace set feeds the three selected channels from
 * live words, keeps a separate history per channel, and can freeze its pictures while recording
 * goes on. The last test follows a received frame through checking and decoding to both dashboard
 * and traces.
 */
#include "live/conversions.h"
#include "live/frame_display.h"
#include "live/trace_channels.h"
#include "live/trace_history.h"
#include "live/trace_layout.h"
#include "live/trace_set.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::live;

namespace {

TEST(TraceHistory, NewestFirstAndTheOldestDropsOut) {
    TTraceHistory h;
    // Pushes 1 to 773 into 768 places, so 1 to 5 fall out and the oldest left, at index 767, is 6.
    for (int i = 1; i <= kTraceSamples + 5; ++i)
        h.Push(static_cast<float>(i));
    EXPECT_EQ(h.Sample(0), 773.0f);
    EXPECT_EQ(h.Sample(1), 772.0f);
    EXPECT_EQ(h.Sample(767), 6.0f);
    // The bulk copy must use the same newest-first order as Sample, not the internal storage
    // order.
    const auto all = h.Samples();
    for (int i = 0; i < kTraceSamples; ++i)
        ASSERT_EQ(all[static_cast<std::size_t>(i)], h.Sample(i)) << i;
}

TEST(TraceHistory, ExtremesPreferTheLowestIndexAfterTheNewest) {
    // An older sample that equals the newest takes over from index 0, but later equal ones do not
    // replace it. That puts the marker on the first match after the newest.
    TTraceHistory h;
    auto e = h.Extremes(); // all equal (all 0): both at index 1
    EXPECT_EQ(e.LargestIndex, 1);
    EXPECT_EQ(e.SmallestIndex, 1);

    h.Push(5.0f); // strictly the largest: stays at index 0
    e = h.Extremes();
    EXPECT_EQ(e.LargestIndex, 0);
    EXPECT_EQ(e.Largest, 5.0f);
    EXPECT_EQ(e.SmallestIndex, 1);

    h.Push(5.0f); // equal to the newest: the older one at index 1 wins
    h.Push(-1.0f);
    h.Push(-1.0f);
    e = h.Extremes();
    // The order is now -1, -1, 5, 5, then zeros, so both fives lie behind the two newest samples.
    EXPECT_EQ(e.LargestIndex, 2);
    EXPECT_EQ(e.SmallestIndex, 1);
    EXPECT_EQ(e.Smallest, -1.0f);
}

struct Trace : ::testing::Test {
    TTraceHistory history;
    TracePicture picture;
    // Each call pushes one sample and lays out the whole picture again, so earlier draws in a test
    // remain visible as older points.
    void draw(float value, float min, float max, int w = kTraceAreaWidth, int h = kTraceAreaHeight) {
        DrawTrace(history, value, min, max, TraceColour::Green, w, h, ',', picture);
    }
};

TEST_F(Trace, GridFrameAndReferenceAtDesignSize) {
    draw(2.0f, 0.0f, 4.0f);
    // Vertical lines come first: every 20 pixels from 0 to 760 makes 39. The horizontal ones
    // follow at index 39, so the order of the list matters to the checks below.
    ASSERT_EQ(picture.Grid.size(), 39u + 5u);
    for (int i = 0; i < 39; ++i) {
        const auto &l = picture.Grid[static_cast<std::size_t>(i)];
        EXPECT_EQ(l.from, (TracePoint{20 * i, 0}));
        EXPECT_EQ(l.to, (TracePoint{20 * i, 143}));
        EXPECT_TRUE(l.dotted);
        EXPECT_EQ(l.colour, TraceColour::Gray);
    }
    // The spacing is a quarter of the height in whole pixels, 143 / 4 = 35, which leaves room for
    // a fifth line at 140.
    const int ys[] = {0, 35, 70, 105, 140};
    for (int j = 0; j < 5; ++j) {
        const auto &l = picture.Grid[static_cast<std::size_t>(39 + j)];
        EXPECT_EQ(l.from, (TracePoint{0, ys[j]}));
        EXPECT_EQ(l.to, (TracePoint{768, ys[j]}));
    }
    // A third of the 768 samples: the line marks sample 256, whose value the label shows.
    EXPECT_EQ(picture.ReferenceLine.from, (TracePoint{256, 0}));
    EXPECT_EQ(picture.ReferenceLine.to, (TracePoint{256, 143}));
    EXPECT_EQ(picture.ReferenceLine.colour, TraceColour::Blue);
    EXPECT_EQ(picture.ReferenceLabel.at, (TracePoint{240, 71}));
    EXPECT_EQ(picture.ReferenceLabel.fontSize, 10);
    // Sample 256 has not been reached yet and is still 0, which reads as the range minimum.
    EXPECT_EQ(picture.ReferenceLabel.text, "0,00");
    // The outline stays inside the area at width - 1 and height - 1, and repeats its first corner
    // to close the shape.
    const std::array<TracePoint, 5> frame{TracePoint{0, 0}, TracePoint{767, 0}, TracePoint{767, 142},
                                          TracePoint{0, 142}, TracePoint{0, 0}};
    EXPECT_EQ(picture.Frame, frame);
    EXPECT_EQ(picture.Colour, TraceColour::Green);
}

TEST_F(Trace, PointsMarkersAndLabels) {
    // Range 0..4 on 143 pixels: k = 35.75 pixels per unit.
    draw(1.0f, 0.0f, 4.0f);
    draw(3.0f, 0.0f, 4.0f);
    draw(2.0f, 0.0f, 4.0f);
    // Newest first: 2, 3, 1, then zeros.
    EXPECT_EQ(picture.Points[0], (TracePoint{0, 70}));  // 143 - 71.5 - 1
    EXPECT_EQ(picture.Points[1], (TracePoint{1, 34}));  // 143 - 107.25 - 1
    EXPECT_EQ(picture.Points[2], (TracePoint{2, 106})); // 143 - 35.75 - 1
    // Samples that were never drawn are 0 and sit on the bottom row, 143 - 0 - 1.
    EXPECT_EQ(picture.Points[3], (TracePoint{3, 142}));
    EXPECT_EQ(picture.Points[767], (TracePoint{767, 142}));

    // Largest 3 at index 1, Ymax = 35.75; smallest 0 at index 3 (lowest index after the newest).
    EXPECT_EQ(picture.LargestMarker[0].from, (TracePoint{-1, 35}));
    EXPECT_EQ(picture.LargestMarker[0].to, (TracePoint{3, 35}));
    EXPECT_EQ(picture.LargestMarker[1].from, (TracePoint{1, 33}));
    EXPECT_EQ(picture.LargestMarker[1].to, (TracePoint{1, 37}));
    EXPECT_EQ(picture.LargestMarker[0].width, 4);
    EXPECT_EQ(picture.LargestMarker[0].colour, TraceColour::Red);
    EXPECT_EQ(picture.SmallestMarker[0].from, (TracePoint{1, 143}));
    EXPECT_EQ(picture.SmallestMarker[1].from, (TracePoint{3, 141}));
    EXPECT_EQ(picture.SmallestMarker[1].to, (TracePoint{3, 145}));
    EXPECT_EQ(picture.SmallestMarker[0].colour, TraceColour::Green);

    EXPECT_EQ(picture.LargestLabel.text, "3,00");
    EXPECT_EQ(picture.LargestLabel.at, (TracePoint{1, 35}));
    EXPECT_EQ(picture.SmallestLabel.text, "0,00");
    // Sits 14 pixels above the marker's y of 143, so that the text stays inside the area.
    EXPECT_EQ(picture.SmallestLabel.at, (TracePoint{3, 129}));
    EXPECT_EQ(picture.LargestLabel.fontSize, 8);

    // Newest: min(143 - 71.5, 123) = 71.5.
    EXPECT_EQ(picture.NewestLabel.text, "2,00");
    EXPECT_EQ(picture.NewestLabel.at, (TracePoint{2, 71}));
    EXPECT_EQ(picture.NewestLabel.fontSize, 12);
    draw(0.0f, 0.0f, 4.0f); // at the bottom the label is kept 20 pixels above the edge
    EXPECT_EQ(picture.NewestLabel.at, (TracePoint{2, 123}));
}

TEST_F(Trace, ValuesOutsideTheRangeAreStoredAndLabelledAtItsEdges) {
    draw(9.0f, -10.1f, 90.0f);
    // The history holds the distance from the minimum: 9 + 10.1 = 19.1. Labels add the minimum
    // back.
    EXPECT_FLOAT_EQ(history.Sample(0), 19.1f);
    draw(120.0f, -10.1f, 90.0f);
    // 120 is clamped to 90 before storing, so the sample is 90 + 10.1 = 100.1 and the true reading
    // is not kept.
    EXPECT_FLOAT_EQ(history.Sample(0), 100.1f);
    EXPECT_EQ(picture.NewestLabel.text, "90,00");
    EXPECT_EQ(picture.LargestLabel.text, "90,00");
    // A value at the very top gives 143 - 143 - 1 = -1, one pixel above the area.
    EXPECT_EQ(picture.Points[0].y, -1);
    draw(-40.0f, -10.1f, 90.0f);
    EXPECT_EQ(history.Sample(0), 0.0f);
    EXPECT_EQ(picture.NewestLabel.text, "-10,10");
    EXPECT_EQ(picture.Points[0].y, 142);
}

TEST_F(Trace, ReferenceLabelShowsSample256) {
    // The first value drawn is 2.56, and the 256 draws after it push it to index 256.
    for (int i = 0; i <= 256; ++i)
        draw(static_cast<float>(256 - i) / 100.0f, 0.0f, 4.0f);
    EXPECT_EQ(picture.ReferenceLabel.text, "2,56");
}

TEST_F(Trace, WideAreaDrawsNothingRightOf767ButGridAndFrame) {
    // Samples take one pixel each whatever the width, so a wider area stays empty on the right.
    draw(1.0f, 0.0f, 4.0f, 1000, 200);
    EXPECT_EQ(picture.Points[767].x, 767);
    int maxVerticalX = 0;
    for (const auto &l : picture.Grid)
        if (l.from.x == l.to.x)
            maxVerticalX = std::max(maxVerticalX, l.from.x);
        else
            EXPECT_EQ(l.to.x, 1000);
    EXPECT_EQ(maxVerticalX, 760);
    EXPECT_EQ(picture.Frame[2], (TracePoint{999, 199}));
}

TEST_F(Trace, TinyAndEmptyAreasDoNotHang) {
    // A quarter of 3 pixels is 0, so stepping by it would not advance; a single horizontal line is
    // expected instead.
    draw(1.0f, 0.0f, 4.0f, 768, 3);
    EXPECT_EQ(picture.Grid.size(), 39u + 1u);
    // With no height there is not even a line at 0, while the vertical ones do not depend on the
    // area.
    draw(1.0f, 0.0f, 4.0f, 0, 0);
    EXPECT_EQ(picture.Grid.size(), 39u);
    // Minimum equals maximum, so the scale has no range to divide by; the point goes to the bottom
    // row.
    draw(1.0f, 1.0f, 1.0f); // empty range
    EXPECT_EQ(picture.Points[0].y, 142);
}

struct Channels : ::testing::Test {
    TLiveData data;
    LiveSettings settings;
    TTraceSet traces;
};

TEST_F(Channels, ListTextsAndHistories) {
    EXPECT_EQ(ChannelItemText(TraceKind::Petrol, 0), "Wtrysk Benz1");
    EXPECT_EQ(ChannelItemText(TraceKind::Gas, 7), "Wtrysk Gaz8");
    EXPECT_EQ(ChannelItemText(TraceKind::Other, 4), "Temperatura Reduktora");
    EXPECT_EQ(ChannelItemText(TraceKind::Other, 7), "");
    // Petrol channels take histories 0 to 7, gas 8 to 15 and the others 16 to 22.
    EXPECT_EQ(HistoryIndex(TraceKind::Gas, 0), 8);
    EXPECT_EQ(HistoryIndex(TraceKind::Other, 6), 22);
    // An item outside its list gives -1, which must be caught before it is used as an index.
    EXPECT_EQ(HistoryIndex(TraceKind::Petrol, 8), -1);
    EXPECT_EQ(traces.Select(TraceKind::Other, 5), "Obroty/min.");
    // An unknown item returns an empty text and leaves the previous selection in force.
    EXPECT_EQ(traces.Select(TraceKind::Other, 9), "");
    EXPECT_EQ(traces.Selected[2], 5);
}

TEST_F(Channels, InjectionRangesAndGasOnPetrol) {
    settings.MaxInjTicks = 7000;
    // Items count from 0 but cylinders from 1, so item 6 is cylinder 7.
    data.Words[kWordPetrolInj7] = 2304; // cylinder 7
    data.Words[kWordGasInj7] = 2304;
    auto r = ReadTraceChannel(TraceKind::Petrol, 6, data, settings);
    EXPECT_EQ(r.Value, 10.0f);
    // The top of the scale is the longest injection time from the settings plus 1 ms of headroom.
    EXPECT_FLOAT_EQ(r.Maximum, TicksToMs(7000, false) + 1.0f);
    EXPECT_EQ(r.Colour, TraceColour::Red);
    r = ReadTraceChannel(TraceKind::Gas, 6, data, settings);
    // On petrol the gas channel reports 0 although its word holds 2304 ticks; switching the fuel
    // state brings the 10 ms back.
    EXPECT_EQ(r.Value, 0.0f);
    EXPECT_EQ(r.Colour, TraceColour::Blue);
    data.Words[kWordFuelState] = 1;
    EXPECT_EQ(ReadTraceChannel(TraceKind::Gas, 6, data, settings).Value, 10.0f);
}

TEST_F(Channels, LambdaRangeFollowsTheProbeType) {
    data.Words[kWordLambda1] = 819; // 1.0 V
    // Type 0 reports 0 whatever the word holds. For type 3 the 1 V reading lies under the 1.5
    // minimum and is still returned as it is; clamping happens when the trace is drawn.
    struct Case {
        int type;
        float value, min, max;
    } cases[] = {{0, 0.0f, -0.1f, 1.1f},
                 {1, 1.0f, -0.1f, 1.1f},
                 {2, 1.0f, 0.8f, 1.6f},
                 {3, 1.0f, 1.5f, 4.0f},
                 {4, 1.0f, -0.1f, 5.0f}};
    for (const auto &c : cases) {
        settings.Lambda1Type = c.type;
        const auto r = ReadTraceChannel(TraceKind::Other, 1, data, settings);
        EXPECT_TRUE(r.Draws);
        EXPECT_EQ(r.Value, c.value) << c.type;
        EXPECT_EQ(r.Minimum, c.min) << c.type;
        EXPECT_EQ(r.Maximum, c.max) << c.type;
        EXPECT_EQ(r.Colour, TraceColour::Purple);
    }
    settings.Lambda1Type = 5;
    // Draws is false for a type with no range, which tells the feed to skip the channel.
    EXPECT_FALSE(ReadTraceChannel(TraceKind::Other, 1, data, settings).Draws);
}

TEST_F(Channels, LambdaBelowTheProbeRangeSitsOnTheBottom) {
    data.Words[kWordLambda1] = 819;
    settings.Lambda1Type = 3;
    traces.Select(TraceKind::Other, 1);
    traces.FeedTraces(data, settings, ',');
    EXPECT_EQ(traces.Pictures[2].Points[0].y, kTraceAreaHeight - 1);
    EXPECT_EQ(traces.Pictures[2].NewestLabel.text, "1,50");
}

TEST_F(Channels, CorrectionOnPetrolIsAFlatLineInTheMiddle) {
    data.Words[kWordPetrolInj1] = 1000;
    // The ticks would give +50 percent on gas. On petrol the correction is 0, the centre of a
    // scale running equally far either way.
    data.Words[kWordGasInj1] = 1500;
    traces.Select(TraceKind::Other, 6);
    for (int i = 0; i < 3; ++i)
        traces.FeedTraces(data, settings, ',');
    // Just the three samples fed are compared, because the untouched ones are stored as 0, the
    // minimum, and lie on the bottom row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(traces.Pictures[2].Points[static_cast<std::size_t>(i)].y, 70); // 143 - 71.5 - 1
    EXPECT_EQ(traces.Pictures[2].NewestLabel.text, "0,00");
}

TEST_F(Channels, ProbeTypeAboveFourLeavesHistoryAndPictureAlone) {
    settings.Lambda2Type = 7;
    traces.Select(TraceKind::Other, 2);
    const auto drawn = traces.FeedTraces(data, settings, ',');
    // A skipped channel must not hold back the other two traces.
    EXPECT_TRUE(drawn[0]);
    EXPECT_TRUE(drawn[1]);
    EXPECT_FALSE(drawn[2]);
    EXPECT_TRUE(traces.Pictures[2].Grid.empty());
}

TEST_F(Channels, SwitchingBackShowsTheOlderSamples) {
    data.Words[kWordRpmPeriod] = 4608;
    settings.IgnitionType = 1;
    traces.Select(TraceKind::Other, 5); // rpm
    traces.FeedTraces(data, settings, ',');
    traces.Select(TraceKind::Other, 0); // pressure
    // Feeds the selected channel alone, so this frame adds no rpm sample and leaves no gap in that
    // history.
    traces.FeedTraces(data, settings, ',');
    traces.Select(TraceKind::Other, 5);
    data.Words[kWordRpmPeriod] = 9216;
    traces.FeedTraces(data, settings, ',');
    const auto &rpm = traces.Histories[static_cast<std::size_t>(HistoryIndex(TraceKind::Other, 5))];
    EXPECT_EQ(rpm.Sample(0), 1500.0f);
    EXPECT_EQ(rpm.Sample(1), 3000.0f);
    // Still the initial 0, which proves that the pressure frame recorded nothing here.
    EXPECT_EQ(rpm.Sample(2), 0.0f);
}

// While paused the pictures stand still and read back the values they show, the histories keep
// every frame, and resuming shows the histories as they are then.
TEST_F(Channels, PauseFreezesThePicturesButKeepsRecording) {
    data.Words[kWordRpmPeriod] = 4608; // 3000 rpm
    settings.IgnitionType = 1;
    traces.Select(TraceKind::Other, 5);
    // An empty result means there is no frozen picture, and the caller has to use the live
    // history.
    EXPECT_FALSE(traces.FrozenValue(TraceKind::Other, 0)); // not paused
    traces.FeedTraces(data, settings, ',');
    traces.Pause();
    ASSERT_TRUE(traces.FrozenValue(TraceKind::Other, 0));
    EXPECT_EQ(*traces.FrozenValue(TraceKind::Other, 0), 3000.0f);
    EXPECT_EQ(*traces.FrozenValue(TraceKind::Other, 1), 0.0f);
    // Valid positions run from 0 to 767, so the first one past either end gives no value.
    EXPECT_FALSE(traces.FrozenValue(TraceKind::Other, kTraceSamples));
    EXPECT_FALSE(traces.FrozenValue(TraceKind::Other, -1));

    // Taken as a copy, since the comparison further down would otherwise check the picture against
    // itself.
    const auto shown = traces.Pictures[2].Points[0];
    data.Words[kWordRpmPeriod] = 9216; // 1500 rpm
    for (int i = 0; i < 2; ++i) {
        const auto drawn = traces.FeedTraces(data, settings, ',');
        // Nothing is redrawn during a pause, so no trace reports a new picture even though samples
        // are recorded.
        EXPECT_EQ(drawn, (std::array<bool, kTraceCount>{}));
    }
    EXPECT_EQ(traces.Pictures[2].Points[0], shown);
    EXPECT_EQ(*traces.FrozenValue(TraceKind::Other, 0), 3000.0f); // what the picture shows
    const auto &rpm = traces.Histories[static_cast<std::size_t>(HistoryIndex(TraceKind::Other, 5))];
    EXPECT_EQ(rpm.Sample(0), 1500.0f);
    // Two frames arrived during the pause, which moved the 3000 from index 0 to 2.
    EXPECT_EQ(rpm.Sample(2), 3000.0f);

    traces.Areas[2] = {768, 100}; // the area was resized meanwhile
    // Lays the pictures out again from the current histories and area sizes without waiting for
    // another frame.
    const auto laidOut = traces.Resume();
    EXPECT_EQ(laidOut, (std::array<bool, kTraceCount>{true, true, true}));
    EXPECT_FALSE(traces.Paused());
    EXPECT_FALSE(traces.FrozenValue(TraceKind::Other, 0));
    EXPECT_EQ(traces.Pictures[2].Height, 100);
    EXPECT_EQ(traces.Pictures[2].NewestLabel.text, "1500,00");
    EXPECT_EQ(traces.Pictures[2].Points[2].y, 61); // truncate(100 - 3000 x 100 / 8000 - 1)
}

TEST_F(Channels, PauseBeforeAnyFrameHasNothingToReadBack) {
    traces.Pause();
    EXPECT_FALSE(traces.FrozenValue(TraceKind::Petrol, 0));
    // With no picture laid out before the pause there is nothing to restore, so no trace is
    // reported.
    EXPECT_EQ(traces.Resume(), (std::array<bool, kTraceCount>{}));
}

TEST(FrameDisplay, OnlyAnAcceptedReplyReachesTheScreens) {
    link::TReceiveBuffer buffer{};
    buffer[0] = 'V';
    buffer[66] = ';';
    buffer[63] = 0x09; // live word 0 = 0x0900 = 2304
    buffer[64] = 0x00;
    // The checksum is already correct here, 0x09 + 0x00, so the first rejection comes from the
    // false argument alone.
    buffer[65] = 0x09;
    TLiveData data;
    LiveSettings settings;
    text::TMessageTable messages;
    DashboardView view;
    TTraceSet traces;
    EXPECT_EQ(DecodeFrameForDisplay(buffer, false, data, settings, messages, ',', view, traces),
              link::LiveReplyResult::Rejected);
    // Off by one with the argument now true, which reaches the checksum test instead of the
    // earlier rejection.
    buffer[65] = 0x08;
    EXPECT_EQ(DecodeFrameForDisplay(buffer, true, data, settings, messages, ',', view, traces),
              link::LiveReplyResult::ChecksumFailure);
    // After both refusals the words, the view and the pictures must still be in their initial
    // state.
    EXPECT_EQ(data.Words[0], 0u);
    EXPECT_TRUE(view.EditInjBenz.empty());
    EXPECT_TRUE(traces.Pictures[0].Grid.empty());
    buffer[65] = 0x09;
    EXPECT_EQ(DecodeFrameForDisplay(buffer, true, data, settings, messages, ',', view, traces),
              link::LiveReplyResult::Accepted);
    EXPECT_EQ(data.Words[0], 2304u);
    EXPECT_EQ(view.EditInjBenz, "10,00ms");
    EXPECT_EQ(traces.Histories[0].Sample(0), 1.0f); // clamped to the 0 + 1 ms range of an unread image
    EXPECT_FALSE(traces.Pictures[2].Grid.empty());
}

} // namespace
