#pragma once
// The terminal tool's commands as one table: a row per command (a command with two forms has a row
// per form), naming its words, its arguments as the usage shows them, a one-line summary, its help
// text, the options it takes and the function that runs it. `--help` is written from these rows;
// the man page and the bash and zsh completions are held to them by a test.

#include "cli_options.h"

#include <span>
#include <string>
#include <string_view>

namespace orventa::cli {

using CommandRunner = int (*)(const GlobalOptions &, CommandArgs);

// The groups of the usage text, in the order it lists them.
enum class CliSection { General, Parameters, Service, Report, Calibration, Library };

struct CliCommand {
    // The words that choose the command: "show", or "history show" for a subcommand (the first
    // word's runner reads the second).
    std::string_view Name;
    std::string_view Arguments{}; // as the usage shows them after the name: "FILE [--json]"
    std::string_view Summary{};   // one line, as the zsh completion describes the command
    std::string_view Help{};      // the usage text's lines under the command, '\n' between them
    std::string_view Options{};   // every option it takes, blank-separated: "--count --csv"
    CliSection Section = CliSection::General;
    CommandRunner Run = nullptr;
};

// Every row, in the order the usage lists them.
std::span<const CliCommand> CliCommands();
// The first row whose name is `word` (the command word alone); null when none is.
const CliCommand *FindCliCommand(std::string_view word);
// The whole `--help` text.
std::string CliUsage();

} // namespace orventa::cli
