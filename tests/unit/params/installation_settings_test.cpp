/*
 * Checks the settings made on the installation side, and the key filters and bar scale that go
 * with their input fields. The save functions take an image or a position and return a list of
 * word writes, so the tests can compare indexes, values, order and pauses without a controller.
 * The reverse direction is checked through the scroll position read from an image. Changing a
 * pause or the order of writes breaks these tests even when the values stay right.
 */
#include "params/installation_settings.h"
#include "params/key_filter.h"

#include "live/conversions.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::params;

TEST(InstallationSettings, TurboWordFollowsTheBarAndOutOfRangeWordsSitAtTheEnds) {
    // The word is the bar position plus 100, so 65 becomes 165. The four numbers are index, value,
    // pause before and pause after.
    EXPECT_EQ(SetTurboBoost(65), (TWordWrites{TWordWrite{12, 165, 10, 20}}));
    EXPECT_EQ(SetTurboBoost(0).front().Value, 100);
    TParameterImage image;
    // Only 100 to 165 map to a position of their own. 0 and 99 fall below and give 0, while 166
    // and 65535 lie above and give 65.
    for (const auto &[word, position] : std::vector<std::pair<int, int>>{
             {100, 0}, {135, 35}, {165, 65}, {0, 0}, {99, 0}, {166, 65}, {65535, 65}}) {
        image[word::TurboBoost] = word;
        EXPECT_EQ(TurboScrollPosition(image), position) << word;
    }
}

TEST(InstallationSettings, ReserveSaveSetsRisingKeepsTypeAndWritesInOrder) {
    TParameterImage image;
    // The word starts with sensor type 3 and 0x45 in its low byte, so a save that overwrites the
    // neighbouring fields shows up in the checks below.
    image[word::ConfigFlags] = WithField(0x0045, ConfigFlags::ReserveSensorType, 3);
    const TWordWrites writes = SaveReserveLevels(image, {3750, 3400, 3100, 2200}, 1);
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].Index, 22);
    EXPECT_EQ(FieldOf(writes[0].Value, ConfigFlags::ReserveRising), 1u);
    EXPECT_EQ(FieldOf(writes[0].Value, ConfigFlags::ReserveSensorType), 3u);
    EXPECT_EQ(writes[0].Value & 0xFF, 0x45);
    const int expected[] = {3750, 3400, 3100, 2200};
    // The flag word goes first, then the four levels to words 30 to 33 in the order given.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(writes[i + 1].Index, 30 + i);
        EXPECT_EQ(writes[i + 1].Value, expected[i]);
        EXPECT_EQ(writes[i + 1].PauseBefore, 10);
    }
    EXPECT_EQ(FieldOf(SaveReserveLevels(image, {0, 0, 0, 0}, 0)[0].Value, ConfigFlags::ReserveRising), 0u);
}

TEST(InstallationSettings, ExtraCorrectionIsLimitedAndWrittenBeforeItsMask) {
    TParameterImage image;
    // Element 0 sets bit 0 and element 4 sets bit 4, which gives the mask 0x11 expected below.
    const std::array<bool, 8> oneAndFive{true, false, false, false, true, false, false, false};
    const TWordWrites half = SaveExtraCorrection(image, 0.5f, oneAndFive);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0].Index, 52);
    EXPECT_EQ(half[0].Value, live::MsToTicks(0.5f, false));
    EXPECT_EQ(half[1].Index, 51);
    EXPECT_EQ(half[1].Value, 0x11);
    // Pauses of 10 ms before word 52, between the two groups and after word 51, nothing more.
    EXPECT_EQ(half[0].PauseBefore + half[0].PauseAfter, 10);
    EXPECT_EQ(half[1].PauseBefore, 10);
    EXPECT_EQ(half[1].PauseAfter, 10);
    // The correction is limited to 4 ms either way before the conversion to ticks, so 7 is written
    // as 4 and -7 as -4.
    EXPECT_EQ(SaveExtraCorrection(image, 7.0f, {})[0].Value, live::MsToTicks(4.0f, false));
    EXPECT_EQ(SaveExtraCorrection(image, -7.0f, {})[0].Value, live::MsToTicks(-4.0f, false));
    // A correction of zero does not clear the mask: all eight injectors chosen still give 0xFF.
    EXPECT_EQ(SaveExtraCorrection(image, 0.0f, {true, true, true, true, true, true, true, true})[1].Value,
              0xFF);
}

TEST(InstallationSettings, RecommendedNozzlesFollowTheMessageTable) {
    text::TMessageTable messages;
    const std::string text = RecommendedNozzlesText(messages);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this string.
    EXPECT_EQ(text.rfind("Zalecane dysze wtryskiwaczy :\nValtek:\n10-20 kM/cyl 1.5  - 2.0  \n", 0), 0u);
    EXPECT_TRUE(
        text.ends_with("\n\nMartix:\n10-20 kM/cyl 1.7  - 2.0\n20-30 kM/cyl 2.0  - 2.7\n30-40 kM/cyl 2.7 ->"));
    // Only the heading comes from the message table. The replacement ends in a space, and the
    // colon and the list follow it directly.
    messages.ReplaceMessage(text::MessageKey::MsgRecommendedNozzles, "Nozzles ");
    EXPECT_EQ(RecommendedNozzlesText(messages).rfind("Nozzles :\nValtek", 0), 0u);
}

// Either separator may be typed and the filter passes on the first one of the pair: '.' comes out
// as ',' under comma. Filters for whole numbers refuse both. Backspace and Enter pass the digit
// filter, or the field could not be edited or left by keyboard.
TEST(KeyFilter, EachFilterPassesItsCharacters) {
    const text::TDecimalSeparators comma{',', '.'};
    const text::TDecimalSeparators point{'.', ','};
    struct Case {
        KeyFilter filter;
        char typed;
        text::TDecimalSeparators separators;
        // nullopt means that the key is swallowed.
        std::optional<char> passed;
    };
    const Case cases[] = {
        {KeyFilter::Digits, '7', comma, '7'},
        {KeyFilter::Digits, 'a', comma, std::nullopt},
        {KeyFilter::Digits, '-', comma, std::nullopt},
        {KeyFilter::Digits, ',', comma, std::nullopt},
        {KeyFilter::Digits, '\b', comma, '\b'},
        {KeyFilter::Digits, '\r', comma, '\r'},
        {KeyFilter::Decimal, '.', comma, ','},
        {KeyFilter::Decimal, ',', comma, ','},
        {KeyFilter::Decimal, ',', point, '.'},
        {KeyFilter::Decimal, '-', point, std::nullopt},
        {KeyFilter::SignedInteger, '-', comma, '-'},
        {KeyFilter::SignedInteger, '+', comma, '+'},
        {KeyFilter::SignedInteger, ',', comma, std::nullopt},
        {KeyFilter::SignedDecimal, '.', comma, ','},
        {KeyFilter::SignedDecimal, ',', point, '.'},
        {KeyFilter::SignedDecimal, '-', point, '-'},
        {KeyFilter::SignedDecimal, 'e', point, std::nullopt},
        {KeyFilter::None, 'x', point, 'x'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FilterKey(c.filter, c.typed, c.separators), c.passed)
            << static_cast<int>(c.filter) << " '" << c.typed << "'";
}

// The scale has 65 steps, so no position falls exactly on half a bar: 33/65 is about 0.508, hence
// the tolerance of 0.01.
TEST(TurboBoostBar, TheScaleRunsFromNoBoostToOneBar) {
    EXPECT_FLOAT_EQ(orventa::params::TurboBoostBar(0), 0.0f);
    EXPECT_NEAR(orventa::params::TurboBoostBar(33), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(orventa::params::TurboBoostBar(65), 1.0f);
}
