#pragma once
// Texts that come from outside (a controller's car record, a file's name, a library row) shown on a
// terminal or put into JSON. Anyone can program 120 bytes into a controller: an escape sequence among
// them must not reach the terminal, and bytes that are no UTF-8 must not make the JSON invalid.

#include <string>
#include <string_view>

namespace orventa::text {

// The text with every control character shown as an escape instead of being sent: C0 controls and
// DEL as "\x1b" and the like, C1 controls, line and paragraph separators and the bidirectional
// overrides as "\u202e" and the like, and each byte that is no part of valid UTF-8 as "\xff".
// `keepLineBreaks`: a line feed (and a tab) stays as it is, for texts of several lines.
std::string TerminalSafe(std::string_view text, bool keepLineBreaks = false);

// The text as valid UTF-8: each byte that is no part of a valid sequence becomes U+FFFD. `replaced`
// (when given) is increased by the number of bytes replaced.
std::string ValidUtf8(std::string_view text, int *replaced = nullptr);

// A name for a file to save, made of outside text: no '/', no '\', no control characters, no name of
// dots alone (".", ".."), no leading dot; blanks become '-'; at most `maxBytes` bytes (whole
// characters); empty when nothing usable is left.
std::string SafeFileNamePart(std::string_view text, std::size_t maxBytes = 64);

} // namespace orventa::text
