// `cell-test [--csv FILE] [--count N] [--petrol-s S] [--pairs N] [--yes]`: the guided cell test while
// the fitter drives. Whenever the car holds an untested map cell steadily on gas, the controller goes
// to petrol for a few seconds and back to gas, so that the recording holds a fuel pair for that cell
// (for `propose-map`). The fitter agrees once, before the first switch; a test breaks off at once,
// back to gas, when the car leaves its cell, and every switch to petrol is followed by one back to gas,
// also on Ctrl+C and when the link fails.

#include "analysis/cell_test.h"
#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_live_view.h"
#include "cli_signal.h"
#include "cli_snapshot.h"
#include "datalog/datalog_writer.h"
#include "live/fuel_mode.h"
#include "platform/atomic_file.h"
#include "text/format_fixed.h"

#include <cstdio>
#include <limits>

namespace orventa::cli {

namespace {

constexpr const char *kUsage = "usage: cell-test [--csv FILE] [--count N] [--petrol-s S] [--pairs N] [--yes]";

std::string cellName(const std::pair<int, int> &cell) {
    return std::to_string(cell.first) + ":" + std::to_string(cell.second);
}

} // namespace

int RunCellTest(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const bool yes = args.takeFlag("--yes");
    const auto csvPath = args.takeValue("--csv", missing);
    const auto countText = args.takeValue("--count", missing);
    const auto petrolText = args.takeValue("--petrol-s", missing);
    const auto pairsText = args.takeValue("--pairs", missing);
    if (missing || !args.rest().empty()) {
        PrintError(kUsage);
        return kExitUsage;
    }
    analysis::TCellTestSettings settings;
    std::uint64_t count = 0; // 0: until interrupted
    if (countText) {
        const auto n = ParseUnsigned(*countText, std::numeric_limits<std::uint32_t>::max());
        if (!n || *n == 0) {
            PrintError("cell-test: --count needs a whole number of polls above 0, not '" + *countText + "'");
            return kExitUsage;
        }
        count = *n;
    }
    if (petrolText) {
        const auto n = ParseUnsigned(*petrolText, 60);
        if (!n || *n < 8) {
            PrintError("cell-test: --petrol-s needs 8 to 60 seconds, not '" + *petrolText + "'");
            return kExitUsage;
        }
        settings.PetrolS = *n;
    }
    if (pairsText) {
        const auto n = ParseUnsigned(*pairsText, 100);
        if (!n || *n == 0) {
            PrintError("cell-test: --pairs needs a whole number from 1 to 100, not '" + *pairsText + "'");
            return kExitUsage;
        }
        settings.PairsWanted = int(*n);
    }
    std::string error;
    if (csvPath && !platform::CanSaveTo(*csvPath, &error)) {
        PrintError("cannot write " + *csvPath + ": " + error);
        return kExitFailure;
    }

    CliConnection connection(global);
    if (!connection.connect())
        return kExitFailure;
    // The map's axis places the car in its cells; the decoding words make the readings.
    if (!ReadControllerChecked(connection))
        return kExitFailure;
    datalog::TDecodingWords words;
    const auto readSettings = ReadLiveSettings(connection.session(), error, &words);
    if (!readSettings) {
        PrintError(error + "; nothing is tested");
        return kExitFailure;
    }
    const live::LiveSettings live = *readSettings;
    const std::string plan = "While you hold the car steady in a map cell on gas, the controller on " +
                             connection.describePort(connection.chosenPort()) + " goes to petrol for " +
                             text::FormatFixed(settings.PetrolS, 18, 0, '.') +
                             " s and back to gas, until each cell you hold has " +
                             std::to_string(settings.PairsWanted) +
                             " test(s). A test breaks off, back to gas, as soon as the car leaves its cell.";
    if (!ConfirmChange(plan, yes))
        return kExitFailure;

    datalog::TDatalogWriter csv;
    if (csvPath &&
        !csv.Open(*csvPath, LiveDatalogHeader(connection.chosenPort(), connection.identity(), words),
                  datalog::TDatalogWriter::Clock::now())) {
        PrintError(csv.Error());
        return kExitFailure;
    }

    auto &session = connection.session();
    analysis::TCellTest test(session.Maps().Axis, settings);
    std::vector<analysis::TFuelSample> samples;
    auto act = [&](analysis::TCellTestAction action) {
        if (action == analysis::TCellTestAction::SwitchToPetrol)
            session.SetFuelMode(live::FuelMode::Petrol, live::FuelTrigger::Menu);
        else if (action == analysis::TCellTestAction::ReturnToGas)
            session.SetFuelMode(live::FuelMode::Gas, live::FuelTrigger::Menu);
        if (test.LastEvent() != analysis::TCellTestEvent::None)
            std::printf("cell %s: %s%s\n", cellName(test.Cell()).c_str(),
                        analysis::CellTestEventName(test.LastEvent()),
                        action == analysis::TCellTestAction::SwitchToPetrol ? ", petrol"
                        : action == analysis::TCellTestAction::ReturnToGas  ? ", back to gas"
                                                                            : "");
        std::fflush(stdout);
    };

    StopOnSignal stopOnSignal;
    const live::TLiveData &data = session.Live();
    PollPacer pacer(kLivePeriod);
    std::uint64_t polls = 0;
    bool failed = false;
    for (; (count == 0 || polls < count) && !StopOnSignal::Requested(); ++polls) {
        pacer.waitForNext();
        const auto begin = PollPacer::Clock::now();
        const live::LiveTickResult result = session.LiveTick();
        if (csv.IsOpen() && !csv.Append(result.Outcome, data, live, begin)) {
            PrintError(csv.Error());
            failed = true;
            break;
        }
        if (!result.Accepted())
            continue;
        samples.push_back(analysis::FuelSampleOf(
            data.Words, std::chrono::duration<double>(begin - pacer.start()).count(), live));
        act(test.Feed(samples.back(), true));
    }
    // Never left on petrol.
    act(test.Stop());
    if (csv.IsOpen() && !csv.Close()) {
        PrintError(csv.Error());
        failed = true;
    }
    if (csvPath)
        RecordControllerEvent(connection, library::EventKind::DatalogRecorded,
                              "cell test: " + std::to_string(polls) + " polls", {},
                              std::filesystem::absolute(*csvPath).string());

    // The panel: which cells have pairs now.
    const auto estimate = analysis::EstimateCorrections(samples, session.Maps().Axis);
    std::printf("%zu cell(s) with fuel pairs:\n", estimate.Cells.size());
    for (const auto &e : estimate.Cells)
        std::printf("  cell %d:%d  %d pair(s)  petrol time on gas / on petrol %s\n", e.Row, e.Column, e.Pairs,
                    text::FormatFixed(e.Ratio, 18, 3, '.').c_str());
    return failed ? kExitFailure : kExitOk;
}

} // namespace orventa::cli
