/*
 * Checks how a window gets its size and how its contents follow. A stored code picks the start
 * size, the screen area bounds it from above, the 800 x 600 minimum bounds it from below, and the
 * resulting size over a reference size gives the factors that scale the design geometry. Scaled
 * values come from the design numbers each time, so rounding losses do not add up.
 */
#include "locale/screen_layout.h"

#include <gtest/gtest.h>

namespace orventa::locale {
namespace {

TEST(StartWindowSize, StoredCodeAgainstTheEnabledItems) {
    struct Case {
        int code;
        bool e1024, e1280;
        int expectedWidth; // 0 for none
    };
    // A disabled size falls back to the next smaller enabled one: code 2 without 1280 gives 1024,
    // and without both gives 800. Codes above 2 give a null pointer, not 800, so the caller must
    // handle that.
    const Case cases[] = {
        {0, true, true, 800},   {1, true, true, 1024},  {1, false, false, 800}, {2, true, true, 1280},
        {2, true, false, 1024}, {2, false, false, 800}, {3, true, true, 0},     {255, true, true, 0},
    };
    for (const Case &c : cases) {
        const TWindowSize *s = StartWindowSize(c.code, c.e1024, c.e1280);
        EXPECT_EQ(s ? s->width : 0, c.expectedWidth) << c.code << c.e1024 << c.e1280;
    }
    // A 1024-pixel screen: 1280 disabled, 1024 enabled.
    const TWindowSize &w1280 = WindowSizes()[2];
    EXPECT_FALSE(WindowSizeEnabled(w1280, 1024));
    EXPECT_TRUE(WindowSizeEnabled(WindowSizes()[1], 1024));
    EXPECT_EQ(StartWindowSize(2, true, WindowSizeEnabled(w1280, 1024))->height, 768);
}

TEST(FitIntoArea, ASideLongerThanTheAreaTakesTheArea) {
    struct Case {
        int w, h, areaW, areaH, fitW, fitH;
        bool changed;
    };
    const Case cases[] = {
        {1024, 768, 1280, 994, 1024, 768, false}, // fits: the design size stays
        {1280, 1024, 1280, 994, 1280, 994, true}, // the task bar takes 30 pixels
        {800, 600, 640, 482, 640, 482, true},     // 1280 x 1024 at a scale factor of 2, framed
        {1600, 1200, 0, 0, 1600, 1200, false},    // no screen known: unchanged
    };
    for (const Case &k : cases) {
        const TClampedSize c = FitIntoArea(k.w, k.h, k.areaW, k.areaH);
        EXPECT_EQ(c.width, k.fitW) << k.w << "x" << k.h;
        EXPECT_EQ(c.height, k.fitH) << k.w << "x" << k.h;
        EXPECT_EQ(c.changed, k.changed) << k.w << "x" << k.h;
    }
    // The minimum itself yields to a small screen: in a 640 x 482 area it drops to 482 high, or
    // the window could never fit.
    EXPECT_EQ(MinimumWithin(1920, 1050).width, 800);
    EXPECT_EQ(MinimumWithin(640, 482).height, 482);
}

TEST(ClampToMinimum, SnapsBackTo800x600) {
    EXPECT_EQ(ClampToMinimum(640, 480).width, 800);
    EXPECT_EQ(ClampToMinimum(640, 480).height, 600);
    EXPECT_TRUE(ClampToMinimum(900, 599).changed);
    EXPECT_FALSE(ClampToMinimum(800, 600).changed);
}

TEST(Scaling, TruncatesFromTheDesignNumbersWithoutAccumulating) {
    const TScale r1 = ScaleOf(997, 553, kReferenceR1);
    EXPECT_EQ(r1.fx, 1.0f);
    const TScale small = ScaleOf(780, 420, kReferenceR1);
    EXPECT_EQ(Scaled(230, small.fx), 179); // 230 * 0.78234 = 179.9
    EXPECT_EQ(Scaled(14, small.fx), 10);   // 10.95 truncated
    // Growing back from any intermediate size gives the design numbers again.
    const TDesignGeometry design{{680, 448, 120, 40}, 18};
    // The parentheses around TRect keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(ScaleGeometry(design, ScaleOf(997, 553, kReferenceR1)).rect, (TRect{680, 448, 120, 40}));
    EXPECT_EQ(ScaleGeometry(design, ScaleOf(2 * 997, 2 * 553, kReferenceR1)).rect,
              (TRect{1360, 896, 240, 80}));
}

TEST(ReportButtons, AtTheReferenceSizeTheyStandAt16And96And176) {
    const auto r = ReportButtonsLayout(997, ScaleOf(997, 553, kReferenceR1), 600);
    ASSERT_EQ(r.buttons.size(), 3u);
    EXPECT_EQ(r.buttons[0].top, 16);
    EXPECT_EQ(r.buttons[1].top, 96);
    EXPECT_EQ(r.buttons[2].top, 176);
    EXPECT_EQ(r.buttons[0].width, 230);
    // A third of the free width stays left of the buttons: 997 - 600 - 230 = 167, and 167 / 3 is
    // 55 in integers, so left is 655.
    EXPECT_EQ(r.buttons[0].left, 600 + (997 - 600 - 230) / 3);
    EXPECT_EQ(r.fontPoints, 14);
}

} // namespace
} // namespace orventa::locale
