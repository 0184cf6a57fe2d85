#pragma once
// Command-line handling shared by every command: the global options (port choice, port map
// entries, the built-in simulator) and a small reader for a command's own arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orventa::cli {

// Process exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the controller, the port or a file failed
inline constexpr int kExitUsage = 2;   // the command line was wrong

struct GlobalOptions {
    // Every --port value in order: "COMn", "COMn=PATH" or a device path.
    std::vector<std::string> ports;
    bool simulate = false;
    bool timing = false; // print the protocol pauses waited at the end
    bool help = false;
    bool version = false;
};

// Takes the global options out of argv (they may stand anywhere) and leaves the command and
// its arguments in `rest`. False with a message in `error` on a malformed option.
bool ParseGlobalOptions(int argc, char **argv, GlobalOptions &options, std::vector<std::string> &rest,
                        std::string &error);

// A command's own arguments: flags with or without a value, and positional words.
class CommandArgs {
public:
    explicit CommandArgs(std::vector<std::string> words) : words_(std::move(words)) {}

    // Removes "--name" and returns true when it was there.
    bool takeFlag(const std::string &name);
    // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE. Sets `missing` when the
    // flag stands last without a value.
    std::optional<std::string> takeValue(const std::string &name, bool &missing);
    // What is left once the flags are taken; an unknown "--flag" left here is a usage error.
    const std::vector<std::string> &rest() const { return words_; }
    // The first word that looks like an option, or "" when none is left.
    std::string unknownOption() const;

private:
    std::vector<std::string> words_;
};

// "53", "0x35" or "0X35" as a number within [0, max]. nullopt for anything else.
std::optional<std::uint32_t> ParseUnsigned(const std::string &text, std::uint32_t max);

// Prints "orventa-cli: <text>" on stderr.
void PrintError(const std::string &text);

} // namespace orventa::cli
