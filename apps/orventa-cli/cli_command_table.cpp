/*
 * Keeps one row per command form and derives from the rows both the lookup of a command and the
 * help text. FindCliCommand returns the first row with a given name, and that row carries the
 * function to run. CliUsage joins a fixed head, the rows gathered under their section headings and
 * a fixed tail, with appendCommand laying out each row. CliCommands hands out the same rows for
 * reading. The tables are constexpr, so no call depends on an earlier one, but the order of the
 * rows counts: it is the printed order within a section and decides which of several rows of one
 * name is found.
 */
#include "cli_command_table.h"

#include "cli_commands.h"
#include "cli_history.h"

namespace orventa::cli {

namespace {

using S = CliSection;

// A new command is one row here: its runner in cli_commands.h, then the man page's COMMANDS
// section and the two completions (the command table test says what they lack).
constexpr CliCommand kCommands[] = {
    {.Name = "frame",
     .Arguments = "LETTER P1 P2 P3",
     .Summary = "print the six bytes of a request frame",
     .Help = "print the six bytes of a request frame in hex (no port needed);\n"
             "bytes in decimal or 0x hex: `frame E 53 1 144` -> 45 35 01 90 0B 3B",
     .Run = RunFrame},
    {.Name = "ports",
     .Arguments = "[--json]",
     .Summary = "list the serial ports and the USB adapters behind them",
     .Help = "the port map: COM1 .. COM8 with their devices, and for a USB\n"
             "adapter its maker, product, serial number, vendor:product, driver\n"
             "and /dev/serial/by-id name; a path given with --port that is not\n"
             "there yet shows as unplugged (no port is opened)",
     .Options = "--json",
     .Run = RunPorts},
    {.Name = "identify",
     .Summary = "print the hardware and software versions of the controller",
     .Help = "print \"hardware H software S\" of the controller on the port",
     .Run = RunIdentify},
    {.Name = "live",
     .Arguments = "[--count N] [--csv FILE]",
     .Summary = "poll the live data and print one line per frame",
     .Help = "poll the live data every 25 ms and print one line per accepted\n"
             "frame; N polls (default: until interrupted); ends with the\n"
             "exchange time (\"exchange mean M ms max X ms\") and\n"
             "\"accepted A rejected R checksum C rate F/s\". The CSV is a datalog:\n"
             "'#' lines naming the controller, its decoding words and time base, a\n"
             "column line, and one row per poll: its status column says accepted,\n"
             "rejected or checksum; the readings of a poll that was not accepted\n"
             "are empty (a reading is never repeated or guessed); the raw live\n"
             "words come last. Rows reach the file at least once a second.\n"
             "Exits 1 when the words the readings depend on cannot be read, when\n"
             "most polls failed or when the controller fell silent.",
     .Options = "--count --csv",
     .Run = RunLive},
    {.Name = "replay",
     .Arguments = "FILE",
     .Summary = "print the lines of a datalog",
     .Help = "the decoded lines of a datalog, as live printed them",
     .Run = RunReplay},
    {.Name = "datalog-stats",
     .Arguments = "FILE [FILTERS]",
     .Summary = "per channel statistics of a datalog",
     .Help = "per channel minimum, maximum and mean of a datalog, and the time on\n"
             "gas; with filters, over the frames that pass them",
     .Options =
         "--fuel --steady --steady-rpm --steady-ms --after-switch --reducer-min --no-fuel-cut --probe-ok "
         "--from --to",
     .Run = RunDatalogStats},
    {.Name = "datalog-cells",
     .Arguments = "FILE... [--channel NAME] [--min-samples N] [--secp FILE] [--json] [FILTERS]",
     .Summary = "per map cell statistics of datalogs",
     .Help = "per cell of the correction map (rows 0..11 by injection time, columns\n"
             "0..6 by rpm, found as the controller finds them) the frames, seconds,\n"
             "mean, median, minimum, maximum and standard deviation of a channel (a\n"
             "datalog column name, or gas_petrol_ratio; default lambda1_v); cells\n"
             "under N frames are left out. A version 1 datalog takes the map from\n"
             "--secp FILE or from the controller on --port.\n"
             "FILTERS: --fuel gas|petrol|any, --steady (rpm and injection time\n"
             "change at most --steady-rpm N (150) and --steady-ms X (0.5) within\n"
             "the second before), --after-switch S (not in the first S seconds\n"
             "after a fuel switch), --reducer-min C, --no-fuel-cut (petrol\n"
             "injection time not 0), --probe-ok (no fitted lambda probe at 0 V),\n"
             "--from S / --to S (a stretch of the drive, e.g. between markers)",
     .Options =
         "--channel --min-samples --secp --json --fuel --steady --steady-rpm --steady-ms --after-switch "
         "--reducer-min --no-fuel-cut --probe-ok --from --to",
     .Run = RunDatalogCells},
    {.Name = "monitor",
     .Summary = "full-screen live view",
     .Help = "full-screen live view; q quits",
     .Run = RunMonitor},
    {.Name = "autodetect",
     .Arguments = "[--timeout S]",
     .Summary = "search COM1 .. COM8 for a controller",
     .Help = "walk COM1 .. COM8 (100 ms steps, as the port search does) until a\n"
             "controller answers; print its port and versions (default 60 s)",
     .Options = "--timeout",
     .Run = RunAutodetect},

    {.Name = "read-params",
     .Arguments = "--out FILE [--partial]",
     .Summary = "read parameters, maps, identity and car data into a file",
     .Help = "read parameters, maps, identity and car data, ask every item\n"
             "again until two replies agree, and write FILE; when an item\n"
             "cannot be confirmed, name it, write nothing (with --partial:\n"
             "FILE.partial) and exit 1",
     .Options = "--out --partial",
     .Section = S::Parameters,
     .Run = RunReadParams},
    {.Name = "show",
     .Arguments = "FILE [--json]",
     .Summary = "show a parameter file",
     .Help = "every parameter in user units with its meaning, the axis, the\n"
             "7 x 12 map as a grid and the bands (no controller needed)",
     .Options = "--json",
     .Section = S::Parameters,
     .Run = RunShow},
    {.Name = "diff",
     .Arguments = "A B",
     .Summary = "compare two parameter files or a file with the controller",
     .Help = "the items that differ between two files, in user units",
     .Section = S::Parameters,
     .Run = RunDiff},
    {.Name = "diff",
     .Arguments = "--controller FILE",
     .Help = "the same between the connected controller and FILE\n"
             "(diff exits 0 when equal, 1 when different, 2 on trouble)",
     .Options = "--controller",
     .Section = S::Parameters,
     .Run = RunDiff},
    {.Name = "write-params",
     .Arguments = "FILE",
     .Summary = "write a parameter file to the controller",
     .Help = "program the controller with FILE, then read back and report every\n"
             "item that did not take",
     .Options = "--yes",
     .Section = S::Parameters,
     .Run = RunWriteParams},
    {.Name = "factory-reset",
     .Summary = "return the controller to its factory values",
     .Help = "the factory settings, then read back",
     .Options = "--yes",
     .Section = S::Parameters,
     .Run = RunFactoryReset},

    {.Name = "errors",
     .Summary = "show the error codes",
     .Help = "the error report of the last live frame",
     .Section = S::Service,
     .Run = RunErrors},
    {.Name = "clear-errors",
     .Summary = "clear the error codes",
     .Help = "clear the stored error codes",
     .Section = S::Service,
     .Run = RunClearErrors},
    {.Name = "worktime",
     .Summary = "show the working time counters",
     .Help = "the working-time counters",
     .Section = S::Service,
     .Run = RunWorktime},
    {.Name = "car-data",
     .Arguments = "[--json]",
     .Summary = "show the car record",
     .Help = "the car record kept in the controller",
     .Options = "--json",
     .Section = S::Service,
     .Run = RunCarData},
    {.Name = "fuel",
     .Arguments = "petrol|auto|gas",
     .Summary = "switch the fuel",
     .Help = "switch the fuel mode",
     .Section = S::Service,
     .Run = RunFuel},
    {.Name = "injectors",
     .Arguments = "MASK",
     .Summary = "injector diagnostics",
     .Help = "set the gas injector mask (bit k-1 set: injector k off)",
     .Section = S::Service,
     .Run = RunInjectors},

    {.Name = "report",
     .Arguments = "--controller | FILE [--pdf OUT] [--html OUT]",
     .Summary = "the installation report",
     .Help = "the configuration report of the connected controller (after a full\n"
             "read) or of a parameter file, as text on standard output; --html\n"
             "writes the coloured report lines, --pdf the printed page (one page)",
     .Options = "--controller --pdf --html",
     .Section = S::Report,
     .Run = RunReport},

    {.Name = "adapt",
     .Arguments = "[--yes]",
     .Summary = "run the auto-adaptation",
     .Help = "the guided auto-adaptation: prints the instructions (>>) and the\n"
             "results as they come and writes the correction, idle offset, pressure\n"
             "thresholds and flat maps; Ctrl+C aborts (what was written stays)",
     .Options = "--yes",
     .Section = S::Calibration,
     .Run = RunAdapt},
    {.Name = "propose-map",
     .Arguments = "DATALOG... [--secp FILE] [--json] [--write [--yes] [--force]]",
     .Summary = "map corrections proposed from drives with fuel pairs",
     .Help = "the gas correction each RPM+load map cell needs (each band, when\n"
             "the drives ran on the injection map), from fuel pairs in recorded\n"
             "drives (a steady stretch on gas next to one on petrol at the same\n"
             "speed; 6 s after each switch are skipped); prints per cell the\n"
             "current and proposed value, pairs and spread, and what was rejected\n"
             "(fuel cuts, transients, probe dropouts, cold reducer, speeds that\n"
             "differ). Limits: --max-change PTS per proposal (default 5),\n"
             "--limit PTS from the map as first read (default 15; the earliest\n"
             "confirmed read in the workshop library), cells with fewer than\n"
             "--min-pairs N pairs (default 1) and --lock R:C,... cells (row 0..11 :\n"
             "column 0..6) unchanged. The drives' map is --secp FILE, else the one\n"
             "each datalog carries, else the controller's; drives on different maps\n"
             "combine by what each cell needs. --write reads the controller,\n"
             "refuses when its map is not the drives' (unless --force), writes the\n"
             "changed cells, reads them back and names each cell written and\n"
             "confirmed; exit 1 when any was not",
     .Options = "--secp --limit --max-change --min-pairs --lock --json --write --yes --force",
     .Section = S::Calibration,
     .Run = RunProposeMap},
    {.Name = "cell-test",
     .Arguments = "[--csv FILE] [--count N] [--petrol-s S] [--pairs N] [--yes]",
     .Summary = "switch to petrol and back at steady cells, for fuel pairs",
     .Help = "the guided cell test while you drive: whenever the car holds an\n"
             "untested map cell steadily on gas (10 s), the controller goes to\n"
             "petrol for S s (default 12) and back to gas, until each cell has N\n"
             "tests (default 2); a test breaks off, back to gas, as soon as the\n"
             "car leaves its cell, and the controller is never left on petrol\n"
             "(Ctrl+C included). Asks once before the first switch (--yes: no\n"
             "question); --csv records the drive as live does; ends with the\n"
             "cells that have fuel pairs",
     .Options = "--csv --count --petrol-s --pairs --yes",
     .Section = S::Calibration,
     .Run = RunCellTest},

    {.Name = "history",
     .Arguments = "[--car REG | --serial N | --search TEXT] [--limit N] [--json]",
     .Summary = "the history of changes written to controllers",
     .Help = "the latest events (ID, time, kind, controller, car, summary); a\n"
             "car's or a controller's timeline; cars and controllers that match",
     .Options = "--car --serial --search --limit --json",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history show",
     .Arguments = "ID [--json]",
     .Help = "one event: what changed (before and after), results, report text",
     .Options = "--json",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history diff",
     .Arguments = "ID [ID | --controller]",
     .Help = "before and after of a write, two events' images, or an event's\n"
             "image and the connected controller (exit as diff)",
     .Options = "--controller",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history export",
     .Arguments = "ID FILE",
     .Help = "the event's image as a parameter file",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history restore",
     .Arguments = "ID [--yes]",
     .Help = "write the event's image back into the controller as write-params\n"
             "does, read back and report every item that did not take",
     .Options = "--yes",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history import",
     .Arguments = "DIR [--json]",
     .Help = "take the parameter files (*secp*) of a folder into the library",
     .Options = "--json",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history sync",
     .Arguments = "[--resend]",
     .Help = "send this PC's events to the workshop's library server and take the\n"
             "other PCs' events: \"sent N, received M, waiting K\" (exit 1 when the\n"
             "server cannot be reached: the events wait for the next sync);\n"
             "--resend after the server was restored from an older backup",
     .Options = "--resend",
     .Section = S::Library,
     .Run = RunHistory},
    {.Name = "history server",
     .Arguments = "[URI | --clear | --setup-sql]",
     .Help = "the library server (a PostgreSQL URI; ORVENTA_LIBRARY_SERVER wins),\n"
             "set it (never with a password: libpq reads ~/.pgpass), clear it,\n"
             "or print the SQL that sets up a server",
     .Options = "--clear --setup-sql",
     .Section = S::Library,
     .Run = RunHistory},
};

// The global options are plain text here and have no rows in kCommands, so a change to one of them
// has to be made in this text by hand. The raw string starts right at "usage:", without a line
// break before it, and ends with one after the --version line, so CliUsage can append the first
// section directly. The text must not contain a closing parenthesis followed by a double quote, as
// that would end the literal.
constexpr std::string_view kUsageHead =
    R"(usage: orventa-cli [--port COMn|PATH] [--port COMn=PATH]... [--simulate] COMMAND [ARGS]

Global options (anywhere on the line):
  --port COMn         use port COMn (COM1 .. COM8, as the port map assigns them)
  --port PATH         use this device (it becomes COM1)
  --port COMn=PATH    assign PATH to COMn in the port map (repeatable); without a plain
                      choice the last assigned port is used
  --simulate          start the virtual controller inside this program and attach COM1 to it
  --timing            at the end, print on stderr the protocol's pauses the command waited
                      as "timing: pauses P ms in N pauses", to compare a run with its floor
  --help              this text
  --version           print the version and exit
)";

// The heading of each section, in CliSection order.
constexpr std::string_view kSectionHeadings[] = {
    "Commands:",
    "Parameter table and maps (a parameter file has 258 bytes):",
    "Service functions:",
    "Configuration report:",
    "Calibration:",
    "Workshop library (every confirmed read, write, calibration, report, error-code and datalog\n"
    "event is recorded by itself in $XDG_DATA_HOME/orventa/workshop.sqlite; ORVENTA_LIBRARY=FILE\n"
    "chooses another file; when it cannot be used the commands work on without it):",
};

// The line break straight after the opening parenthesis is part of the text: it gives the blank
// line between the last command and this paragraph, as appendCommand ends its output with a single
// newline. The exit codes are written out as numbers, so they have to be kept in step with the
// kExit constants by hand.
constexpr std::string_view kUsageTail =
    R"(
Commands that change the controller print what they will change first and go ahead with --yes;
without it they ask y/N on a terminal and refuse when stdin is no terminal.

Exit status: 0 success, 1 port, controller or file failure, 2 wrong command line.
)";

// The column the help text starts in; a name and arguments too long for it stand on a line alone.
constexpr std::size_t kHelpColumn = 27;

// Appends one row in two columns: name and arguments on the left, the help from column kHelpColumn
// on, with each further help line indented to the same column. The help text carries its own line
// breaks and is not wrapped here, so a row's author has to keep the lines short. Summary and
// Options are not printed. The output ends with one newline, which lets the next row follow
// directly.
void appendCommand(std::string &out, const CliCommand &row) {
    // The two leading blanks count towards the column, so name and arguments may take up to 24
    // characters and still share a line with the help. "frame LETTER P1 P2 P3" has 21, which makes
    // a head of 23 and leaves 4 blanks of padding.
    std::string head = "  " + std::string(row.Name);
    // Rows such as identify leave Arguments out; the test keeps the separating blank from being
    // added for them.
    if (!row.Arguments.empty())
        head += " " + std::string(row.Arguments);
    const std::string indent(kHelpColumn, ' ');
    // The comparison is strict for two reasons. A head of exactly 27 characters would touch the
    // help text, while one of 26 still gets a blank. And the subtraction is unsigned, so for a
    // longer head it would wrap round to a huge count instead of going negative. "live [--count N]
    // [--csv FILE]" makes a head of 31, so it stands alone and its help starts on the next line.
    if (head.size() < kHelpColumn)
        out += head + std::string(kHelpColumn - head.size(), ' ');
    else
        out += head + "\n" + indent;
    // A view that shrinks from the front as lines are taken off. The row itself stays as it is, so
    // the usage text can be built again at will.
    std::string_view help = row.Help;
    // Start and step use the same search from position 0, because the body has removed the line it
    // handled. For "a\nb" the first pass finds 1, writes "a" and a newline with the indent, and
    // leaves "b"; the next search finds nothing and the loop ends.
    for (std::size_t end = help.find('\n'); end != std::string_view::npos; end = help.find('\n')) {
        // The indent is written after the newline, ready for the line to come. A Help text that
        // ended in a newline would therefore leave a line of mere blanks, which is why the rows
        // end without one.
        out += std::string(help.substr(0, end)) + "\n" + indent;
        // The extra 1 takes the newline away too. Left in place, it would be found at position 0
        // on each following pass and the loop would not end.
        help.remove_prefix(end + 1);
    }
    // Writes the piece behind the last newline, or the whole text of a help with a single line,
    // such as that of errors, for which the loop does not run at all.
    out += std::string(help) + "\n";
}

} // namespace

// The span points into the static table, so it stays valid for the whole run and the caller must
// not expect a copy. It has one element per row, not per command: diff has two rows and history
// has several, each with its own arguments and options. Code that gathers all options of a command
// has to go through the rows sharing its name.
std::span<const CliCommand> CliCommands() {
    return kCommands;
}

// Compares the whole name, with case, and returns the first match or nullptr. For "diff" that is
// the row for two files, whose Options are empty; the --controller form is the second row. Running
// it is not affected, as both rows name RunDiff. In the same way "history" finds the plain row,
// and its runner is the one of the "history show" and other two-word rows, which match just when
// the full text with the blank is passed. Keep one runner for rows that share a first word.
const CliCommand *FindCliCommand(std::string_view word) {
    // Bound by reference on purpose: the address returned has to be that of the table's row, not
    // of a copy that ends with the loop pass.
    for (const CliCommand &row : kCommands)
        if (row.Name == word)
            return &row;
    // An unknown word is an ordinary outcome, so the caller has to test the pointer before using
    // Run.
    return nullptr;
}

// Builds the text anew on each call and returns it without printing, which leaves the choice of
// stream and exit status to the caller.
std::string CliUsage() {
    std::string out(kUsageHead);
    // The position of a heading is compared with the numeric value of a row's Section, so
    // kSectionHeadings must follow the enumerators one for one. A section added without a heading
    // would have its rows silently left out of the help, and a heading in the wrong place would
    // stand above another section's commands.
    for (std::size_t section = 0; section < std::size(kSectionHeadings); ++section) {
        out += "\n" + std::string(kSectionHeadings[section]) + "\n";
        // Goes through the whole table once for each heading. Rows of a section therefore need not
        // stand together in kCommands, and they keep their table order in the output. Rows such as
        // frame and ports, which name no Section, take the member's default value.
        for (const CliCommand &row : kCommands)
            if (static_cast<std::size_t>(row.Section) == section)
                appendCommand(out, row);
    }
    // Appended without a separator, since the tail brings its own leading line break.
    out += kUsageTail;
    return out;
}

} // namespace orventa::cli
