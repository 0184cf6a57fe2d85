/*
 * Checks conversion between UTF-8 and code page 1250, in which the car texts are stored one byte
 * per character. Known letters, all 256 byte values and malformed input are covered.
 */
#include "service/cp1250_text.h"

#include <gtest/gtest.h>

using namespace orventa::service;
using Bytes = std::vector<std::uint8_t>;

TEST(Cp1250Text, PolishLettersBothWays) {
    const std::string utf8 = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż";
    const Bytes cp = {0xA5, 0xB9, 0xC6, 0xE6, 0xCA, 0xEA, 0xA3, 0xB3, 0xD1,
                      0xF1, 0xD3, 0xF3, 0x8C, 0x9C, 0x8F, 0x9F, 0xAF, 0xBF};
    EXPECT_EQ(Utf8ToCp1250(utf8), cp);
    EXPECT_EQ(Cp1250ToUtf8(cp.data(), cp.size()), utf8);
    // Length counts characters: these 18 letters occupy 36 bytes in UTF-8.
    EXPECT_EQ(Utf8Length(utf8), 18u);
}

TEST(Cp1250Text, EveryByteSurvivesTheRoundTrip) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = std::uint8_t(i);
    const std::string text = Cp1250ToUtf8(all.data(), all.size());
    EXPECT_EQ(Utf8Length(text), 256u);
    // Bytes to which the code page assigns no character must also come back unchanged, otherwise
    // reading and saving a record would alter it.
    EXPECT_EQ(Utf8ToCp1250(text), all);
    const Bytes ff = {0xFF, 0x80};
    EXPECT_EQ(Cp1250ToUtf8(ff.data(), ff.size()), "˙€");
}

TEST(Cp1250Text, UnmappableAndMalformedBecomeQuestionMarks) {
    // A malformed sequence gives one '?' as a whole, not one per byte, so field lengths stay
    // predictable. After a stray byte, conversion resumes at the next character: "\xFFx" keeps its
    // x.
    struct Case {
        std::string utf8;
        Bytes expected;
    } cases[] = {
        {"ж", {'?'}},             // Cyrillic: not in the code page
        {"a😀b", {'a', '?', 'b'}}, // four-byte sequence
        {"\xC3", {'?'}},          // cut sequence
        {"\xC0\xAF", {'?'}},      // overlong form: one character
        {"\xED\xA0\x80", {'?'}},  // surrogate: one character
        {"\xFFx", {'?', 'x'}},
        {"é", {0xE9}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.expected) << c.utf8;
}
