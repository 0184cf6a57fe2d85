// orventa-cli: the controller from a terminal. This file only reads the global options and hands
// the command to the runner its row in the command table names (cli_command_table.cpp).

#include "cli_command_table.h"
#include "platform/program_version.h"
#include "platform/sleeper.h"
#include "text/decimal_separator.h"

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    using namespace orventa::cli;
    // A file size limit (ulimit -f) must not kill the tool in the middle of a write: with the signal
    // ignored the write fails with EFBIG, and the command says so and leaves the old file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Output is for logs and scripts as much as for people: one decimal separator, '.'.
    orventa::text::SetProgramDecimalSeparators(orventa::text::DecimalSeparatorsFor('.'));
    GlobalOptions global;
    std::vector<std::string> rest;
    std::string error;
    if (!ParseGlobalOptions(argc, argv, global, rest, error)) {
        PrintError(error);
        return kExitUsage;
    }
    if (global.help) {
        std::fputs(CliUsage().c_str(), stdout);
        return kExitOk;
    }
    if (global.version) {
        std::printf("%s\n", orventa::platform::VersionLine("orventa-cli").c_str());
        return kExitOk;
    }
    if (rest.empty()) {
        std::fputs(CliUsage().c_str(), stderr);
        return kExitUsage;
    }
    const CliCommand *command = FindCliCommand(rest.front());
    if (!command) {
        PrintError("unknown command '" + rest.front() + "' (see --help)");
        return kExitUsage;
    }
    rest.erase(rest.begin());
    const int status = command->Run(global, CommandArgs(std::move(rest)));
    if (global.timing)
        std::fprintf(stderr, "timing: pauses %lld ms in %lld pauses\n",
                     static_cast<long long>(orventa::platform::realSleeper().pausedMs()),
                     static_cast<long long>(orventa::platform::realSleeper().pauseCount()));
    return status;
}
