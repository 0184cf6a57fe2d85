/*
 * Converts axis breakpoints between controller ticks and header text, in both directions. The
 * index decides the unit: points below kFirstTimePoint are RPM and depend on the ignition type,
 * while the rest are milliseconds and depend on the time base. AxisPointsFromTexts sends each text
 * through AxisPointFromText and stops at the first that does not parse, so a caller gets a
 * complete axis or an error message.
 */
#include "maps/axis_encoding.h"

#include "live/conversions.h"
#include "text/format_fixed.h"

#include <algorithm>

namespace orventa::maps {

namespace {
// Used here only to test the range. At 230.4 ticks per ms a 16-bit word ends near 284.4 ms, at
// 1843.2 ticks per ms already near 35.55 ms.
constexpr double kSlowTicksPerSecond = 230400.0;
constexpr double kFastTicksPerSecond = 1843200.0;
constexpr std::uint32_t kWordMax = 0xFFFF;
} // namespace

std::string RpmHeaderText(std::uint32_t ticks, const TAxisEncoding &encoding) {
    return std::to_string(live::TicksToRpm(ticks, encoding.IgnitionType));
}

std::string TimeHeaderText(std::uint32_t ticks, const TAxisEncoding &encoding, char separator) {
    return text::FormatFixed(live::TicksToMs(ticks, encoding.FastTimeBase), 4, 1, separator);
}

std::string AxisHeaderText(int k, std::uint32_t ticks, const TAxisEncoding &encoding, char separator) {
    return k < kFirstTimePoint ? RpmHeaderText(ticks, encoding) : TimeHeaderText(ticks, encoding, separator);
}

std::optional<std::uint32_t> AxisPointFromText(int k, const std::string &text, const TAxisEncoding &encoding,
                                               const text::TDecimalSeparators &separators) {
    // An axis word is 16 bits wide: a breakpoint beyond what it can hold is limited to the word's
    // range rather than sent wrapped around.
    if (k < kFirstTimePoint) {
        const auto rpm = text::ParseUserInt(text);
        if (!rpm)
            return std::nullopt;
        // Widened and signed for the clamp: cast straight to 32 bits unsigned, -1 would become
        // 4294967295 and end up at the upper limit instead of 0.
        const auto ticks = static_cast<std::int64_t>(live::RpmToTicks(*rpm, encoding.IgnitionType));
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ticks, 0, kWordMax));
    }
    const auto ms = text::ParseUserFloat(text, separators);
    if (!ms)
        return std::nullopt;
    const double rate = encoding.FastTimeBase ? kFastTicksPerSecond : kSlowTicksPerSecond;
    const double exact = double(*ms) * rate * 0.001;
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // times.
    if (!(exact > 0.0))
        return 0u;
    // The limit is applied before MsToTicks is called, so an oversized or infinite time never
    // reaches that conversion.
    if (exact >= double(kWordMax))
        return kWordMax;
    return static_cast<std::uint32_t>(live::MsToTicks(*ms, encoding.FastTimeBase));
}

TAxisParse AxisPointsFromTexts(const TAxisTexts &texts, const TAxisEncoding &encoding,
                               const text::TDecimalSeparators &separators) {
    TMapAxisPoints axis;
    for (int k = 0; k < kAxisPointCount; ++k) {
        const std::string &text = k < kFirstTimePoint
                                      ? texts.Rpm[static_cast<std::size_t>(k)]
                                      : texts.Time[static_cast<std::size_t>(k - kFirstTimePoint)];
        const auto point = AxisPointFromText(k, text, encoding, separators);
        // The points converted so far are dropped with the local axis.
        if (!point)
            return {std::nullopt, k < kFirstTimePoint ? NotAnIntegerMessage(text) : NotANumberMessage(text)};
        axis.Points[static_cast<std::size_t>(k)] = *point;
    }
    return {axis, {}};
}

std::string NotAnIntegerMessage(const std::string &text) {
    return "'" + text + "' is not a valid integer value";
}

std::string NotANumberMessage(const std::string &text) {
    return "'" + text + "' is not a valid floating point value";
}

} // namespace orventa::maps
