// `adapt [--yes]`: the guided calibration from a terminal. The same state machine as the desktop
// page: the instructions of the memo and the results are printed as they come, the wizard ticks run
// at their own intervals, and Ctrl+C aborts as PRZERWIJ does.

#include "adapt/adaptation.h"
#include "adapt/tick_schedule.h"
#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_session_display.h"
#include "cli_signal.h"
#include "cli_snapshot.h"
#include "live/live_poll.h"
#include "maps/map_tables.h"
#include "platform/sleeper.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace orventa::cli {

namespace {

// Both rounds of a fuel switch share one text, so these words do not tell the first round from the
// second. They fill the 24 columns of the status line and also end the sentence "... while " in
// the message about a silent controller, so a new text has to read well in both places. The
// longest one here, "waiting for the reducer", has 23 characters.
const char *stepName(adapt::TAdaptationStep step) {
    using S = adapt::TAdaptationStep;
    switch (step) {
    case S::Idle:
        return "done";
    case S::WaitReducerTemp:
        return "waiting for the reducer";
    case S::SwitchToPetrol1:
    case S::SwitchToPetrol2:
        return "switching to petrol";
    case S::PetrolLoad:
        return "petrol under load";
    case S::SwitchToGas1:
    case S::SwitchToGas2:
        return "switching to gas";
    case S::GasLoad:
        return "gas under load";
    case S::HoldRpmPetrol:
    case S::HoldRpmGas:
        return "holding the speed";
    case S::PetrolSteady:
        return "petrol at steady speed";
    case S::GasSteady:
        return "gas at steady speed";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new step. Until that step gets a case, it shows as an empty text.
    return "";
}

// A field the procedure types into as the fitter knows it from the parameter pages: its label, and its
// unit where it has one.
std::string fieldCaption(params::FieldId id) {
    const params::TParameterField &field = params::FieldRow(id);
    std::string caption(field.Label);
    if (!field.Unit.empty())
        caption.append(" ").append(field.Unit);
    return caption;
}

// Empty means the fuel is not known, which is kept apart from a known false (petrol). The caller
// must not collapse the two, because this line tells the fitter which fuel the car was left on,
// after a finished run and after a stopped one.
std::string fuelLine(std::optional<bool> onGas) {
    if (!onGas)
        return "the controller's fuel state is unknown: it gave no valid live frame when asked";
    return *onGas ? "the controller is on gas" : "the controller is on petrol";
}

// The step whose measurement a result box shows.
adapt::TAdaptationStep measuredIn(adapt::TResultBox box) {
    using adapt::TResultBox;
    using S = adapt::TAdaptationStep;
    // flushResults uses this to hold a result back until its step has been left. A box without a
    // case falls to GasSteady, so a new box measured elsewhere needs its own case, or ShowLive
    // prints it on leaving the wrong step.
    switch (box) {
    case TResultBox::EditObciazBenz:
        return S::PetrolLoad;
    case TResultBox::EditObciazLPG:
    case TResultBox::EditPsysMax:
        return S::GasLoad;
    case TResultBox::EditAutoadapKorekta:
        return S::SwitchToPetrol2;
    case TResultBox::EditSredniBenzyna:
        return S::PetrolSteady;
    default:
        return S::GasSteady;
    }
}

// Prints each new instruction on its own line and each result once its measurement is complete
// (the running averages change on every tick); on a terminal a status line shows the progress.
class TerminalAdaptationDisplay final : public adapt::TAdaptationDisplay {
public:
    // Keeps a reference to the machine, not a copy, since the step and the confirmed counts are
    // read from it at the moment of printing. The machine therefore has to outlive the display.
    // Whether stdout is a terminal is asked once, here.
    explicit TerminalAdaptationDisplay(const adapt::TAdaptation &machine)
        : machine_(machine), tty_(::isatty(STDOUT_FILENO) != 0) {}

    void ShowMemo(std::string_view text) override {
        clearStatus();
        // Every line of the instruction marked, a second one (the fuel state) as well.
        std::string marked(text);
        // The search resumes 4 characters on because "\n>> " is 4 long; resuming at the same place
        // would find the newline just put back and loop for good. With "a\nb" the newline is at 1,
        // the text becomes "a\n>> b", and the next search starts at 5, on the b.
        for (std::size_t at = marked.find('\n'); at != std::string::npos; at = marked.find('\n', at + 4))
            marked.replace(at, 1, "\n>> ");
        std::printf(">> %s\n", marked.c_str());
        std::fflush(stdout);
    }
    void ShowResult(adapt::TResultBox box, std::string_view text) override {
        // Nothing is printed here: a newer text replaces the older one, and flushResults prints
        // what stands when the step is left. The box number is the index, so it must stay below
        // kResultBoxCount.
        pending_[static_cast<std::size_t>(box)] = std::string(text);
    }
    void ShowOverallProgress(int position) override { overall_ = position; }
    void ShowStepProgress(int position, int maximum) override {
        barPosition_ = position;
        barMaximum_ = maximum;
    }
    void ShowParameterText(params::FieldId field, std::string_view text) override {
        // The results the value comes from, before it.
        flushResults();
        const std::string caption = fieldCaption(field);
        clearStatus();
        // A string_view need not end in a null byte, so the length goes along as the precision,
        // which printf takes as an int.
        std::printf("   %s: %.*s\n", caption.c_str(), static_cast<int>(text.size()), text.data());
    }
    void ShowParameterItem(params::FieldId field, int item) override {
        const std::string caption = fieldCaption(field);
        clearStatus();
        std::printf("   %s: %s\n", caption.c_str(), params::EntryText(params::FieldRow(field), item).c_str());
    }
    void ShowWriteResult(const adapt::TWrittenItem &item) override {
        // Cells and bands are summed up after their fill; a word is reported as it is written.
        if (item.Confirmed && item.Kind != adapt::TWriteKind::ParameterWord)
            return;
        // Reached by a confirmed parameter word and by an unconfirmed item of whatever kind, so a
        // single map cell or band gets a line of its own just when it failed.
        clearStatus();
        const std::string name = adapt::WrittenItemName(item);
        if (item.Kind == adapt::TWriteKind::FuelSwitch)
            std::printf("   %s: not sent, the port refused it\n", name.c_str());
        else
            std::printf("   %s = %u: %s\n", name.c_str(), unsigned(item.Value),
                        item.Confirmed ? "written and confirmed"
                        : item.Sent    ? "NOT confirmed: no reply with the written value"
                                       : "NOT written: the port refused it");
        std::fflush(stdout);
    }
    void ShowMapCells() override {
        showFill("RPM+load map", adapt::TWriteKind::MapCell, maps::kMapCellCount, "cells");
    }
    void ShowBands() override {
        showFill("injection map", adapt::TWriteKind::Band, maps::kBandCount, "bands");
    }
    // This is where a step change is noticed: the display compares the machine's step with the one
    // it saw last. The flush has to run before lastStep_ is overwritten, as it needs the step that
    // was left. The initial Idle does no harm, because measuredIn assigns no box to it, so the
    // first change prints nothing.
    void ShowLive(int rpm) override {
        rpm_ = rpm;
        if (machine_.Step() != lastStep_) {
            flushResults(lastStep_);
            lastStep_ = machine_.Step();
        }
        if (tty_) {
            // The carriage return redraws the line in place. With the numbers inside their field
            // widths it takes 68 columns, which the 78 blanks of clearStatus cover; a longer line
            // needs more blanks there.
            std::printf("\r   [%-24s] %4d/%-4d  %5d rpm  progress %3d %%  ", stepName(machine_.Step()),
                        barPosition_, barMaximum_, rpm_, overall_);
            std::fflush(stdout);
            statusShown_ = true;
        }
    }
    // Results of the step just left (all of them without one) that changed since they were printed.
    void flushResults(std::optional<adapt::TAdaptationStep> left = std::nullopt) {
        for (std::size_t b = 0; b < pending_.size(); ++b)
            if (pending_[b] != printed_[b] &&
                (!left || measuredIn(static_cast<adapt::TResultBox>(b)) == *left)) {
                // Copied before the test for empty, so a cleared box counts as shown without
                // printing a line. If "2.5" was printed, then a flush saw the box empty, a later
                // "2.5" is a change again and is printed a second time.
                printed_[b] = pending_[b];
                if (printed_[b].empty())
                    continue;
                clearStatus();
                // The name is printed through %s from data(), so the text behind ResultBoxName has
                // to end in a null byte.
                std::printf("   %s: %s\n", adapt::ResultBoxName(static_cast<adapt::TResultBox>(b)).data(),
                            printed_[b].c_str());
            }
        std::fflush(stdout);
    }

private:
    void showFill(const char *what, adapt::TWriteKind kind, int total, const char *items) {
        clearStatus();
        // The count comes from the machine's own record of writes, so the display keeps no tally
        // that could drift from it.
        const int confirmed = machine_.ConfirmedCount(kind);
        if (confirmed == total)
            std::printf("   %s: all %d %s written and confirmed\n", what, total, items);
        else
            std::printf("   %s: %d of %d %s written and confirmed\n", what, confirmed, total, items);
        std::fflush(stdout);
    }

    void clearStatus() {
        if (statusShown_) {
            // Blanks the status line and returns to its start, so that the next text does not run
            // into its remains. The flag is set just by ShowLive on a terminal, which keeps these
            // control characters out of redirected output.
            std::printf("\r%78s\r", "");
            statusShown_ = false;
        }
    }

    const adapt::TAdaptation &machine_;
    bool tty_;
    bool statusShown_ = false;
    int rpm_ = 0, overall_ = 0, barPosition_ = 0, barMaximum_ = 0;
    adapt::TAdaptationStep lastStep_ = adapt::TAdaptationStep::Idle;
    std::array<std::string, adapt::kResultBoxCount> pending_{};
    std::array<std::string, adapt::kResultBoxCount> printed_{};
};

// What the run wrote and confirmed, for the message of a run that did not finish.
std::string writtenSummary(const adapt::TAdaptation &machine) {
    std::string words;
    // Holds word indexes, not names, in the order of their first confirmed write. An unconfirmed
    // write is skipped before it gets here, so a later confirmed write of the same word is still
    // named.
    std::vector<int> named; // a word written twice (the idle offset) is named once
    for (const adapt::TWrittenItem &w : machine.Writes())
        if (w.Kind == adapt::TWriteKind::ParameterWord && w.Confirmed &&
            std::find(named.begin(), named.end(), w.Index) == named.end()) {
            named.push_back(w.Index);
            words += (words.empty() ? "" : ", ") + adapt::WrittenItemName(w);
        }
    const int cells = machine.ConfirmedCount(adapt::TWriteKind::MapCell);
    const int bands = machine.ConfirmedCount(adapt::TWriteKind::Band);
    // All three have to be empty for the short answer. With no word but 12 cells confirmed, the
    // text goes on with "no parameter word; 12 of ..." and so still tells that the map has
    // changed.
    if (words.empty() && cells == 0 && bands == 0)
        return "nothing was written";
    std::string text = "written and confirmed: " + (words.empty() ? std::string("no parameter word") : words);
    text += "; " + std::to_string(cells) + " of " + std::to_string(maps::kMapCellCount) + " map cells; " +
            std::to_string(bands) + " of " + std::to_string(maps::kBandCount) + " bands";
    return text;
}

// Shown by ConfirmChange before anything is started, so it is what the fitter agrees to: a change
// in what the procedure writes has to be reflected here. The >> in the last line is the mark
// ShowMemo puts before each instruction.
constexpr const char *kPlan =
    "The guided calibration switches the controller between petrol and gas by itself and writes:\n"
    "  word 1 (correction) from the load measurements; word 3 (idle offset) = 0 during the steady\n"
    "  measurement and then the measured offset; words 22 (vacuum, bit 15), 18 and 24 (pressure\n"
    "  thresholds) and 45; every cell of the RPM+load map and every band of the injection map.\n"
    "An abort (Ctrl+C) keeps what was written so far. Follow the instructions marked >>.\n";

} // namespace

// Runs in a fixed order: read the controller, ask, take the snapshot, start, tick until the
// machine stops, record, report. Failures up to and including the start return early and leave no
// history event; after the start the run is recorded whatever its end. Only a finished calibration
// returns kExitOk.
int RunAdapt(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    if (!args.rest().empty()) {
        PrintError("usage: adapt [--yes]");
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.connect())
        return kExitFailure;
    CliSessionDisplay sessionDisplay;
    session::ControllerSession &session = connection.session();
    session.SetDisplay(&sessionDisplay);
    std::fprintf(stderr, "reading the controller on %s\n",
                 connection.describePort(connection.chosenPort()).c_str());
    if (!ReadControllerChecked(connection))
        return kExitFailure;
    if (!ConfirmChange(kPlan, yes))
        return kExitFailure;
    // Has to be taken after the checked read, which fills the session, and before the start, since
    // it is the "before" side of the history event.
    const Snapshot before = SnapshotOfSession(session);

    const adapt::TAdaptation &machine = session.Calibration();
    TerminalAdaptationDisplay display(machine);
    session.SetCalibrationDisplay(&display);
    // Lives until the function returns. From here Ctrl+C is a request that the tick below looks
    // for, so the run ends through AbortCalibration and still gets its record and its summary.
    StopOnSignal abortOnSignal;

    // The live words the first step decides on before its first tick.
    session.PollLiveData();
    if (!session.StartCalibration()) {
        PrintError(session.Messages().MessageText(text::MessageKey::MsgNoConnection));
        return kExitFailure;
    }
    // The 50 and 100 ms wizard timers of the desktop, on the same schedule.
    adapt::RunTickLoop(platform::realSleeper(), {.IntervalMs = [&] { return machine.TimerInterval(); },
                                                 .Running = [&] { return machine.Running(); },
                                                 .Tick =
                                                     [&] {
                                                         // Tested ahead of the tick, so once the request is
                                                         // seen no further calibration step runs. Returning
                                                         // false ends the loop.
                                                         if (StopOnSignal::Requested()) {
                                                             session.AbortCalibration();
                                                             return false;
                                                         }
                                                         session.CalibrationTick();
                                                         return true;
                                                     }});
    // The last step has no later ShowLive call to flush its results, so whatever is still pending
    // is printed here.
    display.flushResults();
    std::printf("\n");
    // Written without a read-back: recorded as not confirmed, with the measured results.
    std::vector<std::string> results;
    for (int b = 0; b < adapt::kResultBoxCount; ++b)
        if (const auto box = static_cast<adapt::TResultBox>(b); !machine.ResultText(box).empty())
            results.push_back(std::string(adapt::ResultBoxName(box)) + ": " + machine.ResultText(box));
    const Snapshot after = SnapshotOfSession(session);
    // Placed before the end is examined, so that stopped runs, which may have changed words and
    // cells, reach the history as well.
    RecordWrite(connection, library::EventKind::Calibration,
                machine.LastEnd() == adapt::TAdaptationEnd::Finished ? "calibration finished"
                                                                     : "calibration stopped",
                before, &after, false, results);

    const auto &s = machine.State;
    const auto &image = session.Image();
    using End = adapt::TAdaptationEnd;
    const End end = machine.LastEnd();
    if (end == End::Finished) {
        std::printf("calibration finished: every value written was read back and confirmed\n");
        std::printf("correction %s (word 1 = %u)\n",
                    adapt::TAdaptation::CorrectionShown(s.NewCorrection).c_str(),
                    image.WireWord(params::word::GasEnrichment));
        std::printf("idle offset %s (word 3 = %d)\n", machine.MsText(s.IdleOffset).c_str(),
                    image[params::word::IdleCorrection]);
        const params::TParameterField &vacuum = params::FieldRow(params::FieldId::ReducerVacuum);
        // ShownItem may have no item for the word's value; -1 then stands in for it as the item
        // number.
        std::printf("vacuum %s (word 22 = 0x%04X)\n",
                    params::EntryText(vacuum, params::ShownItem(vacuum, image).value_or(-1)).c_str(),
                    image.WireWord(params::word::ConfigFlags));
        std::printf("beep pressure word 24 = %u, switch-off pressure word 18 = %u\n",
                    image.WireWord(params::word::PressureBeep), image.WireWord(params::word::PressureOff));
        std::printf("%s\n", fuelLine(machine.EndFuel()).c_str());
        return kExitOk;
    }
    std::string why;
    // The cases that break share the tail below, which adds what was written and the fuel state.
    // Unprogrammed returns by itself, because nothing was sent and there is nothing to add.
    switch (end) {
    case End::NoPetrolLoad:
        why =
            "calibration stopped: no petrol injection time was measured under load (0 ms), so no correction "
            "can be computed; check the petrol injector signal wiring and run it again";
        break;
    case End::NoGasLoad:
        why =
            "calibration stopped: no gas injection time was measured under load (0 ms), so no correction can "
            "be computed; check the injector signal wiring and run it again";
        break;
    case End::Unprogrammed:
        PrintError("calibration not started: the controller is not programmed (correction word 1 = 0); write "
                   "its parameters first (write-params), then run the calibration again; nothing was sent");
        return kExitFailure;
    case End::ControllerSilent:
        // Whole seconds by integer division: 2500 ms would show as 2 s. The step comes from
        // EndStep, the one kept for the end of the run.
        why = std::string("calibration stopped: the controller gave no valid live frame for ") +
              std::to_string(adapt::kSilenceMs / 1000) + " s while " + stepName(machine.EndStep()) +
              "; nothing more was sent to it; check the connection";
        break;
    case End::WriteFailed: {
        // Relies on the failed write being the last entry of Writes(), which must not be empty for
        // this end.
        const adapt::TWrittenItem &failed = machine.Writes().back();
        why = "calibration stopped: " + adapt::WrittenItemName(failed) +
              (failed.Sent ? " was not confirmed: no reply with the written value"
                           : " was not sent: the port refused it") +
              "; nothing more was sent";
        break;
    }
    default:
        why = "calibration aborted";
        break;
    }
    std::string kept = "; " + writtenSummary(machine);
    // Each confirmed write of word 3 overwrites the one before. Confirmed 0 and then confirmed 25
    // leaves 25 and no note; if the 25 is not confirmed, 0 stays and the note below is added.
    std::optional<std::uint16_t> offset; // word 3 as last confirmed
    for (const adapt::TWrittenItem &w : machine.Writes())
        if (w.Kind == adapt::TWriteKind::ParameterWord && w.Index == params::word::IdleCorrection &&
            w.Confirmed)
            offset = w.Value;
    // Compared with an optional holding 0, so a run that never had word 3 confirmed (empty) is not
    // taken for one that left it at 0.
    if (offset == std::optional<std::uint16_t>(0))
        kept += " (the idle offset, word 3, is 0 until it is set again)";
    PrintError(why + kept + "; " + fuelLine(machine.EndFuel()));
    return kExitFailure;
}

} // namespace orventa::cli
