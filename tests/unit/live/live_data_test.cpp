/*
 * Checks which word of a live frame each accessor reads and how the readings derived from it are
 * computed. Filling the words with distinct numbers exposes a wrong index, and known raw values
 * then confirm scaling, sign handling and the time base taken from the settings. The last tests
 * cover the fuel state, which gates the gas correction, and the two error words.
 */
#include "live/live_data.h"

#include <gtest/gtest.h>

using namespace orventa::live;

namespace {

TEST(LiveData, CylinderWordsFollowTheFrameLayout) {
    TLiveData d;
    // Every word holds 1000 plus its index, so a failing comparison names the word that was read
    // by mistake.
    for (int n = 0; n < 32; ++n)
        d.Words[n] = 1000 + n;
    const int petrol[] = {0, 1, 2, 3, 4, 5, 23, 24};
    const int gas[] = {6, 7, 8, 9, 10, 11, 25, 26};
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(d.PetrolInjTicks(c), 1000u + petrol[c - 1]) << c;
        EXPECT_EQ(d.GasInjTicks(c), 1000u + gas[c - 1]) << c;
    }
    // Cylinders count from 1 to 8; numbers outside that range give 0 instead of reading a
    // neighbouring word.
    EXPECT_EQ(d.PetrolInjTicks(0), 0u);
    EXPECT_EQ(d.GasInjTicks(9), 0u);
    EXPECT_EQ(d.AdaptationInjTicks(), 1012u);
    EXPECT_EQ(d.RpmPeriodTicks(), 1013u);
    EXPECT_EQ(d.FuelState(), 1016u);
    EXPECT_EQ(d.TankLevel(), 1017u);
    EXPECT_EQ(d.PressureRaw(), 1018u);
    // The second probe comes before the first in the frame, at 19 and 20, which is easy to swap.
    EXPECT_EQ(d.Lambda2Raw(), 1019u);
    EXPECT_EQ(d.Lambda1Raw(), 1020u);
    EXPECT_EQ(d.CurrentErrors(), 1022u);
    EXPECT_EQ(d.StoredErrors(), 1027u);
    EXPECT_EQ(d.InjectorMask(), 1028u);
}

TEST(LiveData, DerivedReadings) {
    TLiveData d;
    LiveSettings s;
    s.IgnitionType = 1;
    d.Words[kWordRpmPeriod] = 4608;
    d.Words[kWordReducerTemp] = 0xFFF6;
    d.Words[kWordGasTemp] = 45;
    d.Words[kWordLambda1] = 4095;
    d.Words[kWordLambda2] = 819;
    d.Words[kWordPressure] = 936;
    d.Words[kWordPetrolInj7 + 1] = 2304; // cylinder 8
    d.Words[kWordGasInj7 + 1] = 2304;
    EXPECT_EQ(d.Rpm(s), 3000);
    EXPECT_EQ(d.ReducerTempC(), -10);
    EXPECT_EQ(d.GasTempC(), 45);
    EXPECT_EQ(d.Lambda1Volts(), 5.0f);
    EXPECT_EQ(d.Lambda2Volts(), 1.0f);
    EXPECT_NEAR(d.PressureBar(), 1.0001f, 5e-5f);
    EXPECT_EQ(d.PetrolInjMs(8, s), 10.0f);
    s.FastTimeBase = true;
    // The fuel state is still petrol here, so GasInjMs converts the stored ticks regardless;
    // hiding gas times on petrol is left to its callers.
    EXPECT_EQ(d.GasInjMs(8, s), 1.25f);
    // The lowest signed 16-bit value, which checks that the sign bit extends correctly.
    d.Words[kWordGasTemp] = 0x8000;
    EXPECT_EQ(d.GasTempC(), -32768);
}

TEST(LiveData, GasCorrectionOnlyOnGasWithPetrolTicks) {
    TLiveData d;
    d.Words[kWordPetrolInj1] = 1000;
    d.Words[kWordGasInj1] = 1100;
    EXPECT_EQ(d.GasCorrectionPercent(), 0.0f); // petrol
    d.Words[kWordFuelState] = 1;
    EXPECT_TRUE(d.OnGas());
    EXPECT_NEAR(d.GasCorrectionPercent(), 10.0f, 1e-4f);
    d.Words[kWordGasInj1] = 900;
    EXPECT_NEAR(d.GasCorrectionPercent(), -10.0f, 1e-4f);
    // Zero petrol ticks would be the divisor, so the correction falls back to 0 even on gas.
    d.Words[kWordPetrolInj1] = 0;
    EXPECT_EQ(d.GasCorrectionPercent(), 0.0f);
    d.Words[kWordFuelState] = 2; // anything but 1 is petrol
    EXPECT_FALSE(d.OnGas());
}

TEST(LiveData, ErrorsPresentFromEitherWord) {
    TLiveData d;
    EXPECT_FALSE(d.ErrorsPresent());
    // Stored errors are tested first with the current word at zero, then the reverse, so neither
    // word can hide a mistake in the other.
    d.Words[kWordStoredErrors] = 0x0001;
    EXPECT_TRUE(d.ErrorsPresent());
    d.Words[kWordStoredErrors] = 0;
    d.Words[kWordCurrentErrors] = 0x8000;
    EXPECT_TRUE(d.ErrorsPresent());
}

} // namespace
