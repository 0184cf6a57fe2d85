/*
 * Checks three text filters on fixed inputs: one escapes unsafe characters for a terminal, one
 * replaces invalid UTF-8 and counts the replacements, one reduces text to a file name part. Valid
 * Polish letters must pass through all three unchanged.
 */
#include "text/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orventa::text {
namespace {

TEST(SafeTextTest, TerminalOutputCarriesNoControlCharacters) {
    // Literals are split after some hex escapes because \x takes every hex digit that follows:
    // \x9b31 would be one escape. The NUL case passes its length, 8, or the string would end at
    // "nul".
    const struct {
        std::string in;
        std::string out;
        std::string lines; // with line breaks kept
    } cases[] = {
        {"WX 4711K Skoda Fabia", "WX 4711K Skoda Fabia", "WX 4711K Skoda Fabia"},
        {"Zażółć gęślą", "Zażółć gęślą", "Zażółć gęślą"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd", "a\nb\tc\\x0dd"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f", "nul\\x00del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m", "c1 \\u009b31m"}, // CSI as a C1 control
        {"bidi \xe2\x80\xae"
         "gnp.exe",
         "bidi \\u202egnp.exe", "bidi \\u202egnp.exe"},
        {"cp1250 \xb9\xea", "cp1250 \\xb9\\xea", "cp1250 \\xb9\\xea"}, // no UTF-8
        {"cut \xc5", "cut \\xc5", "cut \\xc5"},                        // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf", "overlong \\xc0\\xaf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TerminalSafe(c.in), c.out) << c.in;
        // With true, newline and tab stay as they are, but a carriage return is still escaped.
        EXPECT_EQ(TerminalSafe(c.in, true), c.lines) << c.in;
    }
}

TEST(SafeTextTest, InvalidUtf8IsReplacedAndCounted) {
    int replaced = 0;
    EXPECT_EQ(ValidUtf8("ok ąę", &replaced), "ok ąę");
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(ValidUtf8("auto\xff\xfe.secp", &replaced), "auto\xEF\xBF\xBD\xEF\xBF\xBD.secp");
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(ValidUtf8("\xed\xa0\x80", &replaced), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"); // a surrogate
    // The counter adds up across calls: 2 from before plus one for each of the three surrogate
    // bytes.
    EXPECT_EQ(replaced, 5);
}

TEST(SafeTextTest, FileNamePartsHoldNoPathAndNoControls) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"WX 4711K", "WX-4711K"},
        {"../../etc/passwd", "etcpasswd"},
        {"..", ""},
        {"/", ""},
        {".hidden", "hidden"},
        {"A\x1b[2JB", "A[2JB"},
        {"KR\\5:5*", "KR55"},
        {"Łódź 1", "Łódź-1"},
        {"bad\xff"
         "byte",
         "badbyte"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SafeFileNamePart(c.in), c.out) << c.in;
    }
    // The limit counts bytes: each letter takes two, so a third would need 6.
    EXPECT_EQ(SafeFileNamePart("ąąąą", 5), "ąą"); // whole characters only
}

} // namespace
} // namespace orventa::text
