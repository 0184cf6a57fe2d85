// The language file reader on arbitrary bytes in each code page: it stops at the end of the data,
// every key it passes on is a five-digit number, and every text converts back to the bytes it came
// from wherever the code page defines them all.

#include "locale/language_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace orventa::locale;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto lineFeeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    for (const CharacterSet cs :
         {CharacterSet::Default, CharacterSet::Cyrillic, CharacterSet::Baltic, CharacterSet::EastEurope}) {
        const TLanguageFileContent content = ParseLanguageFile(bytes, cs);
        check(content.lines.size() <= lineFeeds + 1);
        for (const TLanguageLine &line : content.lines) {
            check(line.key >= 0 && line.key <= 99999);
            if (line.text.find("\xEF\xBF\xBD") == std::string::npos) {
                const auto back = FromUtf8(line.text, cs);
                check(back.has_value());
                check(ToUtf8(*back, cs) == line.text);
            }
        }
    }
    return 0;
}
