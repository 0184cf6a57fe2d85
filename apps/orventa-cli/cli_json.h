#pragma once
// The little JSON the --json outputs need: strings quoted and escaped (UTF-8 passes through; a byte
// that is no part of valid UTF-8, as in a file name written in another encoding, becomes U+FFFD, and
// the first time that happens a note on stderr says so).

#include "text/safe_text.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace orventa::cli {

inline std::string JsonString(std::string_view raw) {
    static bool said = false;
    int replaced = 0;
    const std::string text = text::ValidUtf8(raw, &replaced);
    if (replaced > 0 && !said) {
        said = true;
        std::fputs("orventa-cli: note: a text holds bytes that are no UTF-8; the JSON gives each as U+FFFD\n",
                   stderr);
    }
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

} // namespace orventa::cli
