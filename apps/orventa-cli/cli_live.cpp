// `live [--count N] [--csv FILE]`: the 25 ms live poll on a terminal and into a CSV log.

#include "cli_commands.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_live_view.h"
#include "cli_signal.h"
#include "datalog/datalog_writer.h"
#include "link/confirmed_read.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <limits>

namespace orventa::cli {

namespace {

// Polls in a row without a byte (one second) after which the controller counts as silent.
constexpr std::uint64_t kSilentPolls = 40;
// The port's device is looked at every this many polls (250 ms): a pulled cable and its return.
constexpr std::uint64_t kWatchEveryPolls = 10;

double secondsBetween(PollPacer::Clock::time_point from, PollPacer::Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

int RunLive(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const auto countText = args.takeValue("--count", missing);
    const auto csvPath = args.takeValue("--csv", missing);
    if (missing || !args.rest().empty()) {
        PrintError("usage: live [--count N] [--csv FILE]");
        return kExitUsage;
    }
    std::uint64_t count = 0; // 0: until interrupted
    if (countText) {
        const auto n = ParseUnsigned(*countText, std::numeric_limits<std::uint32_t>::max());
        if (!n || *n == 0) {
            PrintError("live: --count needs a whole number of polls above 0, not '" + *countText + "'");
            return kExitUsage;
        }
        count = *n;
    }

    std::string error;
    if (csvPath && !platform::CanSaveTo(*csvPath, &error)) {
        PrintError("cannot write " + *csvPath + ": " + error);
        return kExitFailure;
    }
    CliConnection connection(global);
    if (!connection.connect()) {
        return kExitFailure;
    }
    // Engine speed needs the ignition type, the injection times the time base: no reading is printed
    // or logged before these words are confirmed.
    std::string settingsError;
    datalog::TDecodingWords words;
    const auto readSettings = ReadLiveSettings(connection.session(), settingsError, &words);
    if (!readSettings) {
        PrintError(settingsError + "; nothing is shown");
        return kExitFailure;
    }
    const live::LiveSettings settings = *readSettings;
    // The datalog: rows reach the file at least once a second, so an interrupted run keeps all
    // but the last second.
    datalog::TDatalogWriter csv;
    if (csvPath) {
        auto header = LiveDatalogHeader(connection.chosenPort(), connection.identity(), words);
        // The map as the controller holds it now, so the drive can be analysed on its own grid.
        header.Map = ReadDatalogMap(connection.session());
        if (!csv.Open(*csvPath, header, datalog::TDatalogWriter::Clock::now())) {
            PrintError(csv.Error() + "; nothing was polled");
            return kExitFailure;
        }
    }

    StopOnSignal stopOnSignal;
    const live::TLiveData &data = connection.session().Live();
    PollPacer pacer(kLivePeriod);
    std::uint64_t accepted = 0, rejected = 0, checksum = 0, other = 0;
    double exchangeTotal = 0, exchangeMax = 0;
    std::string lastStatus;
    PollPacer::Clock::time_point lastEnd{};
    std::uint64_t polls = 0;
    std::uint64_t silentRun = 0; // polls in a row that brought no byte at all
    // A cable pulled mid-log: the log goes on (its rows say nothing was polled) and the same
    // controller, once back, is polled again; another one ends the log, whose header names the first.
    const bool followsReplugs = connection.followReplugs();
    bool otherController = false;
    for (; (count == 0 || polls < count) && !StopOnSignal::Requested(); ++polls) {
        pacer.waitForNext();
        if (followsReplugs && polls % kWatchEveryPolls == 0) {
            const session::DeviceWatchStep step = connection.session().WatchDevices();
            const std::string port = connection.describePort(connection.chosenPort());
            if (step.Event == session::DeviceEvent::Pulled) {
                PrintError(port + ": cable unplugged; waiting for it to come back");
            } else if (step.Event == session::DeviceEvent::Resumed) {
                PrintError(port + ": the same controller (serial " + std::to_string(step.SerialNumber) +
                           ") is back, live data resumed");
            } else if (step.Event == session::DeviceEvent::OtherController) {
                PrintError(port + ": another controller (serial " + std::to_string(step.SerialNumber) +
                           ") is connected; this log belongs to the first one, start a new one for it");
                otherController = true;
                break;
            }
        }
        const auto begin = PollPacer::Clock::now();
        const live::LiveTickResult result = connection.session().LiveTick();
        lastEnd = PollPacer::Clock::now();
        silentRun = connection.session().ReceivedByteCount() == 0 && !result.Accepted() ? silentRun + 1 : 0;
        const double exchange = secondsBetween(begin, lastEnd);
        exchangeTotal += exchange;
        exchangeMax = std::max(exchangeMax, exchange);
        const double seconds = secondsBetween(pacer.start(), begin);

        switch (result.Outcome) {
        case live::LiveTickOutcome::Accepted:
            ++accepted;
            std::printf("%s\n", FormatLiveLine(seconds, data, settings).c_str());
            std::fflush(stdout);
            break;
        case live::LiveTickOutcome::ChecksumFailure:
            ++checksum;
            break;
        case live::LiveTickOutcome::Rejected:
            ++rejected;
            break;
        default:
            ++other;
            break;
        }
        const std::string status = result.StatusText.value_or("");
        if (result.StatusText && status != lastStatus && !result.Accepted()) {
            PrintError("status: " + status);
        }
        lastStatus = result.Accepted() ? std::string() : status;
        if (csv.IsOpen() && !csv.Append(result.Outcome, data, settings, begin)) {
            PrintError(csv.Error() + "; the log keeps the rows written before");
            return kExitFailure;
        }
    }

    // Rate over the polled time: from the first poll to the end of the last period (or of the
    // last exchange, if that ran over).
    double elapsed = polls ? std::max(secondsBetween(pacer.start(), lastEnd),
                                      static_cast<double>(polls) * kLivePeriod.count() / 1000.0)
                           : 0.0;
    const double rate = elapsed > 0 ? static_cast<double>(accepted) / elapsed : 0.0;
    const double mean = polls ? exchangeTotal / static_cast<double>(polls) : 0.0;
    std::printf("exchange mean %.1f ms max %.1f ms\n", mean * 1000, exchangeMax * 1000);
    std::printf("accepted %llu rejected %llu checksum %llu rate %.1f/s\n",
                static_cast<unsigned long long>(accepted), static_cast<unsigned long long>(rejected + other),
                static_cast<unsigned long long>(checksum), rate);
    std::fflush(stdout);
    if (csv.IsOpen() && !csv.Close()) {
        PrintError(csv.Error());
        return kExitFailure;
    }
    if (csvPath) {
        RecordControllerEvent(connection, library::EventKind::DatalogRecorded,
                              "recorded " + std::to_string(polls) + " polls, " + std::to_string(accepted) +
                                  " accepted",
                              {}, std::filesystem::absolute(*csvPath).string());
    }
    if (otherController)
        return kExitFailure;
    if (polls > 0 && silentRun >= std::min<std::uint64_t>(polls, kSilentPolls)) {
        PrintError("the controller fell silent: no reply to the last " + std::to_string(silentRun) +
                   " polls");
        return kExitFailure;
    }
    if (polls > 0 && accepted * 2 < polls) {
        PrintError("most polls failed: " + std::to_string(polls - accepted) + " of " + std::to_string(polls) +
                   " brought no usable frame");
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace orventa::cli
