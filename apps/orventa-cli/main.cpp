// orventa-cli: the controller from a terminal. This file only reads the global options and hands
// the command to its group (cli_*.cpp).

#include "cli_commands.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

const char *const kUsage =
    R"(usage: orventa-cli [--port COMn|PATH] [--port COMn=PATH]... [--simulate] COMMAND [ARGS]

Global options (anywhere on the line):
  --port COMn         use port COMn (COM1 .. COM8, as the port map assigns them)
  --port PATH         use this device (it becomes COM1)
  --port COMn=PATH    assign PATH to COMn in the port map (repeatable); without a plain
                      choice the last assigned port is used
  --simulate          start the virtual controller inside this program and attach COM1 to it
  --help              this text

Commands:
  frame LETTER P1 P2 P3    print the six bytes of a request frame in hex (no port needed);
                           bytes in decimal or 0x hex: `frame E 53 1 144` -> 45 35 01 90 0B 3B
  identify                 print "hardware H software S" of the controller on the port
  live [--count N] [--csv FILE]
                           poll the live data every 25 ms and print one line per accepted
                           frame; N polls (default: until interrupted); ends with
                           "accepted A rejected R checksum C rate F/s". The CSV gets a header
                           and one row per poll: its status column says accepted, rejected or
                           checksum, and the readings of a poll that was not accepted are empty
                           (a reading is never repeated or guessed).
  monitor                  full-screen live view; q quits

Exit status: 0 success, 1 port, controller or file failure, 2 wrong command line.
)";

using Runner = int (*)(const orventa::cli::GlobalOptions &, orventa::cli::CommandArgs);

} // namespace

int main(int argc, char **argv) {
    using namespace orventa::cli;
    GlobalOptions global;
    std::vector<std::string> rest;
    std::string error;
    if (!ParseGlobalOptions(argc, argv, global, rest, error)) {
        PrintError(error);
        return kExitUsage;
    }
    if (global.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (rest.empty()) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    static const std::map<std::string, Runner> commands = {
        {"frame", RunFrame},
        {"identify", RunIdentify},
        {"live", RunLive},
        {"monitor", RunMonitor},
    };
    const auto it = commands.find(rest.front());
    if (it == commands.end()) {
        PrintError("unknown command '" + rest.front() + "' (see --help)");
        return kExitUsage;
    }
    rest.erase(rest.begin());
    return it->second(global, CommandArgs(std::move(rest)));
}
