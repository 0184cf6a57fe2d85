// `replay FILE`, `datalog-stats FILE` and `datalog-cells FILE...`: recorded datalogs read back, no
// controller needed (a version 1 datalog's cells take the map from a parameter file or the
// controller).

#include "analysis/cell_stats.h"
#include "analysis/filtered_stats.h"
#include "cli_commands.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_live_view.h"
#include "datalog/datalog_reader.h"
#include "datalog/datalog_stats.h"
#include "maps/map_transfer.h"
#include "params/parameter_file.h"
#include "text/format_fixed.h"
#include "text/safe_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orventa::cli {

namespace {

// Reads FILE, the one positional argument; prints the reader's message on failure.
std::optional<datalog::TDatalog> readLog(const char *command, CommandArgs &args) {
    // Callers with options of their own must take them out first, as anything besides FILE that is
    // still here leads to the usage line.
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError(std::string("usage: ") + command + " FILE");
        return std::nullopt;
    }
    const std::string &path = args.rest().front();
    datalog::TDatalogReadResult read = datalog::ReadDatalogFile(path);
    if (!read.Ok()) {
        PrintError(path + ": " + read.Error.Text());
        return std::nullopt;
    }
    // Moved out, so that the rows of a long recording are not copied.
    return std::move(read.Log);
}

std::string fixed(double value, int decimals) {
    return text::FormatFixed(value, 18, decimals, '.');
}

} // namespace

namespace {

// The frame filters `datalog-cells` and `datalog-stats` share. False (with a message printed) on a
// bad value.
bool takeFilter(CommandArgs &args, analysis::TSampleFilter &filter, analysis::TSteadyRule &rule, bool &any,
                bool &missing) {
    // Returns false only for a bad value. An absent flag returns true and leaves `target` and
    // `any` as they were; a flag without its value is reported through `missing`.
    auto number = [&](const char *flag, std::optional<double> &target, double min) {
        const auto text = args.takeValue(flag, missing);
        if (!text)
            return true;
        any = true;
        double value = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The end test refuses trailing text: "5s" parses as 5 but stops before the "s".
        // from_chars also accepts "inf" and "nan", so the value must be finite as well.
        if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value) || value < min) {
            // A minimum of -1e308 stands for no lower limit, which --reducer-min needs because a
            // temperature may be below zero: -5 passes there, while --from refuses it. The message
            // then leaves out "of at least 0".
            PrintError(std::string(flag) + " needs a number" + (min > -1e300 ? " of at least 0" : "") +
                       ", not '" + *text + "'");
            return false;
        }
        target = value;
        return true;
    };
    // Even "--fuel any" sets `any`, so `datalog-stats` takes the filtered path for it.
    if (const auto fuel = args.takeValue("--fuel", missing)) {
        any = true;
        if (*fuel == "gas")
            filter.Fuel = analysis::TFuel::Gas;
        else if (*fuel == "petrol")
            filter.Fuel = analysis::TFuel::Petrol;
        else if (*fuel == "any")
            filter.Fuel = analysis::TFuel::Any;
        else {
            PrintError("--fuel is gas, petrol or any, not '" + *fuel + "'");
            return false;
        }
    }
    // The chained assignments set the filter and `any` together; nothing in this function clears
    // `any` again.
    if (args.takeFlag("--steady"))
        filter.Steady = any = true;
    if (args.takeFlag("--no-fuel-cut"))
        filter.NoFuelCut = any = true;
    if (args.takeFlag("--probe-ok"))
        filter.ProbePlausible = any = true;
    // Held apart from the rule so that its default limits stay when the flags are absent. These
    // two flags adjust the rule but do not set filter.Steady; that takes --steady.
    std::optional<double> steadyRpm, steadyMs;
    // The chain stops at the first bad value, so one message is printed and the later flags are
    // not read.
    if (!number("--after-switch", filter.AfterSwitchSeconds, 0) ||
        !number("--reducer-min", filter.MinReducerTempC, -1e308) ||
        !number("--from", filter.FromSeconds, 0) || !number("--to", filter.ToSeconds, 0) ||
        !number("--steady-rpm", steadyRpm, 0) || !number("--steady-ms", steadyMs, 0))
        return false;
    if (steadyRpm)
        rule.MaxRpmChange = *steadyRpm;
    if (steadyMs)
        rule.MaxInjectionChange = *steadyMs;
    // True does not mean that the command line was complete: the caller still has to test
    // `missing`.
    return true;
}

constexpr const char *kFilterUsage = "[--fuel gas|petrol|any] [--steady [--steady-rpm N] [--steady-ms X]] "
                                     "[--after-switch S] [--reducer-min C] [--no-fuel-cut] [--probe-ok] "
                                     "[--from S] [--to S]";

// A version 1 datalog carries no map: the axes come from a parameter file, or from the controller
// when a port is named.
std::optional<datalog::TDatalogMap> mapForOldLogs(const GlobalOptions &global, const datalog::TDatalog &log,
                                                  const std::string &path) {
    // connect() falls back to COM1 when no port is named. This test keeps a command about files
    // from opening a port that nobody asked for.
    if (global.ports.empty() && !global.simulate) {
        PrintError(path + " is a version 1 datalog and carries no map: name a parameter file with --secp "
                          "FILE, or the controller with --port, to take the axes from");
        return std::nullopt;
    }
    CliConnection connection(global);
    if (!connection.connect())
        return std::nullopt;
    // The decoding words first: the axis is read in the controller's own encoding.
    std::string error;
    if (!ReadLiveSettings(connection.session(), error)) {
        PrintError(error + "; the controller's map is not taken");
        return std::nullopt;
    }
    auto map = ReadDatalogMap(connection.session());
    if (!map) {
        PrintError("the controller's map could not be read and confirmed");
        return std::nullopt;
    }
    (void)log;
    return map;
}

// Formats one row under the heading that RunDatalogCells prints. The widths here and the spacing
// there must change together; a normal row is 92 characters, and snprintf would cut one that
// outgrew the buffer.
std::string cellLine(const analysis::TCellStats &c) {
    char line[256];
    std::snprintf(line, sizeof line, "%3d %3d %8zu %10s %12s %12s %12s %12s %12s", c.Row, c.Column, c.Samples,
                  fixed(c.Seconds, 3).c_str(), fixed(c.Mean, 4).c_str(), fixed(c.Median, 4).c_str(),
                  fixed(c.Minimum, 4).c_str(), fixed(c.Maximum, 4).c_str(), fixed(c.Sd, 4).c_str());
    return line;
}

} // namespace

// Builds one table of cells from all the files together. Every file is read first, then each is
// paired with a map where it needs one, then the table is computed once and printed as text or
// JSON. A file that cannot be read, or a map that cannot be had, ends the command before anything
// reaches stdout.
int RunDatalogCells(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const auto channelName = args.takeValue("--channel", missing);
    const auto minText = args.takeValue("--min-samples", missing);
    const auto secp = args.takeValue("--secp", missing);
    const bool json = args.takeFlag("--json");
    analysis::TSampleFilter filter;
    analysis::TSteadyRule rule;
    bool anyFilter = false;
    const std::string usage = std::string("usage: datalog-cells FILE... [--channel NAME] [--min-samples N] "
                                          "[--secp FILE] [--json] ") +
                              kFilterUsage;
    if (!takeFilter(args, filter, rule, anyFilter, missing))
        return kExitUsage;
    // Comes after the options have been taken, so what is left should be file names, and an option
    // still present is an unknown one.
    if (missing || args.rest().empty() || !args.unknownOption().empty()) {
        PrintError(usage);
        return kExitUsage;
    }
    const std::string name = channelName.value_or("lambda1_v");
    const auto channel = analysis::ChannelByName(name);
    if (!channel) {
        std::string names;
        // The list is built from the channel table itself, so a new channel shows up in the
        // message without a change here.
        for (const analysis::TChannel &c : analysis::AllChannels())
            names += (names.empty() ? "" : ", ") + c.Name();
        PrintError("no channel '" + name + "'; the channels are " + names);
        return kExitUsage;
    }
    std::size_t minSamples = 1;
    if (minText) {
        const auto n = ParseUnsigned(*minText, std::numeric_limits<std::uint32_t>::max());
        if (!n) {
            PrintError("--min-samples needs a whole number, not '" + *minText + "'");
            return kExitUsage;
        }
        // 0 is raised to 1, so cells without samples are left out of the printed rows whatever the
        // user gives.
        minSamples = std::max<std::size_t>(*n, 1);
    }
    // Filled only by --secp. It is then passed along with every log, including those that carry a
    // map of their own.
    std::optional<datalog::TDatalogMap> chosen;
    if (secp) {
        const auto file = params::ReadParameterFile(*secp);
        if (!file) {
            PrintError("cannot read the parameter file " + *secp + " (258 bytes expected)");
            return kExitFailure;
        }
        chosen = analysis::MapOfParameterFile(*file);
    }

    std::vector<datalog::TDatalog> logs;
    // The entries of `sources` point into this vector, so it must be complete before the first one
    // is made: a later push_back could move the logs and leave those pointers dangling.
    logs.reserve(args.rest().size());
    for (const std::string &path : args.rest()) {
        datalog::TDatalogReadResult read = datalog::ReadDatalogFile(path);
        if (!read.Ok()) {
            PrintError(path + ": " + read.Error.Text());
            return kExitFailure;
        }
        if (read.Log->LastLineCut)
            std::fprintf(stderr, "%s: %s\n", path.c_str(), datalog::RowsSummary(*read.Log).c_str());
        logs.push_back(std::move(*read.Log));
    }
    std::vector<analysis::TCellSource> sources;
    // Read at most once, at the first log that needs it, and reused for the others: three old logs
    // cost one connection.
    std::optional<datalog::TDatalogMap> fromController;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        std::optional<datalog::TDatalogMap> map = chosen;
        // The controller is asked only when there is no --secp file and the log has neither a map
        // in its header nor a map change among its records.
        if (!map && !logs[i].Header.Map && logs[i].MapChanges.empty()) {
            if (!fromController)
                fromController = mapForOldLogs(global, logs[i], args.rest()[i]);
            if (!fromController)
                return kExitFailure;
            map = fromController;
        }
        // For a log with its own map and no --secp, `map` is empty here.
        sources.push_back({&logs[i], map});
    }
    const analysis::TCellTable table = analysis::ComputeCellTable(sources, *channel, filter, rule);
    // Each file gets its own entry, but the counts are those of the whole table: two files with
    // 100 frames each are both noted with 200 frames seen.
    for (const std::string &path : args.rest())
        RecordDatalog(library::EventKind::DatalogOpened, path,
                      "cells of " + channel->Name() + ": " + std::to_string(table.FramesCounted) + " of " +
                          std::to_string(table.FramesSeen) + " frames");
    // The JSON replaces the whole text report, so stdout holds nothing else. The minimum sample
    // count is handed on, as the loop that applies it below is not reached.
    if (json) {
        std::fputs(analysis::CellTableJson(table, filter.Fuel, minSamples).c_str(), stdout);
        std::fflush(stdout);
        return kExitOk;
    }
    std::printf("channel %s (%s) fuel %s: %zu of %zu frames counted\n", channel->Name().c_str(),
                channel->Unit().c_str(),
                filter.Fuel == analysis::TFuel::Gas      ? "gas"
                : filter.Fuel == analysis::TFuel::Petrol ? "petrol"
                                                         : "any",
                table.FramesCounted, table.FramesSeen);
    std::string rpm = "rpm limits";
    // A limit without a value is shown as "?", which keeps the later ones in their places.
    for (const auto &l : table.Axes.RpmLimits())
        rpm += " " + (l ? fixed(*l, 0) : std::string("?"));
    std::string ms = "injection ms limits";
    for (const auto &l : table.Axes.TimeLimits())
        ms += " " + (l ? fixed(*l, 1) : std::string("?"));
    std::printf("%s\n%s\n", rpm.c_str(), ms.c_str());
    std::printf(
        "row col  samples    seconds         mean       median          min          max           sd\n");
    // Only the rows for the chosen fuel are listed, and cells under the minimum are skipped
    // without a note.
    for (const analysis::TCellStats &c : table.Of(filter.Fuel))
        if (c.Samples >= minSamples)
            std::printf("%s\n", cellLine(c).c_str());
    std::fflush(stdout);
    return kExitOk;
}

// Prints a recording as live lines, one per accepted row and without waiting between them. The
// words are decoded with the settings stored in the file's header, so no controller is needed.
int RunReplay(const GlobalOptions &, CommandArgs args) {
    const auto log = readLog("replay", args);
    if (!log)
        return args.rest().size() == 1 ? kExitFailure : kExitUsage;
    const live::LiveSettings settings = log->Header.Words.Settings();
    live::TLiveData data;
    for (const datalog::TDatalogRow &row : log->Rows) {
        // Rows that were not accepted are passed over, so the printed times may have gaps.
        if (!row.Accepted())
            continue;
        data.Words = row.Words;
        std::printf("%s\n", FormatLiveLine(row.Seconds, data, settings).c_str());
    }
    std::fflush(stdout);
    // Goes to stderr, so that stdout holds the replayed lines alone.
    if (log->LastLineCut)
        std::fprintf(stderr, "%s: %s\n", args.rest().front().c_str(), datalog::RowsSummary(*log).c_str());
    RecordDatalog(library::EventKind::DatalogOpened, args.rest().front(),
                  "replayed " + datalog::RowsSummary(*log));
    return kExitOk;
}

// Summarises one datalog, either whole or through the filters. The filter options are taken out
// before readLog, which accepts nothing but the file name.
int RunDatalogStats(const GlobalOptions &, CommandArgs args) {
    analysis::TSampleFilter filter;
    analysis::TSteadyRule rule;
    bool filtered = false, missing = false;
    if (!takeFilter(args, filter, rule, filtered, missing))
        return kExitUsage;
    if (missing) {
        PrintError(std::string("usage: datalog-stats FILE ") + kFilterUsage);
        return kExitUsage;
    }
    const auto log = readLog("datalog-stats", args);
    if (!log)
        return args.rest().size() == 1 ? kExitFailure : kExitUsage;
    // Without a filter flag the plain statistics are used. Both paths return the same type, so the
    // printing below is shared and only a few words depend on `filtered`.
    const datalog::TDatalogStats stats =
        filtered ? analysis::ComputeFilteredStats(*log, filter, rule) : datalog::ComputeDatalogStats(*log);
    RecordDatalog(library::EventKind::DatalogOpened, args.rest().front(),
                  "statistics: " + std::to_string(stats.Polls) + " polls, " +
                      std::to_string(stats.AcceptedFrames) + " accepted, " + fixed(stats.DurationSeconds, 1) +
                      " s, " + fixed(stats.SecondsOnGas, 1) + " s on gas");
    const datalog::TDatalogHeader &h = log->Header;
    // The header's texts come from the file: no control character reaches the terminal.
    std::printf("controller %s hardware %d software %d started %s\n", text::TerminalSafe(h.Port).c_str(),
                h.HardwareVersion, h.SoftwareVersion, text::TerminalSafe(h.StartedUtc).c_str());
    // With filters, the number is the frames that passed them, hence "counted" in place of
    // "accepted". The casts make the arguments match %llu whatever integer type the counters have.
    std::printf("polls %llu %s %llu duration %s s\n", static_cast<unsigned long long>(stats.Polls),
                filtered ? "counted" : "accepted", static_cast<unsigned long long>(stats.AcceptedFrames),
                fixed(stats.DurationSeconds, 3).c_str());
    // A log with no duration gives 0 instead of a division by zero. 450 s on gas out of 600 s
    // gives 75.0 %.
    const double share = stats.DurationSeconds > 0 ? stats.SecondsOnGas / stats.DurationSeconds * 100 : 0;
    std::printf("on gas %s s (%s %%)\n", fixed(stats.SecondsOnGas, 3).c_str(), fixed(share, 1).c_str());
    if (log->LastLineCut)
        std::printf("%s\n", datalog::RowsSummary(*log).c_str());
    if (stats.Channels.empty()) {
        // Each text is itself the format string, so neither may contain a bare percent sign.
        std::printf(filtered ? "no frame passed the filters\n" : "no accepted frames\n");
        return kExitOk;
    }
    // The heading uses the same widths as the rows below; change them together.
    std::printf("%-16s %10s %10s %10s  %s\n", "channel", "min", "max", "mean", "unit");
    for (const datalog::TChannelStats &c : stats.Channels)
        std::printf("%-16s %10s %10s %10s  %s\n", c.Name.c_str(), fixed(c.Minimum, 3).c_str(),
                    fixed(c.Maximum, 3).c_str(), fixed(c.Mean, 3).c_str(), c.Unit.c_str());
    std::fflush(stdout);
    return kExitOk;
}

} // namespace orventa::cli
