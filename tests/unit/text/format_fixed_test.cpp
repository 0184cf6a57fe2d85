/*
 * Checks how FormatFixed turns a double into text for a given precision, number of decimals and
 * separator. Tables of FormatCase rows feed one parameterized test, and separate tests cover
 * separators, non-finite values, floats and halves. The expected strings fix one rule throughout:
 * the stored binary value is rounded once, at whichever limit is coarser, significant digits or
 * decimals. A number whose integer part needs more digits than the precision switches to
 * scientific form.
 */
#include "text/format_fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orventa::text {
namespace {

// One row of the tables below. The expected text must use a decimal comma, because the shared test
// passes ',' as separator.
struct FormatCase {
    double value;
    int precision;
    int decimals;
    const char *expected;
};

class FormatFixedCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedCases, WritesTheRoundedValue) {
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals, ','), c.expected)
        << c.value << " (" << c.precision << ", " << c.decimals << ")";
}

// Precision 1 acts as 2 here, so 10 and 20 still fit and stay in plain form instead of becoming
// 1E1 and 2E1. Decimals beyond the kept digits are filled with zeros, as in 1,30.
INSTANTIATE_TEST_SUITE_P(
    ShellDefaults, FormatFixedCases,
    ::testing::Values(FormatCase{1.5, 1, 1, "1,5"}, FormatCase{12.3456, 4, 2, "12,35"},
                      // 1.45 is stored as 1.44999999999999995559...: two significant digits give 1,4.
                      FormatCase{1.45, 1, 2, "1,40"}, FormatCase{0.05, 1, 2, "0,05"},
                      FormatCase{10, 1, 1, "10,0"}, FormatCase{0.25, 1, 2, "0,25"},
                      FormatCase{1.3, 1, 2, "1,30"}, FormatCase{2.5, 1, 1, "2,5"},
                      FormatCase{2, 1, 2, "2,00"}, FormatCase{4, 1, 2, "4,00"}, FormatCase{20, 1, 1, "20,0"},
                      FormatCase{3, 1, 1, "3,0"}));

// The 0.145 row guards against rounding twice: going to 15 digits first would give 0.145 and then
// 0,15, while the stored value lies below the half and gives 0,14. The row asking for 20 decimals
// yields 18, so decimals are limited as well as precision.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatFixedCases,
                         ::testing::Values(
                             // Exact binary halves round away from zero.
                             FormatCase{0.125, 15, 2, "0,13"}, FormatCase{-0.125, 15, 2, "-0,13"},
                             FormatCase{2.5, 15, 0, "3"}, FormatCase{-2.5, 15, 0, "-3"},
                             // Stored just above or below the decimal half.
                             FormatCase{1.005, 15, 2, "1,00"}, FormatCase{1.015, 15, 2, "1,01"},
                             FormatCase{0.145, 15, 2, "0,14"}, FormatCase{99.97222222, 15, 2, "99,97"},
                             FormatCase{0.02777, 15, 2, "0,03"},
                             // Carries through nines, adding an integer digit.
                             FormatCase{9.996, 15, 2, "10,00"}, FormatCase{-9.996, 15, 2, "-10,00"},
                             FormatCase{0.996, 2, 2, "1,00"},
                             // Precision keeps fewer digits than the decimals.
                             FormatCase{123.456, 3, 2, "123,00"}, FormatCase{3.14159, 3, 4, "3,1400"},
                             // Precision raised to 2 and lowered to 18.
                             FormatCase{1.26, 0, 2, "1,30"}, FormatCase{1.26, -5, 2, "1,30"},
                             FormatCase{0.1, 30, 20, "0,100000000000000006"},
                             FormatCase{123456789012345678.0, 18, 0, "123456789012345680"}));

// A negative value that rounds to zero loses its sign, so -0.004 gives 0,00 while -0.006 keeps its
// minus. Negative decimals count as 0, which turns 1.5 into 2.
INSTANTIATE_TEST_SUITE_P(
    SmallAndZero, FormatFixedCases,
    ::testing::Values(FormatCase{0.0, 15, 2, "0,00"}, FormatCase{-0.0, 15, 2, "0,00"},
                      FormatCase{0.004, 15, 2, "0,00"}, FormatCase{-0.004, 15, 2, "0,00"},
                      FormatCase{0.005, 15, 2, "0,01"}, FormatCase{0.006, 15, 2, "0,01"},
                      FormatCase{-0.006, 15, 2, "-0,01"}, FormatCase{0.0004, 15, 2, "0,00"},
                      FormatCase{1e-300, 15, 3, "0,000"},
                      FormatCase{std::numeric_limits<double>::denorm_min(), 15, 1, "0,0"},
                      FormatCase{7.0, 15, 0, "7"}, FormatCase{0.4, 15, 0, "0"}, FormatCase{0.5, 15, 0, "1"},
                      FormatCase{1.5, 1, -3, "2"}));

// The mantissa follows the precision and ignores the decimals: 123456 with precision 4 keeps 1,235
// although two decimals were asked for. Trailing zeros are dropped, together with a separator left
// without digits, so 100 becomes 1E2.
INSTANTIATE_TEST_SUITE_P(
    Scientific, FormatFixedCases,
    ::testing::Values(FormatCase{123456, 4, 2, "1,235E5"}, FormatCase{-123456, 4, 2, "-1,235E5"},
                      FormatCase{100, 2, 1, "1E2"}, FormatCase{1e20, 2, 1, "1E20"},
                      FormatCase{-1e20, 2, 1, "-1E20"},
                      // Rounding adds the digit that makes it too long.
                      FormatCase{99.96, 2, 1, "1E2"}, FormatCase{99.4, 2, 1, "99,0"},
                      FormatCase{1.5e300, 15, 2, "1,5E300"},
                      FormatCase{std::numeric_limits<double>::max(), 18, 0, "1,79769313486231571E308"}));

TEST(FormatFixed, UsesTheGivenSeparator) {
    EXPECT_EQ(FormatFixed(1.5, 1, 1, '.'), "1.5");
    EXPECT_EQ(FormatFixed(-3.25, 15, 2, '.'), "-3.25");
    // The separator applies to the mantissa as well.
    EXPECT_EQ(FormatFixed(123456, 4, 2, '.'), "1.235E5");
}

TEST(FormatFixed, NonFiniteValues) {
    EXPECT_EQ(FormatFixed(std::nan(""), 15, 2, ','), "NAN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 15, 2, ','), "INF");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 15, 2, ','), "-INF");
}

// Floats widened to double keep their exact binary value: 1.45f is stored just above 1.45.
TEST(FormatFixed, FloatValuesRoundOnTheirOwnStoredValue) {
    // The double 1.45 gives 1,40 with the same arguments, since it is stored just below the half.
    EXPECT_EQ(FormatFixed(1.45f, 1, 2, ','), "1,50");
    EXPECT_EQ(FormatFixed(0.1f, 4, 2, ','), "0,10");
    EXPECT_EQ(FormatFixed(0.1f, 18, 12, ','), "0,100000001490");
}

// Doubles stored just below a decimal half round down, however many nines follow.
TEST(FormatFixed, StoredValueDecidesTheHalf) {
    EXPECT_EQ(FormatFixed(0.15, 1, 2, ','), "0,15");
    EXPECT_EQ(FormatFixed(0.15, 1, 1, ','), "0,1");    // 0.14999999999999999444...
    // Rounding to two significant digits first would make this 0.35 and then 0,4.
    EXPECT_EQ(FormatFixed(0.35, 1, 1, ','), "0,3");    // 0.34999999999999997779...
    EXPECT_EQ(FormatFixed(2.675, 15, 2, ','), "2,67"); // 2.67499999999999982236...
}

// 2^60 x 10^22 is a double whose 41-digit expansion ends in 22 zeros, longer than the first print.
TEST(FormatFixed, LongExactExpansionWithZeroTail) {
    // Scaling by a power of two changes just the exponent, so no rounding error enters the test
    // value.
    const double value = std::ldexp(1e22, 60);
    EXPECT_EQ(FormatFixed(value, 18, 0, ','), "1,15292150460684698E40");
    // Precision 19 is lowered to 18; otherwise the last digits would read 6976 instead of 698.
    EXPECT_EQ(FormatFixed(value, 19, 0, ','), "1,15292150460684698E40");
}

} // namespace
} // namespace orventa::text
