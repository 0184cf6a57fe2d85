// `replay FILE` and `datalog-stats FILE`: a recorded datalog read back, no controller needed.

#include "cli_commands.h"
#include "cli_history.h"
#include "cli_live_view.h"
#include "datalog/datalog_reader.h"
#include "datalog/datalog_stats.h"
#include "text/format_fixed.h"
#include "text/safe_text.h"

#include <cstdio>

namespace orventa::cli {

namespace {

// Reads FILE, the one positional argument; prints the reader's message on failure.
std::optional<datalog::TDatalog> readLog(const char *command, CommandArgs &args) {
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
    return std::move(read.Log);
}

std::string fixed(double value, int decimals) {
    return text::FormatFixed(value, 18, decimals, '.');
}

} // namespace

int RunReplay(const GlobalOptions &, CommandArgs args) {
    const auto log = readLog("replay", args);
    if (!log)
        return args.rest().size() == 1 ? kExitFailure : kExitUsage;
    const live::LiveSettings settings = log->Header.Words.Settings();
    live::TLiveData data;
    for (const datalog::TDatalogRow &row : log->Rows) {
        if (!row.Accepted())
            continue;
        data.Words = row.Words;
        std::printf("%s\n", FormatLiveLine(row.Seconds, data, settings).c_str());
    }
    std::fflush(stdout);
    if (log->LastLineCut)
        std::fprintf(stderr, "%s: %s\n", args.rest().front().c_str(), datalog::RowsSummary(*log).c_str());
    RecordDatalog(library::EventKind::DatalogOpened, args.rest().front(),
                  "replayed " + datalog::RowsSummary(*log));
    return kExitOk;
}

int RunDatalogStats(const GlobalOptions &, CommandArgs args) {
    const auto log = readLog("datalog-stats", args);
    if (!log)
        return args.rest().size() == 1 ? kExitFailure : kExitUsage;
    const datalog::TDatalogStats stats = datalog::ComputeDatalogStats(*log);
    RecordDatalog(library::EventKind::DatalogOpened, args.rest().front(),
                  "statistics: " + std::to_string(stats.Polls) + " polls, " +
                      std::to_string(stats.AcceptedFrames) + " accepted, " + fixed(stats.DurationSeconds, 1) +
                      " s, " + fixed(stats.SecondsOnGas, 1) + " s on gas");
    const datalog::TDatalogHeader &h = log->Header;
    // The header's texts come from the file: no control character reaches the terminal.
    std::printf("controller %s hardware %d software %d started %s\n", text::TerminalSafe(h.Port).c_str(),
                h.HardwareVersion, h.SoftwareVersion, text::TerminalSafe(h.StartedUtc).c_str());
    std::printf("polls %llu accepted %llu duration %s s\n", static_cast<unsigned long long>(stats.Polls),
                static_cast<unsigned long long>(stats.AcceptedFrames),
                fixed(stats.DurationSeconds, 3).c_str());
    const double share = stats.DurationSeconds > 0 ? stats.SecondsOnGas / stats.DurationSeconds * 100 : 0;
    std::printf("on gas %s s (%s %%)\n", fixed(stats.SecondsOnGas, 3).c_str(), fixed(share, 1).c_str());
    if (log->LastLineCut)
        std::printf("%s\n", datalog::RowsSummary(*log).c_str());
    if (stats.Channels.empty()) {
        std::printf("no accepted frames\n");
        return kExitOk;
    }
    std::printf("%-16s %10s %10s %10s  %s\n", "channel", "min", "max", "mean", "unit");
    for (const datalog::TChannelStats &c : stats.Channels)
        std::printf("%-16s %10s %10s %10s  %s\n", c.Name.c_str(), fixed(c.Minimum, 3).c_str(),
                    fixed(c.Maximum, 3).c_str(), fixed(c.Mean, 3).c_str(), c.Unit.c_str());
    std::fflush(stdout);
    return kExitOk;
}

} // namespace orventa::cli
