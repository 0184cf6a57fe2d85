// Between the axis words (controller ticks) and the axis texts the fitter reads and edits.
#pragma once

#include "maps/map_tables.h"
#include "text/decimal_separator.h"

#include <optional>
#include <string>

namespace orventa::maps {

// RPM header of an RPM point: TicksToRpm with the ignition type, as an integer.
std::string RpmHeaderText(std::uint32_t ticks, const TAxisEncoding &encoding);
// Injection-time header of a time point: TicksToMs with one decimal (four significant digits).
std::string TimeHeaderText(std::uint32_t ticks, const TAxisEncoding &encoding, char separator);
// The header text of axis point k (0..16).
std::string AxisHeaderText(int k, std::uint32_t ticks, const TAxisEncoding &encoding, char separator);

// Axis point k from its text: k = 0..5 an integer RPM, rounded down to a multiple of 50 and encoded by
// RpmToTicks; k = 6..16 a number of ms encoded by MsToTicks. nullopt when the text is not a number.
std::optional<std::uint32_t> AxisPointFromText(int k, const std::string &text, const TAxisEncoding &encoding,
                                               const text::TDecimalSeparators &separators);

struct TAxisParse {
    std::optional<TMapAxisPoints> Points;
    // On failure: the toolkit-style conversion message naming the first text that is no number.
    std::string Error;
};
// All 17 points from the texts Rpm[0..5] and Time[0..10]; fails as a whole on the first bad text.
TAxisParse AxisPointsFromTexts(const TAxisTexts &texts, const TAxisEncoding &encoding,
                               const text::TDecimalSeparators &separators);

// The text of the conversion error the toolkit raises for a text that is no number.
std::string NotAnIntegerMessage(const std::string &text);
std::string NotANumberMessage(const std::string &text);

} // namespace orventa::maps
