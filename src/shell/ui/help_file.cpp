/*
 * Finds the help text by trying candidate paths in order of preference and returning the first one
 * the data file search finds.
 */
#include "shell/ui/help_file.h"

#include "locale/language_file.h"
#include "platform/data_paths.h"

#include <string>
#include <vector>

namespace orventa::shell::ui {

QString FindHelpFile() {
    if (const auto help = platform::FindDataFile("help.txt"))
        return QString::fromStdString(help->string());
    return {};
}

QString FindHelpFile(int number) {
    std::vector<std::string> candidates;
    const locale::TLanguage *language = locale::LanguageByNumber(number);
    if (language && number != 1)
        candidates.push_back("help/" + std::string(language->file));
    // Also covers an unknown number, whose lookup gave null. Number 1 skips both help/ paths and
    // goes straight to help.txt; number 2 lists its path twice, which only repeats a lookup.
    if (const locale::TLanguage *english = locale::LanguageByNumber(2); english && number != 1)
        candidates.push_back("help/" + std::string(english->file));
    candidates.emplace_back("help.txt");
    for (const std::string &candidate : candidates)
        if (const auto help = platform::FindDataFile(candidate))
            return QString::fromStdString(help->string());
    return {};
}

} // namespace orventa::shell::ui
