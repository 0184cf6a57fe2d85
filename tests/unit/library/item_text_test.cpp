#include "library/item_text.h"

#include "params/parameter_file.h"
#include "text/decimal_separator.h"
#include "text/language_texts.h"

#include <gtest/gtest.h>

namespace orventa::library {
namespace {

namespace w = params::word;

class ItemTextTest : public ::testing::Test {
protected:
    void SetUp() override { text::SetProgramDecimalSeparators(text::DecimalSeparatorsFor(',')); }
    void TearDown() override {
        text::SetProgramDecimalSeparators(text::DecimalSeparatorsFor('.'));
        locale::ClearLanguageTexts();
    }
};

// A number field: its caption (in the language a file gave, else the built-in one), its value with
// the user's separator and its unit once; a word no field shows is named, not numbered as a word.
TEST_F(ItemTextTest, ParametersAreNamedAsThePagesShowThem) {
    params::TParameterImage before, after;
    before[w::LevelRefresh] = 1500;
    after[w::LevelRefresh] = 1250;
    auto changes = WordChanges(w::LevelRefresh, before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(ChangeText(changes[0]), "Odswiezanie oczka: 15,0 → 12,5 sek");
    locale::SetLanguageText(10370, "Odświeżanie oczka:");
    EXPECT_EQ(ChangeText(WordChanges(w::LevelRefresh, before, after).at(0)),
              "Odświeżanie oczka: 15,0 → 12,5 sek");
    EXPECT_EQ(FieldCaption(w::LevelRefresh), "Odświeżanie oczka");

    // Unchanged as shown: nothing to name.
    after[w::LevelRefresh] = 1500;
    EXPECT_TRUE(WordChanges(w::LevelRefresh, before, after).empty());

    // The working-time counters and the programmed marker by what they are.
    before[w::PetrolTimeLow] = 10;
    after[w::PetrolTimeLow] = 11;
    changes = WordChanges(w::PetrolTimeLow, before, after);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Name, "czas pracy sterownika");
    EXPECT_EQ(changes[0].Name.find("word"), std::string::npos);
}

// Two images compared: each field once, map items by their axis texts, and a short text for a timeline.
TEST_F(ItemTextTest, ImagesDifferInNamedItems) {
    SnapshotBytes a{};
    for (std::size_t i = params::kCellsOffset; i < params::kBandsOffset; ++i)
        a[i] = 115;
    SnapshotBytes b = a;
    b[2 * w::LevelRefresh] = 0x04; // 1250 = 0x04E2
    b[2 * w::LevelRefresh + 1] = 0xE2;
    b[params::kCellsOffset + 7 * 2 + 3] = 120; // row 3, column 4: +15 → +20
    const auto va = ViewOfSnapshot(a);
    const auto vb = ViewOfSnapshot(b);
    const auto changes = ChangedItems(va, vb);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(ChangeText(changes[0]), "Odswiezanie oczka: 0,0 → 12,5 sek");
    EXPECT_EQ(ChangeText(changes[1]), "komórka mapy " + vb.Maps.Headers.Rpm[3] + " obr./min / " +
                                          vb.Maps.Headers.Time[2] + " ms: +15 → +20 %");
    EXPECT_NE(vb.Maps.Headers.Time[2].find(','), std::string::npos)
        << "the user's separator in the axis text";
    EXPECT_EQ(ChangesText(changes, 1), ChangeText(changes[0]) + " i 1 więcej");
    EXPECT_EQ(ChangesText(changes), ChangeText(changes[0]) + "; " + ChangeText(changes[1]));
}

} // namespace
} // namespace orventa::library
