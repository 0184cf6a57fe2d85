// orventa-cli: the controller from a terminal. This file only reads the global options and hands
// the command to its group (cli_*.cpp).

#include "cli_commands.h"
#include "platform/program_version.h"
#include "text/decimal_separator.h"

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
  --version           print the version and exit

Commands:
  frame LETTER P1 P2 P3    print the six bytes of a request frame in hex (no port needed);
                           bytes in decimal or 0x hex: `frame E 53 1 144` -> 45 35 01 90 0B 3B
  identify                 print "hardware H software S" of the controller on the port
  live [--count N] [--csv FILE]
                           poll the live data every 25 ms and print one line per accepted
                           frame; N polls (default: until interrupted); ends with the
                           exchange time ("exchange mean M ms max X ms") and
                           "accepted A rejected R checksum C rate F/s". The CSV is a datalog:
                           '#' lines naming the controller, its decoding words and time base, a
                           column line, and one row per poll: its status column says accepted,
                           rejected or checksum; the readings of a poll that was not accepted
                           are empty (a reading is never repeated or guessed); the raw live
                           words come last. Rows reach the file at least once a second.
                           Exits 1 when the words the readings depend on cannot be read, when
                           most polls failed or when the controller fell silent.
  replay FILE              the decoded lines of a datalog, as live printed them
  datalog-stats FILE       per channel minimum, maximum and mean of a datalog, and the time on gas
  monitor                  full-screen live view; q quits
  autodetect [--timeout S] walk COM1 .. COM8 (100 ms steps, as the port search does) until a
                           controller answers; print its port and versions (default 60 s)

Parameter table and maps (a parameter file has 258 bytes):
  read-params --out FILE [--partial]
                           read parameters, maps, identity and car data, ask every item
                           again until two replies agree, and write FILE; when an item
                           cannot be confirmed, name it, write nothing (with --partial:
                           FILE.partial) and exit 1
  show FILE [--json]       every parameter in user units with its meaning, the axis, the
                           7 x 12 map as a grid and the bands (no controller needed)
  diff A B                 the items that differ between two files, in user units
  diff --controller FILE   the same between the connected controller and FILE
                           (diff exits 0 when equal, 1 when different, 2 on trouble)
  write-params FILE        program the controller with FILE, then read back and report every
                           item that did not take
  factory-reset            the factory settings, then read back

Service functions:
  errors                   the error report of the last live frame
  clear-errors             clear the stored error codes
  worktime                 the working-time counters
  car-data [--json]        the car record kept in the controller
  fuel petrol|auto|gas     switch the fuel mode
  injectors MASK           set the gas injector mask (bit k-1 set: injector k off)

Configuration report:
  report --controller | FILE [--pdf OUT] [--html OUT]
                           the configuration report of the connected controller (after a full
                           read) or of a parameter file, as text on standard output; --html
                           writes the coloured report lines, --pdf the printed page (one page)

Calibration:
  adapt [--yes]            the guided auto-adaptation: prints the instructions (>>) and the
                           results as they come and writes the correction, idle offset, pressure
                           thresholds and flat maps; Ctrl+C aborts (what was written stays)

Workshop library (every confirmed read, write, calibration, report, error-code and datalog
event is recorded by itself in $XDG_DATA_HOME/orventa/workshop.sqlite; ORVENTA_LIBRARY=FILE
chooses another file; when it cannot be used the commands work on without it):
  history [--car REG | --serial N | --search TEXT] [--limit N] [--json]
                           the latest events (ID, time, kind, controller, car, summary); a
                           car's or a controller's timeline; cars and controllers that match
  history show ID [--json] one event: what changed (before and after), results, report text
  history diff ID [ID | --controller]
                           before and after of a write, two events' images, or an event's
                           image and the connected controller (exit as diff)
  history export ID FILE   the event's image as a parameter file
  history restore ID [--yes]
                           write the event's image back into the controller as write-params
                           does, read back and report every item that did not take
  history import DIR [--json]
                           take the parameter files (*secp*) of a folder into the library
  history sync [--resend]  send this PC's events to the workshop's library server and take the
                           other PCs' events: "sent N, received M, waiting K" (exit 1 when the
                           server cannot be reached: the events wait for the next sync);
                           --resend after the server was restored from an older backup
  history server [URI | --clear | --setup-sql]
                           the library server (a PostgreSQL URI; ORVENTA_LIBRARY_SERVER wins),
                           set it (never with a password: libpq reads ~/.pgpass), clear it,
                           or print the SQL that sets up a server

Commands that change the controller print what they will change first and go ahead with --yes;
without it they ask y/N on a terminal and refuse when stdin is no terminal.

Exit status: 0 success, 1 port, controller or file failure, 2 wrong command line.
)";

using Runner = int (*)(const orventa::cli::GlobalOptions &, orventa::cli::CommandArgs);

} // namespace

int main(int argc, char **argv) {
    using namespace orventa::cli;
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
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (global.version) {
        std::printf("%s\n", orventa::platform::VersionLine("orventa-cli").c_str());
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
        {"replay", RunReplay},
        {"datalog-stats", RunDatalogStats},
        {"autodetect", RunAutodetect},
        {"read-params", RunReadParams},
        {"show", RunShow},
        {"diff", RunDiff},
        {"write-params", RunWriteParams},
        {"factory-reset", RunFactoryReset},
        {"errors", RunErrors},
        {"clear-errors", RunClearErrors},
        {"worktime", RunWorktime},
        {"car-data", RunCarData},
        {"fuel", RunFuel},
        {"injectors", RunInjectors},
        {"report", RunReport},
        {"adapt", RunAdapt},
        {"history", RunHistory},
    };
    const auto it = commands.find(rest.front());
    if (it == commands.end()) {
        PrintError("unknown command '" + rest.front() + "' (see --help)");
        return kExitUsage;
    }
    rest.erase(rest.begin());
    return it->second(global, CommandArgs(std::move(rest)));
}
