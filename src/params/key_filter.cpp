/*
 * Decides for one typed character whether it passes, changes or is dropped. Digits, Backspace and
 * Enter pass under each filter, so the switch deals only with signs and separators.
 */
#include "params/key_filter.h"

namespace orventa::params {

std::optional<char> FilterKey(KeyFilter filter, char typed, const text::TDecimalSeparators &separators) {
    if (filter == KeyFilter::None)
        return typed;
    if ((typed >= '0' && typed <= '9') || typed == kBackspaceKey || typed == kEnterKey)
        return typed;
    switch (filter) {
    case KeyFilter::Decimal:
        // With ',' as the UI separator and '.' as the other, both keys enter ','.
        if (typed == separators.UiDecimalSeparator || typed == separators.AltDecimalSeparator)
            return separators.UiDecimalSeparator;
        return std::nullopt;
    case KeyFilter::SignedInteger:
        if (typed == '+' || typed == '-')
            return typed;
        return std::nullopt;
    case KeyFilter::SignedDecimal:
        if (typed == '+' || typed == '-')
            return typed;
        // Here '.' and ',' are accepted whatever separators are configured.
        if (typed == '.' || typed == ',')
            return separators.UiDecimalSeparator;
        return std::nullopt;
    case KeyFilter::Digits:
    case KeyFilter::None:
        break;
    }
    return std::nullopt;
}

} // namespace orventa::params
