/*
 * Picks the user's decimal separator and turns typed text into numbers with from_chars, which
 * ignores locales and knows only '.'. The detected or set pair is kept in `configured`, shared by
 * the two Program functions; ParseUserFloat does not read it but gets its pair as an argument.
 * Input that does not fit as a whole gives nullopt, not a partial value.
 */
#include "text/decimal_separator.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace orventa::text {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<TDecimalSeparators> configured;

} // namespace

TDecimalSeparators DecimalSeparatorsFor(char uiSeparator) {
    if (uiSeparator == ',') {
        return {',', '.'};
    }
    return {'.', ','};
}

TDecimalSeparators DetectDecimalSeparators(const char *localeName) {
    char point = '.';
    try {
        const std::locale user(localeName);
        point = std::use_facet<std::numpunct<char>>(user).decimal_point();
    } catch (const std::exception &) {
        point = '.'; // the locale is not installed on this machine
    }
    return DecimalSeparatorsFor(point);
}

// The reference stays bound to the shared pair, so a later SetProgramDecimalSeparators changes
// what its holder sees.
const TDecimalSeparators &ProgramDecimalSeparators() {
    if (!configured) {
        configured = DetectDecimalSeparators();
    }
    return *configured;
}

void SetProgramDecimalSeparators(TDecimalSeparators separators) {
    configured = separators;
}

std::optional<float> ParseUserFloat(std::string_view text, const TDecimalSeparators &separators) {
    text = trimBlanks(text);
    // Rewritten into the C form that from_chars reads: no leading '+', '.' as separator.
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain.push_back('-');
        }
        ++i;
    }
    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            plain.push_back(c);
            // Counts digits on both sides of the separator, so "5," and ",5" pass as "5." and ".5"
            // while a lone separator is refused below.
            ++mantissaDigits;
        } else if ((c == separators.UiDecimalSeparator || c == separators.AltDecimalSeparator) &&
                   !separatorSeen) {
            plain.push_back('.');
            separatorSeen = true;
        } else {
            // A second separator also ends up here: in "1,2,3" the scan stops at the second comma
            // and the length check refuses the rest.
            break;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain.push_back(text[i]);
            ++i;
        }
        int exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            plain.push_back(text[i]);
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        const auto expAt = plain.find('e');
        // The error does not tell the direction, the exponent's sign does: "1e-400" gives zero,
        // "1e400" nullopt.
        if (expAt != std::string::npos && plain.compare(expAt, 2, "e-") == 0) {
            return plain.front() == '-' ? -0.0f : 0.0f;
        }
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    // Beyond the float range is what a float cannot hold even rounded: the largest float written
    // with nine digits (3,40282347E38) still reads back as itself.
    constexpr double kFloatOverflow = 0x1.ffffffp+127; // halfway between the largest float and 2^128
    // Compared before the cast, which would give no usable float beyond this bound. The midpoint
    // itself is refused because rounding to even would take it to infinity.
    if (std::fabs(value) >= kFloatOverflow) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<std::int32_t> ParseUserInt(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus itself, so with the plus already removed "+-5" would
        // otherwise read as -5.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches both overflow, as in "2147483648", and leftover characters, as in "12a", where the
    // parse stops at the 'a'.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace orventa::text
