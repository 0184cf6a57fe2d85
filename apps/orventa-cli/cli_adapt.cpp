// `adapt [--yes]`: the guided calibration from a terminal. The same state machine as the desktop
// page: the instructions of the memo and the results are printed as they come, the wizard ticks run
// at their own intervals, and Ctrl+C aborts as PRZERWIJ does.

#include "adapt/adaptation.h"
#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_session_display.h"
#include "cli_signal.h"
#include "cli_snapshot.h"
#include "live/live_poll.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace orventa::cli {

namespace {

const char *boxLabel(adapt::TResultBox box) {
    using adapt::TResultBox;
    switch (box) {
    case TResultBox::EditObciazBenz:
        return "obciazenie na benzynie";
    case TResultBox::EditObciazLPG:
        return "obciazenie na gazie";
    case TResultBox::EditPsysMax:
        return "maksymalne cisnienie gazu";
    case TResultBox::EditAutoadapKorekta:
        return "korekta";
    case TResultBox::EditSredniBenzyna:
        return "czas wtrysku benzyny na biegu jalowym";
    case TResultBox::EditPsysMin:
        return "minimalne cisnienie gazu";
    case TResultBox::EditSredniLPG:
        return "czas wtrysku gazu na biegu jalowym";
    case TResultBox::EditRoznicaWolne:
        return "Korekta czasu wtrysku na biegu jalowym";
    }
    return "";
}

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
    return "";
}

// The step whose measurement a result box shows.
adapt::TAdaptationStep measuredIn(adapt::TResultBox box) {
    using adapt::TResultBox;
    using S = adapt::TAdaptationStep;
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
    explicit TerminalAdaptationDisplay(const adapt::TAdaptation &machine)
        : machine_(machine), tty_(::isatty(STDOUT_FILENO) != 0) {}

    void ShowMemo(std::string_view text) override {
        clearStatus();
        std::printf(">> %.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
    }
    void ShowResult(adapt::TResultBox box, std::string_view text) override {
        pending_[static_cast<std::size_t>(box)] = std::string(text);
    }
    void ShowOverallProgress(int position) override { overall_ = position; }
    void ShowStepProgress(int position, int maximum) override {
        barPosition_ = position;
        barMaximum_ = maximum;
    }
    void ShowParameterText(std::string_view control, std::string_view text) override {
        clearStatus();
        std::printf("   %.*s := %.*s (written)\n", static_cast<int>(control.size()), control.data(),
                    static_cast<int>(text.size()), text.data());
    }
    void ShowParameterItem(std::string_view control, int item) override {
        clearStatus();
        std::printf("   %.*s := %s (written)\n", static_cast<int>(control.size()), control.data(),
                    item == 1 ? "Podlaczone" : "Odlaczone");
    }
    void ShowMapCells() override {
        clearStatus();
        std::printf("   RPM+load map: all 84 cells written\n");
    }
    void ShowBands() override {
        clearStatus();
        std::printf("   injection map: all 12 bands written\n");
    }
    void ShowLive(int rpm) override {
        rpm_ = rpm;
        if (machine_.Step() != lastStep_) {
            flushResults(lastStep_);
            lastStep_ = machine_.Step();
        }
        if (tty_) {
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
                printed_[b] = pending_[b];
                if (printed_[b].empty())
                    continue;
                clearStatus();
                std::printf("   %s: %s\n", boxLabel(static_cast<adapt::TResultBox>(b)), printed_[b].c_str());
            }
        std::fflush(stdout);
    }

private:
    void clearStatus() {
        if (statusShown_) {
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

constexpr const char *kPlan =
    "The guided calibration switches the controller between petrol and gas by itself and writes:\n"
    "  word 1 (correction) from the load measurements; word 3 (idle offset) = 0 during the steady\n"
    "  measurement and then the measured offset; words 22 (vacuum, bit 15), 18 and 24 (pressure\n"
    "  thresholds) and 45; every cell of the RPM+load map and every band of the injection map.\n"
    "An abort (Ctrl+C) keeps what was written so far. Follow the instructions marked >>.\n";

} // namespace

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
    const Snapshot before = SnapshotOfSession(session);

    adapt::TAdaptation machine(session.Link(), session.MutableLive(), session.MutableImage(),
                               session.MutableMaps(), session.Messages(), session.Separators());
    TerminalAdaptationDisplay display(machine);
    machine.SetDisplay(&display);
    StopOnSignal abortOnSignal;

    // The live words the first step decides on before its first tick.
    live::PollLiveData(session.Link(), session.MutableLive());
    if (!machine.StartClick()) {
        PrintError(session.Messages().MessageText(text::MessageKey::MsgNoConnection));
        return kExitFailure;
    }
    adapt::TAdaptationStep abortedIn = adapt::TAdaptationStep::Idle;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (machine.Running()) {
        next += std::chrono::milliseconds(machine.TimerInterval());
        std::this_thread::sleep_until(next);
        if (StopOnSignal::Requested()) {
            abortedIn = machine.Step();
            machine.Abort();
            break;
        }
        machine.Tick();
        // A tick that ran over its interval does not make the next ones come faster.
        if (Clock::now() > next)
            next = Clock::now();
    }
    display.flushResults();
    std::printf("\n");
    // Written without a read-back: recorded as not confirmed, with the measured results.
    std::vector<std::string> results;
    for (int b = 0; b < adapt::kResultBoxCount; ++b)
        if (const auto box = static_cast<adapt::TResultBox>(b); !machine.ResultText(box).empty())
            results.push_back(std::string(boxLabel(box)) + ": " + machine.ResultText(box));
    const Snapshot after = SnapshotOfSession(session);
    RecordWrite(connection, library::EventKind::Calibration,
                machine.LastEnd() == adapt::TAdaptationEnd::Finished ? "calibration finished"
                                                                     : "calibration stopped",
                before, &after, false, results);

    const auto &s = machine.State;
    const auto &image = session.Image();
    switch (machine.LastEnd()) {
    case adapt::TAdaptationEnd::Finished:
        std::printf("calibration finished\n");
        std::printf("correction %s (word 1 = %u)\n",
                    adapt::TAdaptation::CorrectionShown(s.NewCorrection).c_str(),
                    image.WireWord(params::word::GasEnrichment));
        std::printf("idle offset %s (word 3 = %d)\n", machine.MsText(s.IdleOffset).c_str(),
                    image[params::word::IdleCorrection]);
        std::printf("vacuum %s (word 22 = 0x%04X)\n",
                    (image.WireWord(params::word::ConfigFlags) & 0x8000) ? "Podlaczone" : "Odlaczone",
                    image.WireWord(params::word::ConfigFlags));
        std::printf("beep pressure word 24 = %u, switch-off pressure word 18 = %u\n",
                    image.WireWord(params::word::PressureBeep), image.WireWord(params::word::PressureOff));
        return kExitOk;
    case adapt::TAdaptationEnd::NoPetrolLoad:
        PrintError(
            "calibration stopped: no petrol injection time was measured under load; nothing was written");
        return kExitFailure;
    default: {
        using S = adapt::TAdaptationStep;
        std::string kept;
        if (abortedIn >= S::HoldRpmPetrol)
            kept += "; the new correction (word 1) stays written";
        if (abortedIn >= S::PetrolSteady)
            kept += "; the idle offset (word 3) is 0 until it is set again";
        PrintError("calibration aborted" + kept + "; the controller stays on " +
                   (session.Live().OnGas() ? "gas" : "petrol"));
        return kExitFailure;
    }
    }
}

} // namespace orventa::cli
