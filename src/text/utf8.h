#pragma once
// UTF-8, the encoding of all text in memory: appending one code point.

#include <string>

namespace orventa::text {

// Appends `c` (at most U+FFFF: the characters of the single-byte code pages and U+FFFD) as UTF-8.
void AppendUtf8(std::string &out, char32_t c);

} // namespace orventa::text
