/*
 * Holds the table of language keys against the texts it points to, then the shipped language files
 * against the table. The first test walks the targets and looks each message name up in its own
 * table, then walks the message tables back to find names the targets lack. The second pins single
 * lookups from key to targets. The parameterized test reads one language's file, parses it in that
 * language's charset and compares its keys with the expected list, so a key added to the table
 * needs a line in every shipped file.
 */
#include "locale/language_file.h"
#include "locale/language_keys.h"
#include "text/message_table.h"
#include "text/product_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace orventa::locale {
namespace {

TEST(LanguageKeys, TheTableAgreesWithTheMessageTable) {
    // The names met on the way through the targets are kept for the reverse checks below, which
    // find a message that carries a key but has no target.
    std::set<std::string_view> messagesInTable;
    std::set<std::string_view> productInTable;
    for (const LanguageTarget &t : LanguageTargets()) {
        // The program's own texts keep to their range; the rest to the controller windows' keys.
        const bool own = t.key >= kFirstProductKey && t.key <= kLastProductKey;
        EXPECT_TRUE(own || (t.key >= kFirstLanguageKey && t.key <= kLastLanguageKey)) << t.key;
        if (t.kind == TargetKind::Product) {
            const auto message = ProductMessageFromName(t.name);
            // ASSERT rather than EXPECT, because the next line dereferences the result and an
            // unknown name has to end the test here.
            ASSERT_TRUE(message) << t.name;
            EXPECT_EQ(ProductMessageDefault(*message).languageKey, t.key) << t.name;
            productInTable.insert(t.name);
        }
        if (t.kind != TargetKind::Message)
            continue;
        const auto key = text::MessageKeyFromName(t.name);
        ASSERT_TRUE(key) << t.name;
        EXPECT_EQ(text::MessageDefault(*key).languageKey, t.key) << t.name;
        messagesInTable.insert(t.name);
    }
    for (std::size_t i = 0; i < text::MessageCount; ++i) {
        const auto &d = text::MessageDefault(static_cast<text::MessageKey>(i));
        // A languageKey of 0 marks a message that is not translated, so it must be absent from the
        // targets; with any other key it must be present. Product messages get no such exception
        // below.
        EXPECT_EQ(messagesInTable.count(d.name) == 1, d.languageKey != 0) << d.name;
    }
    for (int i = 0; i < ProductMessageCount; ++i)
        EXPECT_EQ(productInTable.count(ProductMessageDefault(static_cast<ProductMessage>(i)).name), 1u);
}

TEST(LanguageKeys, RunsAndSharedKeysExpand) {
    // One key can feed several controls: 10203 captions a group box and also fills entry 0 of a
    // combo box.
    const auto group = TargetsOfKey(10203);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].name, "GroupBox3");
    EXPECT_EQ(group[1].name, "ComboBoxOscyloskopParametry");
    EXPECT_EQ(group[1].entry, 0);
    // Here the key stands for one line of a list: 10315 reaches entry 10 of its combo box and
    // nothing else.
    const auto last = TargetsOfKey(10315);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].name, "ComboBoxRodzajWtrysku");
    EXPECT_EQ(last[0].entry, 10);
    EXPECT_EQ(TargetsOfKey(10114).size(), 2u);
    EXPECT_EQ(TargetsOfKey(10934)[0].form, "TForm12");
    EXPECT_EQ(TargetsOfKey(10851)[0].form, "TForm6");
    EXPECT_EQ(TargetsOfKey(10820)[0].kind, TargetKind::FormCaption);
    EXPECT_EQ(TargetsOfKey(10103)[0].kind, TargetKind::GaugeUnit);
    // A key without a target gives an empty result, which the file test below relies on to report
    // unknown keys.
    EXPECT_TRUE(TargetsOfKey(10210).empty());
    EXPECT_TRUE(TargetsOfKey(10005).empty());
}

// The language files shipped in lang/, each read in its own code page.
std::filesystem::path langFolder() {
    return SourceTreeLanguageFolder();
}

class ShippedLanguageFile : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLanguageFile, CoversEveryKeyOnceWithinCapacity) {
    const TLanguage *language = LanguageByNumber(GetParam());
    ASSERT_TRUE(language);
    const auto bytes = ReadWholeFile(langFolder() / language->file);
    ASSERT_TRUE(bytes) << language->file;
    // Read under the strict rule: an empty line would stop a reader that knows no other.
    const TLanguageFileContent content = ParseLanguageFile(*bytes, language->charset, EmptyLines::AreBadKeys);
    // The message dereferences badLine, which is sound because the streamed part is evaluated only
    // when the assertion fails, that is when badLine holds a value.
    ASSERT_FALSE(content.badLine) << language->file << ": " << *content.badLine;
    std::map<int, std::string> texts;
    for (const TLanguageLine &line : content.lines) {
        EXPECT_FALSE(TargetsOfKey(line.key).empty()) << language->file << ": unknown key " << line.key;
        // emplace keeps the first text of a repeated key, so the capacity check further down looks
        // at that one.
        EXPECT_TRUE(texts.emplace(line.key, line.text).second)
            << language->file << ": key twice " << line.key;
        // These three bytes are U+FFFD in UTF-8, the replacement character that stands in for a
        // byte that could not be decoded.
        EXPECT_EQ(line.text.find("\xEF\xBF\xBD"), std::string::npos)
            << language->file << ": byte outside the code page in " << line.key;
    }
    for (const int key : LanguageKeys()) {
        const auto it = texts.find(key);
        if (it == texts.end()) {
            // A non-fatal failure, so one run lists all the missing keys; the continue keeps the
            // end iterator from being dereferenced.
            ADD_FAILURE() << language->file << ": missing key " << key;
            continue;
        }
        for (const LanguageTarget &t : TargetsOfKey(key)) {
            if (t.kind != TargetKind::Message)
                continue;
            const auto &d = text::MessageDefault(*text::MessageKeyFromName(t.name));
            if (d.capacity != 0) {
                // The limit counts characters while size() counts bytes, so the text is cut to the
                // limit and must come back with its length unchanged. A capacity of 0 means there
                // is no limit to check.
                EXPECT_EQ(text::CutToCharacters(it->second, d.capacity).size(), it->second.size())
                    << language->file << ": " << key << " longer than " << d.capacity << " characters";
            }
        }
    }
}

// Range leaves out its end, so the languages run from 1 to 8. GoogleTest needs the generated names
// to be unique and made of letters, digits and underscores, which binds the item strings.
INSTANTIATE_TEST_SUITE_P(AllLanguages, ShippedLanguageFile, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(LanguageByNumber(info.param)->item);
                         });

} // namespace
} // namespace orventa::locale
