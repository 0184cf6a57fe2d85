/*
 * Checks how number text typed by a user becomes a float or a 32-bit integer, and how the decimal
 * separator is found from a locale. A separator pair holds the user's own sign and the other one
 * of point and comma; the float parser takes the pair and accepts either sign, while the integer
 * parser accepts neither. Text that is not entirely a number, or whose value is out of range,
 * gives an empty optional and not a partial result. The number cases are tables that run through
 * parameterised tests, so a new case is one more entry. One pair is kept for the whole program, so
 * a test that changes it affects those that run after it.
 */
#include "text/decimal_separator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace orventa::text {
namespace {

TEST(DecimalSeparators, AlternativeIsTheOtherOfPointAndComma) {
    EXPECT_EQ(DecimalSeparatorsFor('.').UiDecimalSeparator, '.');
    EXPECT_EQ(DecimalSeparatorsFor('.').AltDecimalSeparator, ',');
    EXPECT_EQ(DecimalSeparatorsFor(',').UiDecimalSeparator, ',');
    EXPECT_EQ(DecimalSeparatorsFor(',').AltDecimalSeparator, '.');
    // A sign that is neither point nor comma falls back to the point.
    EXPECT_EQ(DecimalSeparatorsFor('\'').UiDecimalSeparator, '.');
}

TEST(DecimalSeparators, DetectedFromTheLocale) {
    EXPECT_EQ(DetectDecimalSeparators("C").UiDecimalSeparator, '.');
    // An unknown locale name must not let an exception out; it gives the same result as the plain
    // "C" locale.
    EXPECT_EQ(DetectDecimalSeparators("no_SUCH.locale").UiDecimalSeparator, '.');
    // Only where the Polish locale is installed.
    try {
        (void)std::locale("pl_PL.UTF-8");
    } catch (const std::exception &) {
        // std::locale throws for a name the system does not know. The skip leaves the test at this
        // point, so the Polish checks run only where they can hold.
        GTEST_SKIP() << "pl_PL.UTF-8 not installed";
    }
    const TDecimalSeparators polish = DetectDecimalSeparators("pl_PL.UTF-8");
    EXPECT_EQ(polish.UiDecimalSeparator, ',');
    EXPECT_EQ(polish.AltDecimalSeparator, '.');
}

TEST(DecimalSeparators, ProgramSeparatorsCanBeSet) {
    SetProgramDecimalSeparators(DecimalSeparatorsFor(','));
    EXPECT_EQ(ProgramDecimalSeparators().UiDecimalSeparator, ',');
    // The pair is shared by the whole program, so the test ends on the point and does not leave
    // the comma behind for later tests.
    SetProgramDecimalSeparators(DecimalSeparatorsFor('.'));
    EXPECT_EQ(ProgramDecimalSeparators().UiDecimalSeparator, '.');
}

struct FloatCase {
    const char *text;
    // An empty value means that the text must be rejected.
    std::optional<float> expected;
};

class ParseUserFloatCases : public ::testing::TestWithParam<FloatCase> {};

// The same texts give the same numbers whichever separator is the user's: both are accepted.
TEST_P(ParseUserFloatCases, WithEitherUserSeparator) {
    const FloatCase &c = GetParam();
    for (char ui : {',', '.'}) {
        const std::optional<float> parsed = ParseUserFloat(c.text, DecimalSeparatorsFor(ui));
        // This must stop the test on a mismatch, because the next step reads through the parsed
        // optional.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << "\" with " << ui;
        if (c.expected) {
            // The comparison is exact: the parser has to return the same float that the compiler
            // makes of the literal, with no tolerance for a rounding step in between.
            EXPECT_EQ(*parsed, *c.expected) << '"' << c.text << "\" with " << ui;
        }
    }
}

// A separator may stand first or last as long as there is one digit. Values too small for a float
// become zero and are not rejected. 16777217 is 2^24 + 1, which a float cannot hold, so it rounds
// to the even neighbour 16777216. The largest finite float is still accepted with either sign.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseUserFloatCases,
    ::testing::Values(FloatCase{"1,5", 1.5f}, FloatCase{"1.5", 1.5f}, FloatCase{"1,45", 1.45f},
                      FloatCase{"  2,5  ", 2.5f}, FloatCase{"\t3\t", 3.0f}, FloatCase{"-4,25", -4.25f},
                      FloatCase{"+0,05", 0.05f}, FloatCase{"5,", 5.0f}, FloatCase{",5", 0.5f},
                      FloatCase{"-,5", -0.5f}, FloatCase{"0", 0.0f}, FloatCase{"007", 7.0f},
                      FloatCase{"1E3", 1000.0f}, FloatCase{"1,5e-2", 0.015f}, FloatCase{"2,5E+1", 25.0f},
                      FloatCase{"1e-60", 0.0f}, FloatCase{"1e-400", 0.0f}, FloatCase{"3e38", 3e38f},
                      FloatCase{"16777217", 16777216.0f},
                      FloatCase{"3,40282347E38", std::numeric_limits<float>::max()},
                      FloatCase{"-3,40282347E38", -std::numeric_limits<float>::max()}));

// Blanks and tabs around a number are allowed, but a newline is not. Words such as "inf" and "nan"
// and hexadecimal forms are refused, although the C library's strtof would take them. 3,4028236E38
// lies more than half a step above the largest float, so it counts as overflow and is not rounded
// down.
INSTANTIATE_TEST_SUITE_P(NoNumbers, ParseUserFloatCases,
                         ::testing::Values(FloatCase{"", std::nullopt}, FloatCase{"   ", std::nullopt},
                                           FloatCase{"-", std::nullopt}, FloatCase{"+", std::nullopt},
                                           FloatCase{",", std::nullopt}, FloatCase{"-,", std::nullopt},
                                           FloatCase{"abc", std::nullopt}, FloatCase{"1,5x", std::nullopt},
                                           FloatCase{"x1,5", std::nullopt}, FloatCase{"1,5,0", std::nullopt},
                                           FloatCase{"1.5,0", std::nullopt}, FloatCase{"1 5", std::nullopt},
                                           FloatCase{"--1", std::nullopt}, FloatCase{"+-1", std::nullopt},
                                           FloatCase{"1e", std::nullopt}, FloatCase{"1e+", std::nullopt},
                                           FloatCase{"e5", std::nullopt}, FloatCase{"inf", std::nullopt},
                                           FloatCase{"-INF", std::nullopt}, FloatCase{"nan", std::nullopt},
                                           FloatCase{"infinity", std::nullopt},
                                           FloatCase{"0x1p3", std::nullopt}, FloatCase{"1e39", std::nullopt},
                                           FloatCase{"3,4028236E38", std::nullopt},
                                           FloatCase{"-1e400", std::nullopt},
                                           FloatCase{"1,5\n", std::nullopt}));

// Neither an apostrophe nor a blank between thousands is skipped; either one makes the whole text
// invalid.
TEST(ParseUserFloat, OtherSeparatorsAreNotAccepted) {
    const TDecimalSeparators point = DecimalSeparatorsFor('.');
    EXPECT_EQ(ParseUserFloat("1'5", point), std::nullopt);
    EXPECT_EQ(ParseUserFloat("1 000,5", point), std::nullopt);
}

struct IntCase {
    const char *text;
    std::optional<std::int32_t> expected;
};

class ParseUserIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseUserIntCases, Parses) {
    const IntCase &c = GetParam();
    // Comparing the optionals themselves covers both outcomes: equal values, or both empty.
    EXPECT_EQ(ParseUserInt(c.text), c.expected) << '"' << c.text << '"';
}

// Both ends of the 32-bit range are accepted, and one above the top is rejected without wrapping
// round. Leading zeros aside, only a sign and decimal digits count, so "1.0" fails although its
// value is whole.
INSTANTIATE_TEST_SUITE_P(Table, ParseUserIntCases,
                         ::testing::Values(IntCase{"2500", 2500}, IntCase{"  2500 ", 2500},
                                           IntCase{"-12", -12}, IntCase{"+12", 12}, IntCase{"0", 0},
                                           IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                                           IntCase{"2147483648", std::nullopt}, IntCase{"", std::nullopt},
                                           IntCase{" ", std::nullopt}, IntCase{"-", std::nullopt},
                                           IntCase{"+", std::nullopt}, IntCase{"+-3", std::nullopt},
                                           IntCase{"12,5", std::nullopt}, IntCase{"1.0", std::nullopt},
                                           IntCase{"12a", std::nullopt}, IntCase{"1 2", std::nullopt},
                                           IntCase{"0x10", std::nullopt}));

} // namespace
} // namespace orventa::text
