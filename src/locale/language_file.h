#pragma once
// Language files: lines of a five-digit key, one separator character and a text, in the code page
// of their language; the eight languages of the "Jezyk" menu; the remembered choice in jezyk.txt.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::locale {

// The font character sets the languages name, and the code page each is read in.
enum class CharacterSet : int {
    Default = 1,      // the system default: Central European (code page 1250)
    Baltic = 186,     // code page 1257
    Cyrillic = 204,   // code page 1251
    EastEurope = 238, // code page 1250
};

// Converts text in the code page of `charset` to UTF-8. A byte that the code page leaves undefined
// becomes U+FFFD.
std::string ToUtf8(std::string_view bytes, CharacterSet charset);

// Converts UTF-8 text to the code page of `charset`; nullopt when a character has no place in it.
std::optional<std::string> FromUtf8(std::string_view utf8, CharacterSet charset);

struct TLanguage {
    int number;               // 1 to 8, the byte stored in jezyk.txt
    std::string_view item;    // its menu item
    std::string_view caption; // the item's built-in caption
    std::string_view file;    // the file name in the folder `lang`
    CharacterSet charset;
    bool visible; // the menu shows the item
};

// The eight languages by number; nullptr for any other number.
const TLanguage *LanguageByNumber(int number);
// In the order of the "Jezyk" menu.
const std::vector<TLanguage> &MenuLanguages();

// One key line of a language file, its text already UTF-8.
struct TLanguageLine {
    int key;
    std::string text;
};

struct TLanguageFileContent {
    std::vector<TLanguageLine> lines; // in file order, up to the line that stopped the reading
    // Set when a line's first five characters are not a decimal number: that line's text (UTF-8).
    std::optional<std::string> badLine;
};

// Reads the bytes of a language file: a line that starts with '#' is a comment; any other line
// holds the key in its first five characters, skips the sixth whatever it is, and takes the rest up
// to the line feed as the text, unchanged. A CR before the line feed is not part of the line. The
// last line counts even without a line feed. An empty line is passed over, or, under
// EmptyLines::AreBadKeys (the strict rule files must also read under), stops the reading as a bad key.
enum class EmptyLines { Skip, AreBadKeys };
TLanguageFileContent ParseLanguageFile(std::string_view bytes, CharacterSet charset,
                                       EmptyLines emptyLines = EmptyLines::Skip);

// Largest language or settings file read; anything beyond is not read.
inline constexpr std::size_t kMaxLanguageFileBytes = 16 * 1024 * 1024;

// The whole content of a file; nullopt when it is no regular file (a folder, a FIFO, a device), or
// cannot be opened or read: such a file counts as missing, and reading it never blocks.
std::optional<std::string> ReadWholeFile(const std::filesystem::path &path);

// Replaces `path` with `bytes` atomically: a temporary file in the same folder is written, flushed
// and renamed over it. Returns false (and leaves the old file) on any failure.
bool WriteFileAtomically(const std::filesystem::path &path, std::string_view bytes);

inline constexpr std::string_view kLanguageChoiceFile = "jezyk.txt";

// The language chosen at start-up from jezyk.txt in `startDirectory`: a missing or empty file
// chooses 1 (Polish); a first byte of 1 to 8 chooses that language; any other byte none.
std::optional<int> ReadLanguageChoice(const std::filesystem::path &startDirectory);

// Writes the number as one byte to jezyk.txt in `startDirectory`; false when it cannot.
bool WriteLanguageChoice(const std::filesystem::path &startDirectory, int number);

// The `lang` folder of the source tree this program was built from.
std::filesystem::path SourceTreeLanguageFolder();

// Where a language file is looked for, in order: `lang` in the start directory, then each of
// `dataDirectories` (the program's installed data folder, the source tree's `lang`).
std::optional<std::filesystem::path>
FindLanguageFile(std::string_view fileName, const std::filesystem::path &startDirectory,
                 const std::vector<std::filesystem::path> &dataDirectories);

} // namespace orventa::locale
