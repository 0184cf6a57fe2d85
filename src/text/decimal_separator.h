// The decimal separator of the user's number format, and the parsing of numbers the user types.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orventa::text {

// `UiDecimalSeparator` is the separator every number is written and read with; `AltDecimalSeparator`
// is the other of '.' and ','. Number entry accepts both: the key filters turn the other one into the
// user's separator as it is typed, and text set by the program may carry either.
struct TDecimalSeparators {
    char UiDecimalSeparator = '.';
    char AltDecimalSeparator = ',';
};

// The pair for a given user separator: ',' gives {',', '.'}; any other character gives {'.', ','}.
TDecimalSeparators DecimalSeparatorsFor(char uiSeparator);

// The separator of the named locale ("pl_PL.UTF-8", "C"); an empty name means the user's locale from
// the environment (LC_ALL, LC_NUMERIC, LANG). A locale that is not installed, or whose decimal point is
// neither '.' nor ',', gives '.'. The process's global locale is not changed.
TDecimalSeparators DetectDecimalSeparators(const char *localeName = "");

// The separators of the running program: detected from the environment the first time they are
// needed, unless set before.
const TDecimalSeparators &ProgramDecimalSeparators();
void SetProgramDecimalSeparators(TDecimalSeparators separators);

// A number typed by the user, read as a 32-bit float: optional blanks, an optional sign, digits with
// either separator (at most one), optionally an exponent ("E" or "e", a sign, digits), optional blanks.
// "5," and ",5" are numbers; empty text, a lone sign or separator, other characters, two separators,
// infinity, NaN and values beyond the float range are not (nullopt: the caller reports the conversion
// error and writes nothing).
std::optional<float> ParseUserFloat(std::string_view text, const TDecimalSeparators &separators);

// An integer typed by the user: optional blanks, an optional sign, decimal digits, optional blanks.
// nullopt for anything else and for values outside the 32-bit range.
std::optional<std::int32_t> ParseUserInt(std::string_view text);

} // namespace orventa::text
