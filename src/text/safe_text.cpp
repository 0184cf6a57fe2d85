/*
 * Rebuilds outside text for a terminal, for JSON or for a file name, one UTF-8 sequence at a time.
 * The three public functions share one loop: a decoder gives the length and code point at the
 * current byte, or 0 if nothing valid starts there. The loop then moves on by that length, or by
 * one byte after a 0, so it always ends. The functions differ in what they put in place of bad
 * bytes and control characters.
 */
#include "text/safe_text.h"

#include <cstdio>

namespace orventa::text {

namespace {

// The length of the valid UTF-8 sequence at `i` and its code point; 0 when the byte starts none.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t &code) {
    // Through unsigned char, because a plain char may be signed and 0xC3 would then compare as a
    // negative number.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    // C0 and C1 could start only overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // no range takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop below reads past it.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Six more bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 AF would decode to 0x2F, a '/' in disguise, but stays below the 0x800 that three bytes
    // must reach.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

} // namespace

std::string TerminalSafe(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    char escape[12];
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = sequenceAt(text, i, code);
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += escape;
            ++i;
            continue;
        }
        // A carriage return is escaped even with `keepLineBreaks`, as it would let later text
        // overwrite the line.
        if (isControl(code) && !(keepLineBreaks && (code == '\n' || code == '\t'))) {
            if (code < 0x80) {
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(code));
            } else {
                // Four digits are enough: the highest code isControl names is U+2069.
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(code));
            }
            out += escape;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string ValidUtf8(std::string_view text, int *replaced) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = sequenceAt(text, i, code);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            if (replaced) {
                ++*replaced;
            }
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string SafeFileNamePart(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        std::size_t length = sequenceAt(text, i, code);
        std::string piece;
        if (length == 0) {
            length = 1; // no UTF-8: left out
        } else if (code == ' ' || code == '\t') {
            piece = "-";
        } else if (!isControl(code) &&
                   (code >= 0x80 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(code)) ==
                                        std::string_view::npos)) {
            piece = std::string(text.substr(i, length));
        }
        i += length;
        // Ends at the first character that does not fit, so none is split and no later, shorter
        // one slips in.
        if (out.size() + piece.size() > maxBytes) {
            break;
        }
        out += piece;
    }
    // No leading dots ("..", a hidden file) and no trailing ones or dashes.
    const auto first = out.find_first_not_of(".-");
    if (first == std::string::npos) {
        return {};
    }
    // Trimmed after the length cut, so a dash left at the cut goes too: "..a b.." became "..a-b.."
    // and ends as "a-b".
    out.erase(0, first);
    out.erase(out.find_last_not_of(".-") + 1);
    return out;
}

} // namespace orventa::text
