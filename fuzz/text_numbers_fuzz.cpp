// The number rules of every display: ParseUserFloat on arbitrary text, FormatFixed on arbitrary
// values, and the two together: a float written with nine significant digits reads back exactly.

#include "text/decimal_separator.h"
#include "text/format_fixed.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool allowedInNumber(char c, const text::TDecimalSeparators &s) {
    return (c >= '0' && c <= '9') || c == s.UiDecimalSeparator || c == s.AltDecimalSeparator || c == '+' ||
           c == '-' || c == 'e' || c == 'E' || c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto separators = text::DecimalSeparatorsFor(in.ConsumeBool() ? ',' : '.');

    // Typed text: an accepted number is finite and made only of number characters.
    const auto text = in.ConsumeRandomLengthString(64);
    if (const auto value = text::ParseUserFloat(text, separators)) {
        check(std::isfinite(*value));
        for (const char c : text)
            check(allowedInNumber(c, separators));
    }
    (void)text::ParseUserInt(text);

    // Any double, precision and decimals: a well-formed text that reads back when in float range.
    double value = 0;
    float single = 0;
    if (in.remaining_bytes() >= sizeof value) {
        const auto raw = in.ConsumeBytes<std::uint8_t>(sizeof value);
        std::memcpy(&value, raw.data(), sizeof value);
    }
    if (in.remaining_bytes() >= sizeof single) {
        const auto raw = in.ConsumeBytes<std::uint8_t>(sizeof single);
        std::memcpy(&single, raw.data(), sizeof single);
    }
    const int precision = in.ConsumeIntegralInRange<int>(-5, 30);
    const int decimals = in.ConsumeIntegralInRange<int>(-5, 30);
    const char sep = separators.UiDecimalSeparator;
    const auto written = text::FormatFixed(value, precision, decimals, sep);
    check(!written.empty());
    if (std::isfinite(value)) {
        for (const char c : written)
            check((c >= '0' && c <= '9') || c == sep || c == '-' || c == 'E');
        if (std::fabs(value) < 1e38) {
            const auto back = text::ParseUserFloat(written, separators);
            check(back.has_value());
        }
    } else {
        check(written == "NAN" || written == "INF" || written == "-INF");
    }

    if (std::isfinite(single) && (single == 0 || std::fabs(single) >= 1e-9f)) {
        const auto exact = text::FormatFixed(single, 9, 18, sep);
        const auto back = text::ParseUserFloat(exact, separators);
        check(back.has_value() && *back == single);
    }
    return 0;
}
