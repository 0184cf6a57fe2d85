#include "text/format_fixed.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace orventa::text {

namespace {

constexpr int kMinPrecision = 2;
constexpr int kMaxPrecision = 18;
constexpr int kMaxDecimals = 18;

// Significant digits of the first print: enough for every double of a short exact expansion, and far
// beyond the 19 digits the rounding needs.
constexpr int kQuickDigits = 40;
// A double's exact decimal expansion has at most 767 significant digits.
constexpr int kExactDigits = 780;

// The significant digits of a positive finite value, as value = 0.d1d2d3... x 10^exponent.
struct DecimalDigits {
    char digits[kExactDigits + 8];
    int count = 0;
    int exponent = 0;
};

// Prints `magnitude` with `significant` digits (rounded to nearest) into `out`.
void printDigits(double magnitude, int significant, DecimalDigits &out) {
    char text[kExactDigits + 16];
    const auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, significant - 1);
    const char *p = text;
    int count = 0;
    while (p != result.ptr && *p != 'e') {
        if (*p != '.') {
            out.digits[count++] = *p;
        }
        ++p;
    }
    ++p; // 'e'
    if (p != result.ptr && *p == '+') {
        ++p;
    }
    int exponent10 = 0;
    std::from_chars(p, result.ptr, exponent10);
    out.count = count;
    out.exponent = exponent10 + 1;
}

// Whether the decimal expansion of `magnitude` (with `exponent` integer digits, as printed) has at most
// `significant` significant digits, so that a print with that many digits is exact.
bool expansionFits(double magnitude, int exponent, int significant) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = binaryExponent - 53; // magnitude = mantissa x 2^shift
    int fractionalDigits = 0;              // a value with k fractional bits has k fractional decimal digits
    if (shift < 0) {
        fractionalDigits = std::max(0, -shift - std::countr_zero(mantissa));
    }
    return exponent + fractionalDigits <= significant;
}

} // namespace

std::string FormatFixed(double value, int precision, int decimals, char separator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const double magnitude = std::fabs(value);

    DecimalDigits exact;
    if (magnitude != 0.0) {
        printDigits(magnitude, kQuickDigits, exact);
        // The rounding below reads at most the first 19 digits. They are the exact ones unless the
        // print's own rounding carried into them, which leaves nothing but zeros behind them; then
        // print the whole expansion.
        const bool zeroTail = std::all_of(exact.digits + kMaxPrecision + 1, exact.digits + exact.count,
                                          [](char c) { return c == '0'; });
        if (zeroTail && !expansionFits(magnitude, exact.exponent, kQuickDigits)) {
            printDigits(magnitude, kExactDigits, exact);
        }
    }

    // Round half away from zero to `precision` significant digits or to `decimals` decimals, whichever
    // keeps fewer digits.
    char rounded[kMaxPrecision + 2];
    int length = 0;
    int exponent = exact.exponent;
    if (exact.count > 0) {
        const int kept = std::min(precision, exponent + decimals);
        if (kept >= 0) {
            for (int i = 0; i < kept; ++i) {
                rounded[i] = i < exact.count ? exact.digits[i] : '0';
            }
            length = kept;
            if (kept < exact.count && exact.digits[kept] >= '5') {
                int i = kept - 1;
                while (i >= 0 && rounded[i] == '9') {
                    rounded[i--] = '0';
                }
                if (i >= 0) {
                    ++rounded[i];
                } else {
                    // All nines (or nothing kept): the value grows by one digit.
                    rounded[0] = '1';
                    length = std::max(length, 1);
                    ++exponent;
                }
            }
        }
        if (std::all_of(rounded, rounded + length, [](char c) { return c == '0'; })) {
            length = 0;
        }
    }

    std::string out;
    if (length == 0) {
        out.assign(1, '0');
        if (decimals > 0) {
            out.push_back(separator);
            out.append(static_cast<std::size_t>(decimals), '0');
        }
        return out;
    }
    if (value < 0) {
        out.push_back('-');
    }
    if (exponent > precision) {
        while (length > 1 && rounded[length - 1] == '0') {
            --length;
        }
        out.push_back(rounded[0]);
        if (length > 1) {
            out.push_back(separator);
            out.append(rounded + 1, rounded + length);
        }
        char exponentText[8];
        const auto result = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent - 1);
        out.push_back('E');
        out.append(exponentText, result.ptr);
        return out;
    }
    if (exponent <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < exponent; ++i) {
            out.push_back(i < length ? rounded[i] : '0');
        }
    }
    if (decimals > 0) {
        out.push_back(separator);
        for (int i = 0; i < decimals; ++i) {
            const int index = exponent + i;
            out.push_back(index >= 0 && index < length ? rounded[index] : '0');
        }
    }
    return out;
}

} // namespace orventa::text
