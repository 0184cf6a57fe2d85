// The terminal tool's command table against what is written about the commands elsewhere: the man
// page's COMMANDS section and the bash and zsh completions. A command added to the table and not
// to them (or left in them after it went) fails here, with the command and the file named.

#include "cli_command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orventa::cli::CliCommand;
using orventa::cli::CliCommands;
using Words = std::set<std::string>;

std::string readData(const std::string &relative) {
    std::ifstream in(std::string(ORVENTA_DATA_DIR) + "/" + relative);
    EXPECT_TRUE(in) << relative;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Words split(std::string_view text) {
    Words words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

std::string firstWord(std::string_view name) {
    return std::string(name.substr(0, name.find(' ')));
}

// What the table says per command word: its options (all its rows together), its subcommands in
// table order and the summary of its first row.
struct Command {
    Words Options;
    std::vector<std::string> Subcommands;
    std::string Summary;
};
std::map<std::string, Command> commandsByWord() {
    std::map<std::string, Command> out;
    for (const CliCommand &row : CliCommands()) {
        const std::string word = firstWord(row.Name);
        const bool first = !out.contains(word);
        Command &c = out[word];
        if (first)
            c.Summary = std::string(row.Summary);
        for (const std::string &o : split(row.Options))
            c.Options.insert(o);
        if (row.Name.size() > word.size())
            c.Subcommands.push_back(std::string(row.Name.substr(word.size() + 1)));
    }
    return out;
}

std::string joined(const std::vector<std::string> &words) {
    std::string out;
    for (const std::string &w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

Words optionTokens(const std::string &text, const std::regex &pattern) {
    Words out;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        out.insert((*it)[1].str());
    return out;
}

TEST(CliCommandTable, RowsAreWhole) {
    const std::regex option(R"((--[a-z][a-z-]*))");
    std::set<std::string> forms;
    for (const CliCommand &row : CliCommands()) {
        const std::string name(row.Name);
        EXPECT_NE(row.Run, nullptr) << name;
        EXPECT_FALSE(row.Help.empty()) << name;
        EXPECT_TRUE(forms.insert(name + " " + std::string(row.Arguments)).second) << "twice: " << name;
        // Every option the arguments show is one the row says it takes.
        const Words taken = split(row.Options);
        for (const std::string &o : optionTokens(std::string(row.Arguments), option))
            EXPECT_TRUE(taken.contains(o)) << name << " shows " << o << " but its Options lack it";
        // The first row of a command word names it for the completion.
        if (orventa::cli::FindCliCommand(firstWord(row.Name)) == nullptr)
            ADD_FAILURE() << name << ": no row of its own for " << firstWord(row.Name);
    }
    for (const auto &[word, c] : commandsByWord())
        EXPECT_FALSE(c.Summary.empty()) << word << ": its first row has no summary";
}

TEST(CliCommandTable, UsageListsEveryRow) {
    const std::string usage = orventa::cli::CliUsage();
    for (const CliCommand &row : CliCommands()) {
        const std::string head =
            "\n  " + std::string(row.Name) + (row.Arguments.empty() ? "" : " ") + std::string(row.Arguments);
        EXPECT_NE(usage.find(head), std::string::npos) << row.Name;
    }
    EXPECT_EQ(usage.find("\n\n\n"), std::string::npos);
}

// The man page's COMMANDS section: an entry starts at .TP and its heading lines (the line after .TP
// or .TQ) begin with the command's words; it ends at the next .TP, .SS, .PP or .SH.
struct ManEntry {
    std::vector<std::string> Headings;
    std::string Text;
};
std::string unescaped(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\f[RPIB])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(^\.[A-Z]{1,2}\s*)"), "");
    line = std::regex_replace(line, std::regex("\""), "");
    line = std::regex_replace(line, std::regex(R"(\s+)"), " ");
    return std::regex_replace(line, std::regex(R"(^ | $)"), "");
}
std::vector<ManEntry> manEntries() {
    std::istringstream in(readData("man/orventa-cli.1"));
    std::vector<ManEntry> entries;
    bool inCommands = false, heading = false, inEntry = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) {
            inCommands = line == ".SH COMMANDS";
            inEntry = false;
            continue;
        }
        if (!inCommands)
            continue;
        if (line == ".TP") {
            entries.emplace_back();
            inEntry = heading = true;
        } else if (line == ".TQ") {
            heading = true;
        } else if (line.rfind(".SS", 0) == 0 || line.rfind(".PP", 0) == 0) {
            inEntry = false;
        } else if (inEntry) {
            const std::string text = unescaped(line);
            if (heading)
                entries.back().Headings.push_back(text);
            entries.back().Text += text + " ";
            heading = false;
        }
    }
    return entries;
}

TEST(CliCommandTable, ManPageDescribesEveryCommand) {
    // Each heading belongs to the row with the longest name it starts with.
    std::map<std::string, std::string> texts; // row name -> its entries' text
    for (const ManEntry &entry : manEntries()) {
        for (const std::string &heading : entry.Headings) {
            std::string owner;
            for (const CliCommand &row : CliCommands()) {
                const std::string name(row.Name);
                if ((heading == name || heading.rfind(name + " ", 0) == 0) && name.size() > owner.size())
                    owner = name;
            }
            EXPECT_FALSE(owner.empty()) << "the man page describes a command the table lacks: " << heading;
            texts[owner] += entry.Text;
        }
    }
    const std::regex option(R"((--[a-z][a-z-]*))");
    for (const CliCommand &row : CliCommands()) {
        const std::string name(row.Name);
        ASSERT_TRUE(texts.contains(name)) << "the man page's COMMANDS lack " << name;
        const Words described = optionTokens(texts[name], option);
        for (const std::string &o : split(row.Options))
            EXPECT_TRUE(described.contains(o)) << "the man page's entry for " << name << " lacks " << o;
    }
}

TEST(CliCommandTable, BashCompletionOffersEveryCommandAndOption) {
    const std::string bash = readData("completions/orventa-cli");
    const auto commands = commandsByWord();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bash, m, std::regex(R"re(local commands="([^"]*)")re")));
    Words expected;
    for (const auto &[word, c] : commands)
        expected.insert(word);
    EXPECT_EQ(split(m[1].str()), expected) << "the bash completion's command list";

    // Lines "live) options+=" --count --csv" ;;" and "a | b) options+=...".
    std::map<std::string, Words> offered;
    const std::regex line(R"re(\n\s*([a-z| -]+)\)\s*options\+=" ([^"]*)")re");
    for (std::sregex_iterator it(bash.begin(), bash.end(), line), end; it != end; ++it)
        for (const std::string &word : split(std::regex_replace((*it)[1].str(), std::regex(R"(\|)"), " ")))
            offered[word] = split((*it)[2].str());
    for (const auto &[word, c] : commands) {
        EXPECT_EQ(offered[word], c.Options) << "the bash completion's options of " << word;
        if (!c.Subcommands.empty()) {
            EXPECT_NE(bash.find("compgen -W \"" + joined(c.Subcommands) + "\""), std::string::npos)
                << "the bash completion's subcommands of " << word << ": " << joined(c.Subcommands);
        }
    }
}

TEST(CliCommandTable, ZshCompletionDescribesEveryCommandAndOption) {
    const std::string zsh = readData("completions/zsh/_orventa-cli");
    const auto commands = commandsByWord();
    std::map<std::string, std::string> described;
    const std::regex entry(R"(\n\s*'([a-z-]+):([^']*)'\n)");
    std::smatch m;
    for (auto it = zsh.cbegin(); std::regex_search(it, zsh.cend(), m, entry); it = m[0].second - 1)
        described[m[1].str()] = m[2].str();
    std::map<std::string, std::string> expected;
    for (const auto &[word, c] : commands)
        expected[word] = c.Summary;
    EXPECT_EQ(described, expected) << "the zsh completion's commands and their descriptions";

    // The blocks of "case $words[1]": from "name)" or "a | b)" to ";;".
    std::map<std::string, Words> offered;
    const std::regex block(R"(\n\s*([a-z][a-z| -]*)\)\s*(_arguments[^;]*);;)");
    const std::regex option(R"('(--[a-z][a-z-]*)\[)");
    for (std::sregex_iterator it(zsh.begin(), zsh.end(), block), end; it != end; ++it)
        for (const std::string &word : split(std::regex_replace((*it)[1].str(), std::regex(R"(\|)"), " ")))
            offered[word] = optionTokens((*it)[2].str(), option);
    for (const auto &[word, c] : commands) {
        EXPECT_EQ(offered[word], c.Options) << "the zsh completion's options of " << word;
        if (!c.Subcommands.empty()) {
            EXPECT_NE(zsh.find(":subcommand:(" + joined(c.Subcommands) + ")"), std::string::npos)
                << "the zsh completion's subcommands of " << word << ": " << joined(c.Subcommands);
        }
    }
}

} // namespace
