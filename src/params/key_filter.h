#pragma once
// The character filters of the parameter pages' number fields: each typed character either reaches
// the field (possibly changed into the user's decimal separator) or is discarded.

#include "text/decimal_separator.h"

#include <optional>

namespace orventa::params {

enum class KeyFilter {
    None,          // every character passes
    Digits,        // '0'..'9', Backspace, Enter
    Decimal,       // digits and UiDecimalSeparator; AltDecimalSeparator becomes UiDecimalSeparator
    SignedInteger, // digits, '+', '-'
    SignedDecimal, // digits, '+', '-'; '.' and ',' both become UiDecimalSeparator
};

inline constexpr char kBackspaceKey = '\b';
inline constexpr char kEnterKey = '\r';

// The character that reaches the field, or nullopt when it is discarded.
std::optional<char> FilterKey(KeyFilter filter, char typed, const text::TDecimalSeparators &separators);

} // namespace orventa::params
