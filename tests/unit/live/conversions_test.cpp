/*
 * Checks the arithmetic that turns tick counts and raw pressure words into rpm, milliseconds and
 * bar, and back again. Literal inputs meet exact expected values where truncation decides the
 * result, and tolerances where float rounding may show. The rpm tests work in both directions from
 * one case layout, and the time tests cover a slow and a fast time base.
 */
#include "live/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace orventa::live;

namespace {

// Serves both rpm tables: TicksToRpm reads ticks and expects rpm, while RpmToTicks reads rpm and
// expects ticks.
struct RpmCase {
    std::uint32_t ticks;
    int type;
    int rpm;
};

// Type 1 at 4608 ticks is a 0.02 s period, so 60 / 0.02 = 3000. From 65500 ticks upwards the
// result is 0, while 65499 still gives about 211, reported as 200. Types outside 0 to 6 also give
// 0.
TEST(TicksToRpm, WorkedExamples) {
    const RpmCase cases[] = {
        {4608, 0, 6000}, {4608, 1, 3000}, {4608, 2, 1500}, {4608, 3, 1200}, {4608, 4, 1000}, {4608, 5, 750},
        {4608, 6, 2000}, {65500, 1, 0},   {65535, 0, 0},   {65499, 1, 200}, {4608, 7, 0},    {4608, -1, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TicksToRpm(c.ticks, c.type), c.rpm) << "ticks " << c.ticks << " type " << c.type;
}

TEST(TicksToRpm, ZeroPeriodUsesTheReplacementPeriodInsteadOfDividingByZero) {
    // 60 / 0.0000001 s held as a float is 6e8, already a multiple of 50.
    EXPECT_EQ(TicksToRpm(0, 1), 600000000);
    // Type 0 doubles the type 1 result, and 1200000000 still fits a signed 32-bit int.
    EXPECT_EQ(TicksToRpm(0, 0), 1200000000);
    EXPECT_EQ(TicksToRpm(0, 2) % 50, 0);
}

TEST(TicksToRpm, AlwaysAMultipleOfFifty) {
    // The last value tried is 64808, below the 65500 cutoff, so the check is not met merely by the
    // forced zero.
    for (std::uint32_t t = 1000; t < 65500; t += 997)
        for (int type = 0; type <= 6; ++type)
            EXPECT_EQ(TicksToRpm(t, type) % 50, 0) << t << " " << type;
}

// The speed is cut down to a multiple of 50 first: 3049 counts as 3000 and gives the same ticks,
// and 40 becomes 0. Zero, negative speeds and unknown types give 0 ticks.
TEST(RpmToTicks, WorkedExamples) {
    const RpmCase cases[] = {
        {9216, 0, 3000}, {4608, 1, 3000}, {2304, 2, 3000}, {1843, 3, 3000}, {1536, 4, 3000},
        {1152, 5, 3000}, {3072, 6, 3000}, {9216, 0, 3049}, {1843, 3, 3049}, {0, 1, 40},
        {0, 1, 0},       {0, 1, -3000},   {0, 7, 3000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RpmToTicks(c.rpm, c.type), static_cast<std::int32_t>(c.ticks))
            << "rpm " << c.rpm << " type " << c.type;
}

// Type 3 needs 1843.2 ticks but gets 1843; the shorter period reads as about 3000.3 rpm, and the
// step of 50 brings it back to 3000.
TEST(RpmToTicks, RoundTripsThroughTicksToRpmOnTheWorkedSpeed) {
    for (int type = 0; type <= 6; ++type)
        EXPECT_EQ(TicksToRpm(static_cast<std::uint32_t>(RpmToTicks(3000, type)), type), 3000) << type;
}

TEST(TicksToMs, SlowAndFastTimeBase) {
    EXPECT_FLOAT_EQ(TicksToMs(2304, false), 10.0f);
    EXPECT_EQ(TicksToMs(2304, false), 10.0f);
    // The fast base runs eight times quicker, at 1843.2 ticks per ms instead of 230.4.
    EXPECT_EQ(TicksToMs(2304, true), 1.25f);
    EXPECT_EQ(TicksToMs(0, false), 0.0f);
    EXPECT_EQ(TicksToMsSigned(-2304, false), -10.0f);
    EXPECT_EQ(TicksToMsSigned(2304, true), 1.25f);
    // The usual default of the maximum gas injection time: 7000 ticks, about 30.4 ms.
    EXPECT_NEAR(TicksToMs(7000, false), 30.38f, 0.01f);
}

TEST(MsToTicks, TruncatesTowardZero) {
    EXPECT_EQ(MsToTicks(10.0f, false), 2304);
    EXPECT_EQ(MsToTicks(10.0f, true), 18432);
    EXPECT_EQ(MsToTicks(0.0f, false), 0);
    EXPECT_EQ(MsToTicks(1.0f / 230.4f * 0.999f, false), 0); // just under one tick
    EXPECT_EQ(MsToTicks(-10.0f, false), -2304);
    EXPECT_EQ(MsToTicks(2.001f, false), 461);                  // 461.03
    // A float result even slightly under 7000 would truncate to 6999, so this guards against
    // losing a tick on every load and save.
    EXPECT_EQ(MsToTicks(TicksToMs(7000, false), false), 7000); // round trip of a stored word
}

TEST(Pressure, RawToBarAndBack) {
    EXPECT_NEAR(RawToBar(0), 0.202f / 1.3438f, 1e-6f);
    EXPECT_NEAR(RawToBar(0), 0.1503f, 5e-5f);
    EXPECT_NEAR(RawToBar(936), 1.0001f, 5e-5f);
    // Truncation makes the pair inexact: 936 reads as just over 1 bar, yet 1 bar goes back to 935.
    EXPECT_EQ(BarToRaw(1.0f), 935);  // 935.90 truncated
    EXPECT_EQ(BarToRaw(0.0f), -165); // -165.57 truncated toward zero, not floored
    EXPECT_GT(RawToBar(4095), 3.8f);
}

} // namespace
