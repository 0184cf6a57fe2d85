#pragma once
// The guided auto-adaptation: a chain of twelve steps, each driven by its own timer, that switches the
// controller between petrol and gas, measures the injection times and the gas pressure over fixed
// numbers of ticks and writes a new correction, idle offset, vacuum and pressure thresholds and flat
// correction maps.
//
// The machine has no timers of its own: the owner fires Tick() every TimerInterval() milliseconds
// (the interval changes with the step) and shows what the machine reports through
// TAdaptationDisplay. Every tick ends with its own live exchange (AdaptationTick), so a test drives a
// whole calibration on the virtual clock.

#include "link/confirmed_read.h"
#include "link/serial_link.h"
#include "live/live_data.h"
#include "maps/map_set.h"
#include "params/parameter_fields.h"
#include "params/parameter_image.h"
#include "params/word_write.h"
#include "text/decimal_separator.h"
#include "text/message_table.h"
#include "text/product_texts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::adapt {

enum class TAdaptationStep {
    Idle,
    WaitReducerTemp,
    SwitchToPetrol1,
    PetrolLoad,
    SwitchToGas1,
    GasLoad,
    SwitchToPetrol2,
    HoldRpmPetrol,
    PetrolSteady,
    SwitchToGas2,
    HoldRpmGas,
    GasSteady,
};

// The wizard timer that drives a step: its name and interval. Idle has none (empty name, 0 ms).
struct TStepTimer {
    std::string_view Name;
    int IntervalMs = 0;
};
TStepTimer StepTimer(TAdaptationStep step);
// The eleven wizard timers, in the order StopAdaptation disables them.
extern const std::array<std::string_view, 11> kWizardTimers;

// Ticks that each measuring step counts, and the hold steps' countdown.
inline constexpr std::uint32_t kLoadTicks = 500;
inline constexpr std::uint32_t kSteadyTicks = 300;
inline constexpr int kHoldTicks = 50;
inline constexpr int kHoldRpm = 2300;
inline constexpr int kGasSwitchRpm = 1500;
inline constexpr int kReducerWarmC = 50;
inline constexpr float kVacuumSpread = 0.65f;
// Time without an accepted live frame after which the controller counts as gone; the same bound
// limits the read-back of the fuel state at the end.
inline constexpr int kSilenceMs = 2000;

struct TAdaptationState {
    bool Running = false;
    int DelayCounter = 0;
    float PetrolSteadySum = 0, PetrolSteadyAverage = 0;
    std::uint32_t PetrolSteadyCount = 0;
    std::uint32_t PetrolLoadCount = 0;
    float GasSteadySum = 0, GasSteadyAverage = 0;
    std::uint32_t GasSteadyCount = 0;
    std::uint32_t GasLoadCount = 0;
    std::uint32_t PetrolLoadPeak = 0;
    std::uint32_t GasLoadPeak = 0;
    float PressureMax = 0;
    float PressureMin = 4.0f;
    float LoadRatio = 1.0f;
    std::uint32_t NewCorrection = 100;
    float IdleOffset = 0;
    float ProgressAccumulator = 0; // not reset at START
    float ProgressStep = 0;
};

// The eight result boxes of GroupBoxAd.
enum class TResultBox {
    EditObciazBenz,      // petrol load peak, ms
    EditObciazLPG,       // gas load peak, ms
    EditPsysMax,         // PressureMax, bar
    EditAutoadapKorekta, // the new correction with its sign
    EditSredniBenzyna,   // petrol steady average, ms
    EditPsysMin,         // PressureMin, bar
    EditSredniLPG,       // gas steady average, ms
    EditRoznicaWolne,    // IdleOffset, ms
};
inline constexpr int kResultBoxCount = 8;
// What a result box shows, as the workshop library and the terminal tool name it.
std::string_view ResultBoxName(TResultBox box);

// How a run ended (or that it is still going).
enum class TAdaptationEnd {
    None,
    Finished,
    Aborted,
    NoPetrolLoad,     // petrol load peak 0: nothing written
    NoGasLoad,        // gas load peak 0: nothing written
    Unprogrammed,     // word 1 = 0 at START: nothing sent
    ControllerSilent, // no accepted live frame for kSilenceMs
    WriteFailed,      // a write was refused by the port or not confirmed by reading it back
};

// One value the calibration wrote, and what became of it.
enum class TWriteKind { ParameterWord, MapCell, Band, FuelSwitch };
struct TWrittenItem {
    TWriteKind Kind = TWriteKind::ParameterWord;
    // Parameter word index; map cell row x 7 + column; band 0..11; fuel switch: 1 gas, 0 petrol.
    int Index = 0;
    std::uint16_t Value = 0;
    bool Sent = false;      // every frame of the write went out
    bool Confirmed = false; // read back with the written value (a fuel switch: sent)
};
// "word 1 (correction)", "map cell row 12 column 7", "band 3", "switch to gas".
std::string WrittenItemName(const TWrittenItem &item);

// What the procedure shows and where it hands back control. Every member does nothing by default.
class TAdaptationDisplay {
public:
    virtual ~TAdaptationDisplay() = default;
    virtual void ShowMemo(std::string_view /*text*/) {}
    virtual void ShowResult(TResultBox /*box*/, std::string_view /*text*/) {}
    virtual void ShowCaption(std::string_view /*text*/) {}
    // ProgressAd, 0..100.
    virtual void ShowOverallProgress(int /*position*/) {}
    // ProgressBar1 of the status panel: the progress inside a step.
    virtual void ShowStepProgress(int /*position*/, int /*maximum*/) {}
    // After every live exchange of a tick (accepted or not): the RPM readouts and the status panel
    // follow the live words.
    virtual void ShowLive(int /*rpm*/) {}
    // The 25 ms live poll (TimerVizualizacja) and the autodetection timer.
    virtual void SetLivePoll(bool /*enabled*/) {}
    virtual void StopAutoconnect() {}
    // A parameter field took a text (the correction, the idle correction, the beep and switch-off
    // pressures) or an item (the reducer vacuum); its word is written next.
    virtual void ShowParameterText(params::FieldId /*field*/, std::string_view /*text*/) {}
    virtual void ShowParameterItem(params::FieldId /*field*/, int /*item*/) {}
    // The RPM+load map (after its fill) and the band map with its boxes and chart (after theirs).
    virtual void ShowMapCells() {}
    virtual void ShowBands() {}
    // A parameter word was written and read back (or the attempt failed).
    virtual void ShowWriteResult(const TWrittenItem & /*item*/) {}
};

// The arithmetic of the results, in single precision.
// NewCorrection: word 1 (percent + 100) x gas peak / petrol peak, truncated, limited to 85..150.
// The petrol peak must not be 0 (the caller ends the run instead).
std::uint32_t NewCorrectionFor(std::int32_t word1, std::uint32_t gasLoadPeak, std::uint32_t petrolLoadPeak);
// The vacuum item and the texts the beep and switch-off pressure boxes take, from the pressure spread.
struct TPressureSettings {
    int VacuumItem = 0; // 1 "Podlaczone" when |max - min| >= 0.65 bar, else 0 "Odlaczone"
    std::string BeepText;
    std::string OffText;
};
TPressureSettings PressureSettingsFor(float pressureMax, float pressureMin, char separator);

// A text of the memo in the language chosen: it reads the language table when it is shown.
struct TMemoText {
    locale::ProductMessage Message;
    operator std::string_view() const; // NOLINT(google-explicit-constructor): used as the text itself
};

// The shown text of the memo when the petrol load peak stayed zero: there is no ratio to compute.
extern const TMemoText kNoPetrolLoadText;
// The same for a gas load peak of zero, for a controller whose correction word is 0, for a
// controller that stopped answering and for a write that was not confirmed.
extern const TMemoText kNoGasLoadText;
extern const TMemoText kUnprogrammedText;
extern const TMemoText kControllerSilentText;
extern const TMemoText kWriteFailedText;
// The line the memo ends with after a run: which fuel the controller is on.
std::string_view FuelStateText(std::optional<bool> onGas);

class TAdaptation {
public:
    TAdaptation(link::TSerialLink &link, live::TLiveData &live, params::TParameterImage &image,
                maps::TMapSet &maps, const text::TMessageTable &messages = text::ProgramMessages(),
                const text::TDecimalSeparators &separators = text::ProgramDecimalSeparators());

    void SetDisplay(TAdaptationDisplay *display) { display_ = display ? display : &nullDisplay_; }

    // ButtonRozpocznijAuto: starts when idle, aborts when running. False when there was no answering
    // controller to start with (the caller shows MsgNoConnection).
    bool StartClick();
    // Abort as by the button (used by the page-leave question and Ctrl+C in the terminal).
    void Abort();
    // Disables every wizard timer, Running false. Nothing is shown.
    void StopAdaptation();

    // One firing of the current step's timer: the step's work, then AdaptationTick.
    void Tick();

    TAdaptationStep Step() const { return step_; }
    bool Running() const { return State.Running; }
    int TimerInterval() const { return StepTimer(step_).IntervalMs; }
    TAdaptationEnd LastEnd() const { return lastEnd_; }
    // The step the last run ended in (Idle after a finished run).
    TAdaptationStep EndStep() const { return endStep_; }
    // The writes of the last run, in order: each confirmed, or the one that failed last.
    const std::vector<TWrittenItem> &Writes() const { return writes_; }
    // Items of the last run that were written and confirmed, of `kind`.
    int ConfirmedCount(TWriteKind kind) const;
    // The fuel state read back from the controller when the last run ended: true on gas, false on
    // petrol, nullopt when the controller gave no accepted frame within kSilenceMs.
    std::optional<bool> EndFuel() const { return endFuel_; }
    // The text of a result box.
    const std::string &ResultText(TResultBox box) const { return results_[static_cast<std::size_t>(box)]; }

    TAdaptationState State;

    // Texts as the page shows them.
    std::string MsText(float ms) const;
    std::string BarText(float bar) const;
    static std::string CorrectionShown(std::uint32_t newCorrection);

private:
    live::LiveSettings settings() const;
    int rpm() const;
    void memo(text::MessageKey key);
    void memoText(std::string_view text);
    void result(TResultBox box, std::string text);
    void stepProgress(int position, int maximum);
    void advanceProgress();
    void enter(TAdaptationStep step);
    void adaptationTick();
    void stepWork();
    void finish();
    void endRun(TAdaptationEnd end, std::string_view memoText);
    std::optional<bool> readFuelState();
    bool sentSince(std::uint64_t sentBefore) const;
    bool record(TWrittenItem item);
    bool writeParameter(const params::TWordWrites &writes);
    // A field's text or item written as the field's own setter writes it.
    bool writeField(params::FieldId field, const std::string &text);
    bool writeItem(params::FieldId field, int item);
    bool writeCell(int row, int column, std::uint8_t byte);
    bool writeBand(int band, std::uint8_t byte);
    bool sendFuel(bool gas);
    bool sendPetrol() { return sendFuel(false); }
    bool sendGas() { return sendFuel(true); }

    void tickWaitReducerTemp();
    void tickSwitchToPetrol1();
    void tickPetrolLoad();
    void tickSwitchToGas1();
    void tickGasLoad();
    void tickSwitchToPetrol2();
    void tickHold(TAdaptationStep next);
    void tickPetrolSteady();
    void tickSwitchToGas2();
    void tickGasSteady();

    link::TSerialLink &link_;
    live::TLiveData &live_;
    params::TParameterImage &image_;
    maps::TMapSet &maps_;
    const text::TMessageTable &messages_;
    const text::TDecimalSeparators &separators_;
    TAdaptationDisplay nullDisplay_;
    TAdaptationDisplay *display_ = &nullDisplay_;

    TAdaptationStep step_ = TAdaptationStep::Idle;
    TAdaptationEnd lastEnd_ = TAdaptationEnd::None;
    TAdaptationStep endStep_ = TAdaptationStep::Idle;
    std::optional<bool> endFuel_;
    std::vector<TWrittenItem> writes_;
    std::unique_ptr<link::TConfirmedReader> reader_;
    // The last live exchange was accepted: the words are new for the next tick's decision.
    bool fresh_ = false;
    std::int64_t lastAcceptedUs_ = 0;
    int shownRpm_ = 0;
    int stepBarMaximum_ = 100;
    std::string memo_;
    std::string correctionText_;
    std::array<std::string, kResultBoxCount> results_{};
};

} // namespace orventa::adapt
