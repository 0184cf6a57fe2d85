/*
 * Feeds hand-written bytes to the language file parser, converts letters between UTF-8 and four
 * code pages, and stores a language choice on disk and reads it back. Parsing turns bytes into key
 * and text pairs in file order until a malformed line ends it, and the texts leave the parser
 * already in UTF-8. The tests that touch the disk share a fixture that starts each of them with an
 * empty folder, so no choice carries over from one to the next.
 */
#include "locale/language_file.h"
#include "locale/language_keys.h"
#include "locale/screen_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orventa::locale {
namespace {

using namespace std::string_literals;

TLanguageFileContent parse(std::string_view bytes, CharacterSet cs = CharacterSet::Default) {
    return ParseLanguageFile(bytes, cs);
}

TEST(ParseLanguageFile, TheSixthCharacterIsSkippedWhateverItIs) {
    // The key fills bytes 0 to 4 and the text begins at byte 6, so byte 5 is dropped unchecked.
    // The third line has no line feed and the fourth ends in CR LF; neither ending may change the
    // text.
    for (const char *line : {"10063 Polski\n", "10063-Polski\n", "10063\tPolski", "10063XPolski\r\n"}) {
        const auto c = parse(line);
        ASSERT_EQ(c.lines.size(), 1u) << line;
        EXPECT_EQ(c.lines[0].key, 10063);
        EXPECT_EQ(c.lines[0].text, "Polski") << line;
        EXPECT_FALSE(c.badLine);
    }
}

TEST(ParseLanguageFile, TextIsTakenUnchanged) {
    const auto c = parse("10109 RPM   \n10110   two  blanks \r\n10111 a\rb\n10112\n10113 \n");
    ASSERT_EQ(c.lines.size(), 5u);
    EXPECT_EQ(c.lines[0].text, "RPM   ");         // trailing blanks kept
    EXPECT_EQ(c.lines[1].text, "  two  blanks "); // only the CR before LF goes
    EXPECT_EQ(c.lines[2].text, "a\rb");           // a CR inside the line stays
    EXPECT_EQ(c.lines[3].text, "");               // exactly five characters: empty text
    EXPECT_EQ(c.lines[4].text, "");               // key and separator only
}

TEST(ParseLanguageFile, CommentsEmptyLinesAndTheLastLineWithoutLineFeed) {
    const auto c = parse("# a comment 10000 x\n#10001 y\r\n\n\r\n10002 last");
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0].key, 10002);
    EXPECT_EQ(c.lines[0].text, "last");
    EXPECT_TRUE(parse("# only comments\n#\n").lines.empty());
    EXPECT_TRUE(parse("").lines.empty());
    // Under the strict rule the same empty line is a bad key that ends the reading there.
    const auto strict =
        ParseLanguageFile("10000 File\n\r\n10001 never\n", CharacterSet::Default, EmptyLines::AreBadKeys);
    // The "\r\n" line is empty once its CR is gone, so badLine is set and yet holds "". Callers
    // must test whether it has a value, not whether it is empty.
    ASSERT_EQ(strict.lines.size(), 1u);
    ASSERT_TRUE(strict.badLine);
    EXPECT_EQ(*strict.badLine, "");
    EXPECT_EQ(ParseLanguageFile("# c\n10000 a\n", CharacterSet::Default, EmptyLines::AreBadKeys).lines.size(),
              1u);
}

TEST(ParseLanguageFile, ABadKeyStopsTheReadingAndKeepsWhatCameBefore) {
    struct Case {
        std::string bytes;
        std::size_t linesBefore;
        std::string bad;
    };
    // The first five bytes must all be digits: "1000 short" fails on its fifth byte, a blank, and
    // a leading blank moves the last digit out of the key. The bad line is handed back whole,
    // without its line feed.
    const Case cases[] = {
        {"10000 File\nabcde Oops\n10001 never\n", 1, "abcde Oops"},
        {"10000 File\n1000 short\n", 1, "1000 short"},
        {"10000 File\n123\n", 1, "123"},
        {" 10000 leading blank\n", 0, " 10000 leading blank"},
        {"1000A x\n", 0, "1000A x"},
    };
    for (const Case &k : cases) {
        const auto c = parse(k.bytes);
        EXPECT_EQ(c.lines.size(), k.linesBefore) << k.bytes;
        ASSERT_TRUE(c.badLine) << k.bytes;
        EXPECT_EQ(*c.badLine, k.bad);
    }
}

TEST(ParseLanguageFile, LaterLinesComeLaterAndKeysOutsideTheTableStillParse) {
    // The parser checks the shape of a key, not its meaning, and keeps duplicates in file order,
    // so applying the lines in sequence lets "B" replace "A".
    const auto c = parse("10063 A\n10063 B\n99999 nothing\n00000 zero\n");
    ASSERT_EQ(c.lines.size(), 4u);
    EXPECT_EQ(c.lines[1].text, "B");
    EXPECT_EQ(c.lines[2].key, 99999);
    EXPECT_TRUE(TargetsOfKey(99999).empty());
    EXPECT_TRUE(TargetsOfKey(0).empty());
}

TEST(CodePages, EachLanguageCodePageReadsItsLetters) {
    struct Case {
        CharacterSet cs;
        std::string bytes;
        std::string utf8;
    };
    // The same byte means different letters: E6 is ć in the Default row and ę in the Baltic one. A
    // wrong character set therefore gives plausible wrong text, not an error.
    const Case cases[] = {
        {CharacterSet::Default, "\xB3\xB9\xE6\xEA\xF1\xF3\x9C\x9F\xBF\xA3", "łąćęńóśźżŁ"},
        {CharacterSet::EastEurope, "\xE8\xE6\x9A\x9E\xF0\xC8", "čćšžđČ"},
        {CharacterSet::Cyrillic, "\xCF\xF0\xE8\xE2\xE5\xF2 \xB8\xA8", "Привет ёЁ"},
        {CharacterSet::Baltic, "\xE0\xE8\xE6\xEB\xE1\xF0\xF8\xFB\xFE", "ąčęėįšųūž"},
        {CharacterSet::Default, "\xE4\xF6\xFC\xDF\xE9", "äöüßé"},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(ToUtf8(k.bytes, k.cs), k.utf8) << k.utf8;
        EXPECT_EQ(FromUtf8(k.utf8, k.cs), k.bytes) << k.utf8;
    }
}

TEST(CodePages, UndefinedBytesAndForeignLetters) {
    // Decoding replaces a single undefined byte with U+FFFD (EF BF BD) and keeps its neighbours,
    // while encoding gives no value at all when a letter has no byte in the code page.
    EXPECT_EQ(ToUtf8("a\x98z", CharacterSet::Cyrillic), "a\xEF\xBF\xBDz"); // 0x98 is undefined in 1251
    EXPECT_FALSE(FromUtf8("è", CharacterSet::Default));                    // no grave accents in 1250
    EXPECT_FALSE(FromUtf8("Ж", CharacterSet::Baltic));
    EXPECT_EQ(ParseLanguageFile("10109 \xCE\xE1\xEE\xF0\xEE\xF2\xFB\n", CharacterSet::Cyrillic).lines[0].text,
              "Обороты");
}

TEST(Languages, NumbersFilesCharsetsAndMenuOrder) {
    const TLanguage *ru = LanguageByNumber(3);
    ASSERT_TRUE(ru);
    EXPECT_EQ(ru->file, "rosyjski.txt");
    EXPECT_EQ(ru->charset, CharacterSet::Cyrillic);
    EXPECT_EQ(LanguageByNumber(4)->file, "niemiecki1.txt");
    EXPECT_FALSE(LanguageByNumber(4)->visible);
    EXPECT_EQ(LanguageByNumber(5)->charset, CharacterSet::Baltic);
    EXPECT_EQ(LanguageByNumber(8)->charset, CharacterSet::EastEurope);
    EXPECT_FALSE(LanguageByNumber(0));
    EXPECT_FALSE(LanguageByNumber(9));
    // The digit 4 appears in the order although language 4 is not visible, so MenuLanguages does
    // not filter; a menu has to look at the visible flag itself.
    std::string order;
    for (const TLanguage &l : MenuLanguages())
        order += std::to_string(l.number);
    EXPECT_EQ(order, "24135678");
}

class ChoiceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the name, hence the removal before the folder is created.
        dir = std::filesystem::temp_directory_path() / ("orventa_locale_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void store(const std::string &bytes) { ASSERT_TRUE(WriteFileAtomically(dir / "jezyk.txt", bytes)); }
    std::filesystem::path dir;
};

TEST_F(ChoiceFiles, JezykTxtHoldsTheNumberAsAByte) {
    EXPECT_EQ(ReadLanguageChoice(dir), 1); // missing file: Polish
    // The s suffix keeps "\x00" one byte long; as a plain C string it would be empty and fall into
    // the other case, which gives 1 instead of no value. The first byte alone decides, so
    // "\x08more" is 8, while the character '1' is byte 49 and out of range.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"\x03"s, 3},
        {"\x04"s, 4},
        {"\x08more"s, 8},
        {"\x09"s, std::nullopt},
        {"\x00"s, std::nullopt},
        {"1"s, std::nullopt},
        {""s, 1},
    };
    for (const auto &[bytes, expected] : cases) {
        store(bytes);
        EXPECT_EQ(ReadLanguageChoice(dir), expected) << int(bytes.empty() ? -1 : bytes[0]);
    }
    ASSERT_TRUE(WriteLanguageChoice(dir, 7));
    EXPECT_EQ(ReadWholeFile(dir / "jezyk.txt"), "\x07"s);
    // The atomic write leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST_F(ChoiceFiles, ChoiceFilesThatAreNoRegularFilesCountAsMissingAndStayAsTheyAre) {
    // A folder, and a FIFO with no writer (reading it must not block).
    for (const bool fifo : {false, true}) {
        for (const char *name : {"jezyk.txt", "rozdz.txt"}) {
            const auto file = dir / name;
            // The FIFO pass finds the folders left by the first pass, and mkfifo fails on a name
            // that exists.
            std::filesystem::remove_all(file);
            if (fifo) {
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            } else {
                std::filesystem::create_directory(file);
            }
        }
        EXPECT_EQ(ReadLanguageChoice(dir), 1);
        EXPECT_EQ(ReadLayoutChoice(dir), 0);
        // A rename over a FIFO would succeed and replace it, so the writer cannot rely on the
        // rename to fail and has to look at the file type.
        EXPECT_FALSE(WriteLanguageChoice(dir, 2));
        EXPECT_FALSE(WriteLayoutChoice(dir, 1));
        const auto status = std::filesystem::status(dir / "jezyk.txt");
        EXPECT_EQ(status.type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
        EXPECT_EQ(std::filesystem::status(dir / "rozdz.txt").type(), status.type());
    }
}

TEST_F(ChoiceFiles, AnUnwritableFolderReportsFailureAndKeepsTheOldChoice) {
    ASSERT_TRUE(WriteLanguageChoice(dir, 2));
    EXPECT_FALSE(WriteLanguageChoice(dir / "missing-folder", 3));
    EXPECT_EQ(ReadLanguageChoice(dir), 2);
}

TEST_F(ChoiceFiles, LanguageFilesAreFoundInLangFirstThenTheDataFolders) {
    const auto data = dir / "share";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(WriteFileAtomically(data / "angielski.txt", "10000 File\n"));
    // A folder that does not exist, such as "nowhere", is passed over and the search goes on with
    // the next one.
    EXPECT_EQ(FindLanguageFile("angielski.txt", dir, {dir / "nowhere", data}), data / "angielski.txt");
    std::filesystem::create_directories(dir / "lang");
    ASSERT_TRUE(WriteFileAtomically(dir / "lang" / "angielski.txt", "10000 File\n"));
    EXPECT_EQ(FindLanguageFile("angielski.txt", dir, {data}), dir / "lang" / "angielski.txt");
    EXPECT_FALSE(FindLanguageFile("rosyjski.txt", dir, {data}));
}

} // namespace
} // namespace orventa::locale
