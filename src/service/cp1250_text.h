#pragma once
// The car record keeps its texts as single bytes of code page 1250 (Central European). The rest of
// the system works in UTF-8; these two functions convert between the two.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::service {

// Each byte becomes one character. The five bytes code page 1250 leaves unassigned (0x81, 0x83,
// 0x88, 0x90, 0x98) become the control characters of the same number, so nothing is lost.
std::string Cp1250ToUtf8(const std::uint8_t *bytes, std::size_t count);

// Each character becomes one byte. A character code page 1250 cannot hold, and every malformed
// UTF-8 sequence, becomes '?'. Converting the result back gives the same text wherever nothing was
// replaced.
std::vector<std::uint8_t> Utf8ToCp1250(std::string_view text);

// Number of characters (code points) of UTF-8 text; a malformed sequence counts as one character.
std::size_t Utf8Length(std::string_view text);

} // namespace orventa::service
