/*
 * Converts language-file text between its code page and UTF-8, parses the key lines, and finds,
 * reads and replaces the files themselves, including the one-byte file that remembers the chosen
 * language. Both directions of conversion share byte tables that are built through iconv on first
 * use and stay unchanged afterwards. ParseLanguageFile passes its texts through ToUtf8, so the
 * caller must name the character set the file was written in. The language list is ordered by
 * number, and LanguageByNumber also serves as the range check for the byte read from the choice
 * file.
 */
#include "locale/language_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <mutex>
#include <span>

namespace orventa::locale {

namespace {

// The characters of one single-byte code page, as UTF-8, by byte value; built once with iconv.
using ByteTable = std::array<std::string, 256>;

// The table is complete even if iconv does not know the code page: bytes below 0x80 stand for
// themselves and the upper 128 become U+FFFD, so ASCII text still converts.
ByteTable buildTable(std::string_view codePage) {
    ByteTable table;
    const std::string name(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    for (int b = 0; b < 256; ++b) {
        std::string &out = table[static_cast<std::size_t>(b)];
        if (b < 0x80) {
            out = std::string(1, static_cast<char>(b));
            continue;
        }
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            orventa::text::AppendUtf8(out, 0xFFFD);
            continue;
        }
        char in = static_cast<char>(b);
        char buffer[8];
        char *inPtr = &in;
        char *outPtr = buffer;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof buffer;
        // Puts the descriptor back into its initial state, so a byte that failed cannot influence
        // the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Leftover input counts as a failure as much as an error result does. For byte 0xB9 in
        // CP1250, iconv writes C4 85 and moves outPtr by 2, so two bytes are stored.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            orventa::text::AppendUtf8(out, 0xFFFD);
        else
            out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return table;
}

// The first call builds the three tables together, whichever set it asks for; call_once makes
// other threads wait until they are finished. The reference stays valid because the tables are
// static.
const ByteTable &tableFor(CharacterSet charset) {
    static std::once_flag once;
    static ByteTable cp1250, cp1251, cp1257;
    std::call_once(once, [] {
        cp1250 = buildTable("CP1250");
        cp1251 = buildTable("CP1251");
        cp1257 = buildTable("CP1257");
    });
    switch (charset) {
    case CharacterSet::Cyrillic:
        return cp1251;
    case CharacterSet::Baltic:
        return cp1257;
    case CharacterSet::Default:
    case CharacterSet::EastEurope:
        break;
    }
    return cp1250;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Entry n must sit at index n - 1, because LanguageByNumber picks by position and does not compare
// `number`. The item names are the ones that keys 10061 to 10068 caption in language_keys.cpp.
const std::vector<TLanguage> &languagesByNumber() {
    static const std::vector<TLanguage> languages = {
        {1, "Polski1", "Polski", "polski.txt", CharacterSet::Default, true},
        {2, "Angielski1", "Angielski", "angielski.txt", CharacterSet::Default, true},
        {3, "Rosyjski1", "Rosyjski", "rosyjski.txt", CharacterSet::Cyrillic, true},
        {4, "Niemiecki1", "Niemiecki", "niemiecki1.txt", CharacterSet::Default, false},
        {5, "Litewski1", "litewski (lt)", "litewski.txt", CharacterSet::Baltic, false},
        {6, "Wloski1", "wloski", "wloski.txt", CharacterSet::Default, false},
        {7, "Serbski1", "serbski", "serbski.txt", CharacterSet::Default, true},
        {8, "Chorwacki1", "chorwacki", "chorwacki.txt", CharacterSet::EastEurope, true},
    };
    return languages;
}

} // namespace

std::string ToUtf8(std::string_view bytes, CharacterSet charset) {
    const ByteTable &table = tableFor(charset);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out += table[static_cast<unsigned char>(c)];
    return out;
}

// Looks each character up by scanning the table, and the lowest matching byte wins. U+FFFD is
// refused because it marks undefined bytes and would otherwise turn into the first of them.
std::optional<std::string> FromUtf8(std::string_view utf8, CharacterSet charset) {
    const ByteTable &table = tableFor(charset);
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone decides the length: 0xC4 is below 0xE0, so C4 85 is taken as one
        // character. A sequence cut off by the end of the text matches no entry and gives nullopt.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view character = utf8.substr(i, length);
        bool found = false;
        for (int b = 0; b < 256 && !found; ++b) {
            if (table[static_cast<std::size_t>(b)] == character && character != "\xEF\xBF\xBD") {
                out += static_cast<char>(b);
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
        i += length;
    }
    return out;
}

const TLanguage *LanguageByNumber(int number) {
    const auto &all = languagesByNumber();
    if (number < 1 || number > static_cast<int>(all.size()))
        return nullptr;
    return &all[static_cast<std::size_t>(number - 1)];
}

const std::vector<TLanguage> &MenuLanguages() {
    static const std::vector<TLanguage> menu = [] {
        std::vector<TLanguage> m;
        // Items whose `visible` is false are listed too; testing the flag is left to the user of
        // the list.
        for (const int n : {2, 4, 1, 3, 5, 6, 7, 8})
            m.push_back(*LanguageByNumber(n));
        return m;
    }();
    return menu;
}

TLanguageFileContent ParseLanguageFile(std::string_view bytes, CharacterSet charset, EmptyLines emptyLines) {
    TLanguageFileContent content;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        // After a last line without a line feed this is size + 1, which ends the loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if ((line.empty() && emptyLines == EmptyLines::Skip) || (!line.empty() && line.front() == '#'))
            continue;
        const std::string_view key = line.substr(0, 5);
        // A line of fewer than five characters is a bad key too. The lines collected before it are
        // kept.
        if (key.size() < 5 || !std::all_of(key.begin(), key.end(), isDigit)) {
            content.badLine = ToUtf8(line, charset);
            break;
        }
        const int number = (key[0] - '0') * 10000 + (key[1] - '0') * 1000 + (key[2] - '0') * 100 +
                           (key[3] - '0') * 10 + (key[4] - '0');
        // A line of five or six characters has no text, but its key is still stored, with an empty
        // one.
        const std::string_view text = line.size() > 6 ? line.substr(6) : std::string_view{};
        content.lines.push_back({number, ToUtf8(text, charset)});
    }
    return content;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path &path) {
    return platform::ReadRegularFile(path, kMaxLanguageFileBytes);
}

bool WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes) {
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    return platform::WriteFileAtomically(path, std::span<const std::uint8_t>(data, bytes.size()));
}

std::optional<int> ReadLanguageChoice(const std::filesystem::path &startDirectory) {
    const std::optional<std::string> data = ReadWholeFile(startDirectory / kLanguageChoiceFile);
    if (!data || data->empty())
        return 1;
    // The byte's value is the number: 0x03 chooses language 3, while the character '3' is 51 and
    // gives nullopt.
    const int number = static_cast<unsigned char>((*data)[0]);
    if (!LanguageByNumber(number))
        return std::nullopt;
    return number;
}

bool WriteLanguageChoice(const std::filesystem::path &startDirectory, int number) {
    // Stored as a raw byte, 0x02 for language 2, which is the form ReadLanguageChoice expects.
    const char byte = static_cast<char>(number);
    return WriteFileAtomically(startDirectory / kLanguageChoiceFile, std::string_view(&byte, 1));
}

std::filesystem::path SourceTreeLanguageFolder() {
#ifdef ORVENTA_SOURCE_LANG_DIR
    return ORVENTA_SOURCE_LANG_DIR;
#else
    return {};
#endif
}

std::optional<std::filesystem::path>
FindLanguageFile(std::string_view fileName, const std::filesystem::path &startDirectory,
                 const std::vector<std::filesystem::path> &dataDirectories) {
    std::vector<std::filesystem::path> folders{startDirectory / "lang"};
    folders.insert(folders.end(), dataDirectories.begin(), dataDirectories.end());
    // The first readable match wins, so a file in the start directory's `lang` takes precedence
    // over one of the same name in a data folder.
    for (const auto &folder : folders) {
        const std::filesystem::path candidate = folder / fileName;
        if (platform::IsReadableRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace orventa::locale
