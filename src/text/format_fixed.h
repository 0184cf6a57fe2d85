// The one number-to-text rule of every display of the system.
#pragma once

#include <string>

namespace orventa::text {

// Writes `value` in fixed notation with exactly `decimals` decimals (0 to 18) and `separator` as the
// decimal separator.
//
// `precision` is raised to at least 2 and lowered to at most 18 significant digits. The exact decimal
// value of the stored double is rounded half away from zero to that many significant digits or to
// `decimals` decimals, whichever keeps fewer digits; missing decimals are written as zeros. So with ','
// (1.5, 1, 1) gives "1,5", (12.3456, 4, 2) gives "12,35", and 1.45, whose stored value lies just below
// 1.45, with (1, 2) gives "1,40".
//
// When the rounded integer part has more digits than the precision, the value is written in scientific
// form instead: the rounded significant digits with trailing zeros dropped, the separator only when
// digits follow it, then "E" and the decimal exponent without leading zeros or plus sign, e.g.
// (123456, 4, 2) gives "1,235E5" and (-1e20, 2, 1) gives "-1E20". The decimals do not apply there.
//
// A value that rounds to zero is written without a minus sign ("0,00"). NaN and infinities are
// written "NAN", "INF" and "-INF".
std::string FormatFixed(double value, int precision, int decimals, char separator);

} // namespace orventa::text
