/*
 * Splits the command line in two stages. ParseGlobalOptions picks out the options common to the
 * commands, wherever they stand, and passes the other words on in order; a command then takes its
 * own flags and values out of CommandArgs. Each take removes what it found, so what remains
 * afterwards is either an operand or a mistake, and a command must check for leftovers after its
 * last take.
 */
#include "cli_options.h"

#include "platform/port_map.h"

#include <charconv>
#include <cstdio>

namespace orventa::cli {

bool ParseGlobalOptions(int argc, char **argv, GlobalOptions &options, std::vector<std::string> &rest,
                        std::string &error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--port") {
            if (i + 1 >= argc) {
                error = "--port needs a value: COMn, COMn=PATH or a device path";
                return false;
            }
            options.ports.emplace_back(argv[++i]);
        } else if (word.rfind("--port=", 0) == 0) {
            options.ports.push_back(word.substr(7));
        } else if (word == "--simulate") {
            options.simulate = true;
        } else if (word == "--timing") {
            options.timing = true;
        } else if (word == "--help" || word == "-h") {
            options.help = true;
        } else if (word == "--version") {
            options.version = true;
        } else {
            rest.push_back(word);
        }
    }
    // A port value that names no port ("COM9", "COM0", "COM2=") is a wrong command line; whether the
    // device exists is found out when it is opened.
    for (const auto &text : options.ports) {
        // The probe's device list is empty, so only the form of the name is judged, whatever is
        // plugged in. A new probe for each value keeps one choice from affecting the next.
        platform::PortMap probe{[] { return std::vector<std::string>{}; }};
        std::string why;
        if (!probe.choosePort(text, &why)) {
            error = "--port " + text + ": " + why;
            return false;
        }
    }
    return true;
}

bool CommandArgs::takeFlag(const std::string &name) {
    for (auto it = words_.begin(); it != words_.end(); ++it) {
        if (*it == name) {
            // Only the first match goes; a repeated flag stays behind and is reported by
            // unknownOption.
            words_.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<std::string> CommandArgs::takeValue(const std::string &name, bool &missing) {
    for (auto it = words_.begin(); it != words_.end(); ++it) {
        if (*it == name) {
            if (it + 1 == words_.end()) {
                // `missing` is set but never cleared, so a caller can pass one variable to several
                // calls and test it once.
                missing = true;
                words_.erase(it);
                return std::nullopt;
            }
            std::string value = *(it + 1);
            words_.erase(it, it + 2);
            return value;
        }
        if (it->rfind(name + "=", 0) == 0) {
            std::string value = it->substr(name.size() + 1);
            words_.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

std::string CommandArgs::unknownOption() const {
    for (const auto &w : words_) {
        // A lone "-" and negative numbers such as "-5" are not options.
        if (w.size() > 1 && w[0] == '-' && !(w[1] >= '0' && w[1] <= '9')) {
            return w;
        }
    }
    return {};
}

std::optional<std::uint32_t> ParseUnsigned(const std::string &text, std::uint32_t max) {
    int base = 10;
    std::string_view digits = text;
    // A bare "0x" is too short for this branch and fails below, as decimal parsing stops at the
    // 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Rejects overflow, trailing characters as in "12a", and values above `max`.
    if (ec != std::errc{} || end != digits.data() + digits.size() || value > max) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

void PrintError(const std::string &text) {
    std::fprintf(stderr, "orventa-cli: %s\n", text.c_str());
}

} // namespace orventa::cli
