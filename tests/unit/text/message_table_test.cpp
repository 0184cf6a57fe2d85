/*
 * Checks the table of program messages: its built-in Polish texts, the lookups between keys, names
 * and numeric language keys, and the replacement of texts at run time. MessageDefault supplies the
 * fixed data of an entry, while a TMessageTable holds the current texts, which ReplaceMessage
 * changes and RestoreDefaults resets. ReplaceMessage reports whether a text was stored whole, cut
 * to the entry's capacity or refused. Lengths are counted in characters, not bytes, because the
 * texts are UTF-8.
 */
#include "text/message_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orventa::text {
namespace {

using enum MessageKey;

TEST(MessageTable, HoldsAllEntriesInTheirOrderWithPolishDefaults) {
    // Ties the count to the last key, so a key appended after MsgFileError fails here until the
    // test is updated.
    EXPECT_EQ(static_cast<std::size_t>(MsgFileError) + 1, MessageCount);
    EXPECT_EQ(MessageCount, 106u);
    const TMessageTable table;
    EXPECT_EQ(table.MessageText(MsgVersion), "V 0.92 ");
    EXPECT_EQ(table.MessageText(MsgProgramTitle), "ORVENTA ® - V 0.92 ");
    EXPECT_EQ(table.MessageText(MsgParamFileExt), "secp");
    EXPECT_EQ(table.MessageText(MsgComError), "Com błąd");
    EXPECT_EQ(table.MessageText(MsgEcuError), "ECU błąd");
    EXPECT_EQ(table.MessageText(MsgErrorsPresent), "Wystąpiły Błędy ! :");
    EXPECT_EQ(table.MessageText(MsgDescMaxRpmThreshold),
              "Próg obrotów dla funkcji maksymalne obroty silnika  [obr/min]");
    EXPECT_TRUE(table.MessageText(MsgDescInjectorWarmUp).ends_with("niższa niż 5°C. [°C]"));
    EXPECT_EQ(table.MessageText(MsgError10), "10: Zbyt niska temperatura reduktora");
    EXPECT_EQ(table.MessageText(MsgFileError), "Nie można wykonać operacji na pliku");
    EXPECT_EQ(table.MessageText(MsgRecommendedNozzles), "Zalecane dysze wtryskiwaczy ");
}

TEST(MessageTable, NamesLanguageKeysAndCapacitiesAreConsistent) {
    std::set<std::string_view> names;
    std::set<int> languageKeys;
    int withoutLanguageKey = 0;
    // Walks the keys by index, which relies on their values running from 0 without gaps. The sets
    // reveal duplicates, because insert reports false for a value already present.
    for (std::size_t i = 0; i < MessageCount; ++i) {
        const auto key = static_cast<MessageKey>(i);
        const TMessageDefault &entry = MessageDefault(key);
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(MessageKeyFromName(entry.name), key) << entry.name;
        // Zero marks an entry that has no language key, so such entries are counted and left out
        // of the uniqueness and range checks.
        if (entry.languageKey == 0) {
            ++withoutLanguageKey;
        } else {
            EXPECT_TRUE(languageKeys.insert(entry.languageKey).second) << entry.name;
            EXPECT_GE(entry.languageKey, 10000);
            EXPECT_LE(entry.languageKey, 13013);
            EXPECT_EQ(MessageKeyFromLanguageKey(entry.languageKey), key) << entry.name;
        }
    }
    // These are the same four entries that refuse replacement in a later test.
    EXPECT_EQ(withoutLanguageKey, 4);
    EXPECT_EQ(MessageKeyName(MsgComError), "MsgComError");
    EXPECT_EQ(MessageKeyFromName("MsgNoSuchThing"), std::nullopt);
    EXPECT_EQ(MessageKeyFromLanguageKey(10063), std::nullopt); // a menu caption, not a message
    // Four entries store 0, yet looking up 0 must not return one of them.
    EXPECT_EQ(MessageKeyFromLanguageKey(0), std::nullopt);
    EXPECT_EQ(MessageKeyFromLanguageKey(10114), MsgErrorReportHeading);
    EXPECT_EQ(MessageKeyFromLanguageKey(12052), MsgComError);
    EXPECT_EQ(MessageKeyFromLanguageKey(11043), MsgDescHint);
    EXPECT_EQ(MessageKeyFromLanguageKey(13013), MsgLeaveAdaptQuestion);
    EXPECT_EQ(MessageDefault(MsgErrorsPresent).capacity, 99u);
    EXPECT_EQ(MessageDefault(MsgNoErrors).capacity, 49u);
    EXPECT_EQ(MessageDefault(MsgError1).capacity, 0u);
}

TEST(MessageTable, ReplaceCutsToCapacityInCharacters) {
    TMessageTable table;
    const std::string sixty(60, 'x');
    EXPECT_EQ(table.ReplaceMessage(MsgComError, sixty), ReplaceOutcome::Cut);
    // The shortened text is stored even though the outcome is Cut, so callers need not retry with
    // a shorter one.
    EXPECT_EQ(table.MessageText(MsgComError), std::string(49, 'x'));

    // 60 two-byte characters keep 49 whole characters (98 bytes).
    std::string polish;
    for (int i = 0; i < 60; ++i) {
        polish += "ł";
    }
    EXPECT_EQ(table.ReplaceMessage(MsgEcuError, polish), ReplaceOutcome::Cut);
    // A limit of 49 bytes would have kept just 24 of these letters.
    EXPECT_EQ(table.MessageText(MsgEcuError).size(), 98u);

    // Exactly at capacity: kept whole. 99 characters of Cyrillic for the longer entry.
    std::string cyrillic;
    for (int i = 0; i < 99; ++i) {
        cyrillic += "Ж";
    }
    EXPECT_EQ(table.ReplaceMessage(MsgErrorsPresent, cyrillic), ReplaceOutcome::Replaced);
    EXPECT_EQ(table.MessageText(MsgErrorsPresent), cyrillic);
    // The euro sign is character 100, one past the capacity of 99, so it is dropped and the stored
    // text equals the previous one.
    EXPECT_EQ(table.ReplaceMessage(MsgErrorsPresent, cyrillic + "€"), ReplaceOutcome::Cut);
    EXPECT_EQ(table.MessageText(MsgErrorsPresent), cyrillic);

    const std::string longText(500, 'y');
    EXPECT_EQ(table.ReplaceMessage(MsgDescTurbo, longText), ReplaceOutcome::Replaced);
    EXPECT_EQ(table.MessageText(MsgDescTurbo), longText);
    // An empty replacement is a valid text: it is stored as empty and does not bring back the
    // default.
    EXPECT_EQ(table.ReplaceMessage(MsgNone, ""), ReplaceOutcome::Replaced);
    EXPECT_EQ(table.MessageText(MsgNone), "");
}

TEST(MessageTable, EntriesWithoutLanguageKeyRefuseReplacement) {
    TMessageTable table;
    for (MessageKey key : {MsgVersion, MsgParamFileExt, MsgProgramTitle, MsgNoConnection}) {
        // Held as a copy, so the comparison below would notice a change made inside the table.
        const std::string before = table.MessageText(key);
        EXPECT_EQ(table.ReplaceMessage(key, "changed"), ReplaceOutcome::Refused) << MessageKeyName(key);
        EXPECT_EQ(table.MessageText(key), before);
    }
}

TEST(MessageTable, RestoreDefaultsUndoesReplacements) {
    TMessageTable table;
    table.ReplaceMessage(MsgComError, "Com error");
    EXPECT_EQ(table.MessageText(MsgComError), "Com error");
    table.RestoreDefaults();
    EXPECT_EQ(table.MessageText(MsgComError), "Com błąd");
}

// The limit counts whole code points: ą takes two bytes, € three and the emoji four, and each
// counts as one. A limit above the length returns the text unchanged, and a limit of 0 gives an
// empty result.
TEST(CutToCharacters, NeverSplitsACharacter) {
    EXPECT_EQ(CutToCharacters("abc", 2), "ab");
    EXPECT_EQ(CutToCharacters("ąęś", 2), "ąę");
    EXPECT_EQ(CutToCharacters("a€b", 2), "a€");
    EXPECT_EQ(CutToCharacters("😀x", 1), "😀");
    EXPECT_EQ(CutToCharacters("ab", 0), "");
    EXPECT_EQ(CutToCharacters("", 5), "");
}

} // namespace
} // namespace orventa::text
