/*
 * Runs a calibration as a state machine that moves forward one tick at a time. Tick() lets the
 * current step decide on the last accepted live frame, then polls for the next one. Step handlers
 * gather peaks and averages in State and move on through enter(), which does the entry work of the
 * new step. Values are written through record(), which logs each one and ends the run at the first
 * that is not confirmed. The ends of a run meet in endRun(), which stops the machine before it
 * reads back the fuel and updates the display.
 */
#include "adapt/adaptation.h"

#include "link/command_frame.h"
#include "link/confirmed_read.h"
#include "live/conversions.h"
#include "live/live_poll.h"
#include "maps/map_transfer.h"
#include "params/parameter_display.h"
#include "params/setters.h"
#include "text/format_fixed.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orventa::adapt {

using text::MessageKey;
using Step = TAdaptationStep;

namespace {

using params::FieldId;

// Significant digits of the numbers the procedure types into the parameter page boxes.
constexpr int kBoxPrecision = 15;
// Significant digits of the result boxes.
constexpr int kResultPrecision = 4;

// The progress step of a measuring step: 1 / ((ticks div 100) x 5) of ProgressAd's 100.
float progressStepFor(std::uint32_t ticks) {
    // The integer division needs at least 100 ticks, or the divisor is 0. For 500 ticks it gives 1
    // / 25 = 0.04 per tick, for 300 ticks 1 / 15, so a full measuring step of either length adds
    // 20 to the overall bar.
    return 1.0f / static_cast<float>((ticks / 100) * 5);
}

} // namespace

const std::array<std::string_view, 11> kWizardTimers = {
    "TimerWdepniecieBenzyna", "TimerWdepniecieLPG", "TimerOpoznienie2", "TimerAutoTemp",
    "TimerOpoznienie1",       "TimerNaGaz2",        "TimerNaGaz1",      "TimerNaBenz1",
    "TimerWolneRpmLPG",       "TimerWolneRpmBenz",  "TimerNaBenz2"};

TMemoText::operator std::string_view() const {
    return locale::ProductMessageText(Message);
}

const TMemoText kNoPetrolLoadText{locale::ProductMessage::AdaptNoPetrolLoad};
const TMemoText kNoGasLoadText{locale::ProductMessage::AdaptNoGasLoad};
const TMemoText kUnprogrammedText{locale::ProductMessage::AdaptUnprogrammed};
const TMemoText kControllerSilentText{locale::ProductMessage::AdaptControllerSilent};
const TMemoText kWriteFailedText{locale::ProductMessage::AdaptWriteFailed};

std::string_view FuelStateText(std::optional<bool> onGas) {
    using locale::ProductMessage;
    // Tests whether a state is known at all, not which fuel it is; a known "on petrol" holds false
    // and must get past this line.
    if (!onGas)
        return locale::ProductMessageText(ProductMessage::AdaptFuelUnknown);
    return locale::ProductMessageText(*onGas ? ProductMessage::AdaptOnGas : ProductMessage::AdaptOnPetrol);
}

// Map and band indexes count from 0 and are shown from 1: cell index 83 gives 83 / 7 + 1 = row 12
// and 83 % 7 + 1 = column 7. Word numbers are shown as they are, since they are addresses and not
// positions.
std::string WrittenItemName(const TWrittenItem &item) {
    switch (item.Kind) {
    case TWriteKind::ParameterWord: {
        std::string name = "word " + std::to_string(item.Index);
        switch (item.Index) {
        case params::word::GasEnrichment:
            return name + " (correction)";
        case params::word::IdleCorrection:
            return name + " (idle offset)";
        case params::word::PressureOff:
            return name + " (switch-off pressure)";
        case params::word::ConfigFlags:
            return name + " (reducer vacuum)";
        case params::word::PressureBeep:
            return name + " (beep pressure)";
        case params::word::PetrolInjectionKind:
            return name + " (petrol injection time)";
        default:
            return name;
        }
    }
    case TWriteKind::MapCell:
        return "map cell row " + std::to_string(item.Index / maps::kMapColumns + 1) + " column " +
               std::to_string(item.Index % maps::kMapColumns + 1);
    case TWriteKind::Band:
        return "band " + std::to_string(item.Index + 1);
    case TWriteKind::FuelSwitch:
        return item.Index ? "switch to gas" : "switch to petrol";
    }
    // Reached only by a kind outside the enumerators; the name is then empty.
    return {};
}

// Scales the whole word, not just its percent part: word 120 with peaks 750 on gas and 1000 on
// petrol gives 120 x 0.75 = 90, which is shown as -10. With a gas peak twice the petrol peak the
// product 240 is limited to 150.
std::uint32_t NewCorrectionFor(std::int32_t word1, std::uint32_t gasLoadPeak, std::uint32_t petrolLoadPeak) {
    if (petrolLoadPeak == 0)
        return 100; // no ratio; never used for a write
    const float ratio = static_cast<float>(gasLoadPeak) / static_cast<float>(petrolLoadPeak);
    const float product = std::trunc(static_cast<float>(word1) * ratio);
    // Limited before the conversion, so a word that is no percent cannot wrap round.
    return static_cast<std::uint32_t>(std::clamp(product, 85.0f, 150.0f));
}

// Both thresholds hang on the lowest pressure, and the switch-off one lies 0.05 bar below the
// beep. Max 1.50 and min 0.75 spread by 0.75, so vacuum is on and the texts are 0.55 and 0.50. Max
// 1.25 and min 1.00 spread by 0.25, so vacuum is off and they are 0.60 and 0.55.
TPressureSettings PressureSettingsFor(float pressureMax, float pressureMin, char separator) {
    const bool vacuum = std::fabs(pressureMax - pressureMin) >= kVacuumSpread;
    TPressureSettings s;
    s.VacuumItem = vacuum ? 1 : 0;
    s.BeepText = text::FormatFixed(pressureMin - (vacuum ? 0.2f : 0.4f), kBoxPrecision, 2, separator);
    s.OffText = text::FormatFixed(pressureMin - (vacuum ? 0.25f : 0.45f), kBoxPrecision, 2, separator);
    return s;
}

// The interval also sets how long a step lasts: 500 load ticks at 50 ms take at least 25 s and 300
// steady ticks at least 15 s. Changing an interval here changes the measuring time although the
// tick counts stay the same.
TStepTimer StepTimer(TAdaptationStep step) {
    switch (step) {
    case Step::Idle:
        return {};
    case Step::WaitReducerTemp:
        return {"TimerAutoTemp", 100};
    case Step::SwitchToPetrol1:
        return {"TimerNaBenz1", 100};
    case Step::PetrolLoad:
        return {"TimerWdepniecieBenzyna", 50};
    case Step::SwitchToGas1:
        return {"TimerNaGaz1", 100};
    case Step::GasLoad:
        return {"TimerWdepniecieLPG", 50};
    case Step::SwitchToPetrol2:
        return {"TimerNaBenz2", 100};
    case Step::HoldRpmPetrol:
        return {"TimerOpoznienie1", 100};
    case Step::PetrolSteady:
        return {"TimerWolneRpmBenz", 50};
    case Step::SwitchToGas2:
        return {"TimerNaGaz2", 100};
    case Step::HoldRpmGas:
        return {"TimerOpoznienie2", 100};
    case Step::GasSteady:
        return {"TimerWolneRpmLPG", 50};
    }
    return {};
}

// Only references to the arguments are kept, so they must all outlive this object.
TAdaptation::TAdaptation(link::TSerialLink &link, live::TLiveData &live, params::TParameterImage &image,
                         maps::TMapSet &maps, const text::TMessageTable &messages,
                         const text::TDecimalSeparators &separators)
    : link_(link), live_(live), image_(image), maps_(maps), messages_(messages), separators_(separators) {}

// ---- Texts ----

std::string TAdaptation::MsText(float ms) const {
    return text::FormatFixed(ms, kResultPrecision, 2, separators_.UiDecimalSeparator) + " ms";
}

std::string TAdaptation::BarText(float bar) const {
    return text::FormatFixed(bar, kResultPrecision, 2, separators_.UiDecimalSeparator) + " bar";
}

// The value is a percent plus 100, so 100 reads "+0" and 85 reads "-15". The two branches keep the
// unsigned subtraction from going below zero and wrapping.
std::string TAdaptation::CorrectionShown(std::uint32_t newCorrection) {
    if (newCorrection >= 100)
        return "+" + std::to_string(newCorrection - 100);
    return "-" + std::to_string(100 - newCorrection);
}

// ---- Start, abort, stop ----

bool TAdaptation::StartClick() {
    // A click that aborts also returns true, which leaves false to mean only that no controller
    // answered.
    if (State.Running) {
        Abort();
        return true;
    }
    // Tested before anything is cleared, so a refused start leaves the results and writes of the
    // previous run in place.
    if (!link_.State().ControllerAnswered)
        return false;
    writes_.clear();
    endFuel_.reset();
    // The step is still Idle here, so endRun() takes the run as not started and does no fuel
    // read-back.
    if (image_[params::word::GasEnrichment] == 0) {
        // No correction to scale: the controller was never programmed. Nothing is switched or written.
        endRun(TAdaptationEnd::Unprogrammed, kUnprogrammedText);
        return true;
    }
    // Must exist before the first write, because each confirmation goes through this reader.
    reader_ = std::make_unique<link::TConfirmedReader>(link_);
    // The words the owner holds count as current for the first decision.
    fresh_ = true;
    // The silence limit counts from here. With a time left over from an earlier run, the first
    // failed poll could end the new run at once.
    lastAcceptedUs_ = link_.sleeper().nowUs();
    const float accumulator = State.ProgressAccumulator;
    // Clears every count, sum and peak, and puts PressureMin back to 4.0 so that a lower reading
    // can replace it. GasSteady has no entry work of its own and relies on this reset.
    State = TAdaptationState{};
    State.ProgressAccumulator = accumulator;
    StopAdaptation();
    // While the run lasts, each tick makes its own live exchange on the link, so the owner's poll
    // is turned off. endRun() turns it on again.
    display_->StopAutoconnect();
    display_->SetLivePoll(false);
    lastEnd_ = TAdaptationEnd::None;
    enter(Step::WaitReducerTemp);
    display_->ShowOverallProgress(0);
    for (int b = 0; b < kResultBoxCount; ++b)
        result(static_cast<TResultBox>(b), {});
    display_->ShowCaption(messages_.MessageText(MessageKey::MsgAdaptAbort));
    State.Running = true;
    return true;
}

// Called on an idle machine this still sets the last end to Aborted and restores the start
// caption, but reads no fuel state.
void TAdaptation::Abort() {
    endRun(TAdaptationEnd::Aborted, messages_.MessageText(MessageKey::MsgAdaptLoadHint));
}

void TAdaptation::endRun(TAdaptationEnd end, std::string_view shown) {
    // A run that switched or wrote anything reads back which fuel the controller is on now.
    const bool started = step_ != Step::Idle;
    // The step has to be saved before StopAdaptation() sets it to Idle.
    endStep_ = end == TAdaptationEnd::Finished ? Step::Idle : step_;
    StopAdaptation();
    lastEnd_ = end;
    endFuel_.reset();
    // This can hold the caller for about kSilenceMs when the controller is silent. The machine is
    // already stopped by then, so a tick that arrives meanwhile does nothing.
    if (started)
        endFuel_ = readFuelState();
    display_->ShowCaption(messages_.MessageText(MessageKey::MsgAdaptStart));
    display_->ShowOverallProgress(0);
    stepProgress(0, stepBarMaximum_);
    std::string text(shown);
    // An aborted run also has its fuel state read, but it is available only from EndFuel() and not
    // added to the memo.
    if (started && end != TAdaptationEnd::Aborted)
        text += "\n" + std::string(FuelStateText(endFuel_));
    memoText(text);
    display_->SetLivePoll(true);
}

// Polls until a frame is accepted, about every 50 ms. The deadline is checked after the poll, so
// at least one attempt is made, and the total wait can exceed kSilenceMs by the length of the last
// exchange.
std::optional<bool> TAdaptation::readFuelState() {
    platform::Sleeper &clock = link_.sleeper();
    const std::int64_t until = clock.nowUs() + std::int64_t(kSilenceMs) * 1000;
    for (;;) {
        link_.DiscardQueued();
        if (live::PollLiveData(link_, live_) == live::LiveReplyResult::Accepted)
            return live_.OnGas();
        if (clock.nowUs() >= until)
            return std::nullopt;
        clock.sleepMs(50);
    }
}

int TAdaptation::ConfirmedCount(TWriteKind kind) const {
    return static_cast<int>(std::count_if(writes_.begin(), writes_.end(), [kind](const TWrittenItem &w) {
        return w.Kind == kind && w.Confirmed;
    }));
}

// Leaves lastEnd_ and the results alone; the callers set those. An Idle step is what makes a late
// Tick() return without work.
void TAdaptation::StopAdaptation() {
    step_ = Step::Idle;
    State.Running = false;
}

// ---- Helpers ----

live::LiveSettings TAdaptation::settings() const {
    // Built anew from the image on each call, so a changed parameter word counts from the next
    // reading on.
    live::LiveSettings s;
    s.IgnitionType = image_.IgnitionType();
    s.FastTimeBase = image_.FastTimeBase();
    return s;
}

int TAdaptation::rpm() const {
    return live_.Rpm(settings());
}

void TAdaptation::memoText(std::string_view text) {
    // Steps set their memo on every tick; the display is called only when the text really changes.
    if (memo_ == text)
        return;
    memo_ = text;
    display_->ShowMemo(memo_);
}

void TAdaptation::memo(MessageKey key) {
    memoText(messages_.MessageText(key));
}

// The text is stored first because the display gets a view of the stored string. That view holds
// only until the box is set again.
void TAdaptation::result(TResultBox box, std::string text) {
    auto &slot = results_[static_cast<std::size_t>(box)];
    slot = std::move(text);
    display_->ShowResult(box, slot);
}

// The maximum is remembered so that endRun() can empty the bar without changing its scale.
void TAdaptation::stepProgress(int position, int maximum) {
    stepBarMaximum_ = maximum;
    display_->ShowStepProgress(position, maximum);
}

void TAdaptation::advanceProgress() {
    State.ProgressAccumulator += State.ProgressStep;
    // The four measuring steps add 20 each and the 84 map cells about 0.267 each, together 80 +
    // 22.4 = 102.4. The sum does pass 100, so only the shown value is limited.
    const float shown = std::clamp(std::trunc(State.ProgressAccumulator), 0.0f, 100.0f);
    display_->ShowOverallProgress(static_cast<int>(shown));
}

bool TAdaptation::sentSince(std::uint64_t sentBefore) const {
    // The link keeps the number of the first frame the port refused.
    const std::uint64_t refused = link_.FirstFailedSend();
    // With a count of 40 taken before a write, a first refused number of 41 means a frame of this
    // write failed, while 40 or less belongs to an earlier frame. 0 stands for no refusal.
    return refused == 0 || refused <= sentBefore;
}

// On false the run is already over and the step is Idle, so a caller must return at once and
// neither enter a step nor write again. The item is logged and shown before the run ends, which
// makes the failed write the last entry.
bool TAdaptation::record(TWrittenItem item) {
    writes_.push_back(item);
    display_->ShowWriteResult(item);
    if (item.Confirmed)
        return true;
    endRun(TAdaptationEnd::WriteFailed, kWriteFailedText);
    return false;
}

// The text is parsed back, so the controller gets the rounded number the box shows: an offset of
// 1.2345 is written as 1.23. A text that is no number counts as 0.
bool TAdaptation::writeField(FieldId field, const std::string &text) {
    const float x = text::ParseUserFloat(text, separators_).value_or(0);
    return writeParameter(params::NumberWrites(params::FieldRow(field), image_, x));
}

bool TAdaptation::writeItem(FieldId field, int item) {
    return writeParameter(params::FieldRow(field).SetItem(image_, item));
}

// Words go out one at a time, each confirmed before the next, so a failure leaves the later words
// unsent. An empty list succeeds and records nothing.
bool TAdaptation::writeParameter(const params::TWordWrites &writes) {
    for (const params::TWordWrite &w : writes) {
        const std::uint64_t sent = link_.SendCount();
        params::ApplyWordWrites(link_, image_, {w});
        // The value is taken from the image after the write was applied, in its wire form, because
        // that is what the read-back is compared with.
        TWrittenItem item{TWriteKind::ParameterWord, w.Index, image_.WireWord(w.Index)};
        item.Sent = sentSince(sent);
        item.Confirmed =
            item.Sent && link::ConfirmParameterWord(*reader_, link_, static_cast<std::uint8_t>(w.Index)) ==
                             std::optional<std::uint16_t>(item.Value);
        if (!record(item))
            return false;
    }
    return true;
}

bool TAdaptation::writeCell(int row, int column, std::uint8_t byte) {
    // WriteMapCell() is handed the map and a position, not a byte, so the cell must hold the new
    // value before the call.
    maps_.Map.setCell(row, column, byte);
    const std::uint64_t sent = link_.SendCount();
    maps::WriteMapCell(link_, maps_.Map, row, column);
    TWrittenItem item{TWriteKind::MapCell, row * maps::kMapColumns + column, byte};
    item.Sent = sentSince(sent);
    item.Confirmed = item.Sent && link::ConfirmMapCell(*reader_, link_, static_cast<std::uint8_t>(row),
                                                       static_cast<std::uint8_t>(column)) ==
                                      std::optional<std::uint8_t>(byte);
    return record(item);
}

bool TAdaptation::writeBand(int band, std::uint8_t byte) {
    maps_.Bands.Bands[static_cast<std::size_t>(band)] = byte;
    const std::uint64_t sent = link_.SendCount();
    maps::WriteBand(link_, maps_.Bands, band);
    TWrittenItem item{TWriteKind::Band, band, byte};
    item.Sent = sentSince(sent);
    item.Confirmed = item.Sent && link::ConfirmBand(*reader_, link_, static_cast<std::uint8_t>(band)) ==
                                      std::optional<std::uint8_t>(byte);
    return record(item);
}

// A switch that went out is not recorded, since the steps watch the live fuel state instead. Only
// a refused one reaches writes_, and record() then ends the run.
bool TAdaptation::sendFuel(bool gas) {
    const std::uint64_t sent = link_.SendCount();
    if (gas)
        link::cmd::SwitchToGas(link_);
    else
        link::cmd::SwitchToPetrol(link_);
    if (sentSince(sent))
        return true; // the next accepted frame shows whether the controller followed
    return record(TWrittenItem{TWriteKind::FuelSwitch, gas ? 1 : 0, 0, false, false});
}

// ---- Steps ----

void TAdaptation::enter(TAdaptationStep step) {
    // Set before the entry work, because that work can fail: endRun() then notes this step as the
    // one the run ended in and sets Idle, which must not be overwritten afterwards.
    step_ = step;
    switch (step) {
    case Step::WaitReducerTemp:
        memo(live_.ReducerTempC() < kReducerWarmC ? MessageKey::MsgAdaptWaitReducer
                                                  : MessageKey::MsgAdaptTempReached);
        break;
    case Step::PetrolLoad:
        State.PetrolLoadCount = 0;
        // START carries the old sum over; the overall bar of a run begins counting here, with the
        // first measuring step.
        State.ProgressAccumulator = 0;
        State.PetrolLoadPeak = 0;
        result(TResultBox::EditObciazBenz, MsText(0));
        break;
    case Step::GasLoad:
        State.GasLoadCount = 0;
        State.GasLoadPeak = 0;
        result(TResultBox::EditObciazLPG, MsText(0));
        break;
    case Step::HoldRpmPetrol:
    case Step::HoldRpmGas:
        State.DelayCounter = kHoldTicks;
        break;
    case Step::PetrolSteady: {
        // The steady measurement runs with no idle offset in the controller.
        const std::string zero = text::FormatFixed(0.0, kBoxPrecision, 2, separators_.UiDecimalSeparator);
        display_->ShowParameterText(FieldId::IdleCorrection, zero);
        // A failed write has already ended the run, so the counters are left as they are.
        if (!writeField(FieldId::IdleCorrection, zero))
            return;
        State.PetrolSteadyCount = 0;
        State.PetrolSteadySum = 0;
        State.PetrolSteadyAverage = 0;
        result(TResultBox::EditSredniBenzyna, MsText(0));
        break;
    }
    default:
        break;
    }
}

void TAdaptation::Tick() {
    if (step_ == Step::Idle)
        return; // a timer that fired after the procedure stopped
    // A step decides on each accepted frame once: after a failed exchange it only polls again.
    if (fresh_) {
        // Cleared before the step works, and set again only by an accepted poll. Without this a
        // lost frame would let the same reading be counted twice.
        fresh_ = false;
        stepWork();
    }
    // A run that ended on a fault or a measurement sends nothing more.
    if (!State.Running && lastEnd_ != TAdaptationEnd::Finished)
        return;
    // Also runs after a finished calibration, so that the readouts are refreshed once more.
    adaptationTick();
}

// A handler may enter the next step, but that step's own handler runs only on a later tick, with
// another accepted frame and its own interval.
void TAdaptation::stepWork() {
    switch (step_) {
    case Step::Idle:
        return;
    case Step::WaitReducerTemp:
        tickWaitReducerTemp();
        break;
    case Step::SwitchToPetrol1:
        tickSwitchToPetrol1();
        break;
    case Step::PetrolLoad:
        tickPetrolLoad();
        break;
    case Step::SwitchToGas1:
        tickSwitchToGas1();
        break;
    case Step::GasLoad:
        tickGasLoad();
        break;
    case Step::SwitchToPetrol2:
        tickSwitchToPetrol2();
        break;
    case Step::HoldRpmPetrol:
        tickHold(Step::PetrolSteady);
        break;
    case Step::PetrolSteady:
        tickPetrolSteady();
        break;
    case Step::SwitchToGas2:
        tickSwitchToGas2();
        break;
    case Step::HoldRpmGas:
        tickHold(Step::GasSteady);
        break;
    case Step::GasSteady:
        tickGasSteady();
        break;
    }
}

void TAdaptation::adaptationTick() {
    // A reply that fails its checks keeps the previous words, but no step decides on them again.
    const bool accepted = live::PollLiveData(link_, live_) == live::LiveReplyResult::Accepted;
    const std::int64_t now = link_.sleeper().nowUs();
    if (accepted) {
        fresh_ = true;
        lastAcceptedUs_ = now;
    }
    // Kept for tickSwitchToGas1(), which compares this speed on the next tick.
    shownRpm_ = rpm();
    display_->ShowLive(shownRpm_);
    // Running is tested so that a run which has just finished is not turned into a silent one by a
    // failed last poll. Any accepted frame restarts the limit, so single lost replies do no harm.
    if (State.Running && !accepted && now - lastAcceptedUs_ >= std::int64_t(kSilenceMs) * 1000)
        endRun(TAdaptationEnd::ControllerSilent, kControllerSilentText);
}

void TAdaptation::tickWaitReducerTemp() {
    if (live_.ReducerTempC() < kReducerWarmC) {
        memo(MessageKey::MsgAdaptWaitReducer);
        return;
    }
    memo(MessageKey::MsgAdaptTempReached);
    enter(Step::SwitchToPetrol1);
}

void TAdaptation::tickSwitchToPetrol1() {
    // The command is repeated on each decision until a frame reports petrol. The result of
    // sendPetrol() can be ignored, because a refused command has already ended the run.
    if (live_.OnGas()) {
        sendPetrol();
        return;
    }
    enter(Step::PetrolLoad);
}

void TAdaptation::tickPetrolLoad() {
    State.ProgressStep = progressStepFor(kLoadTicks);
    // On the wrong fuel the step only waits: count and peak keep their values and counting resumes
    // once the controller is back on petrol.
    if (live_.OnGas()) {
        memo(MessageKey::MsgAdaptSwitchToPetrol);
        return;
    }
    if (State.PetrolLoadCount < kLoadTicks) {
        ++State.PetrolLoadCount;
        memo(MessageKey::MsgAdaptPedal);
        stepProgress(static_cast<int>(State.PetrolLoadCount), kLoadTicks);
        advanceProgress();
        const std::uint32_t ticks = live_.AdaptationInjTicks();
        // The peak starts at 0 and only a greater reading replaces it, so a peak of 0 after all
        // 500 ticks means that no reading was above 0. The evaluation below happens on the tick
        // after the last counted one.
        if (ticks > State.PetrolLoadPeak) {
            State.PetrolLoadPeak = ticks;
            result(TResultBox::EditObciazBenz, MsText(live::TicksToMs(ticks, image_.FastTimeBase())));
        }
        return;
    }
    stepProgress(kLoadTicks, kLoadTicks);
    if (State.PetrolLoadPeak == 0) {
        // No petrol injection was seen under load: the ratio means nothing, so the run ends here,
        // before the controller is switched to gas, and the fitter is told what to check.
        endRun(TAdaptationEnd::NoPetrolLoad, kNoPetrolLoadText);
        return;
    }
    enter(Step::SwitchToGas1);
}

void TAdaptation::tickSwitchToGas1() {
    if (live_.OnGas()) {
        enter(Step::GasLoad);
        return;
    }
    // The speed the tachometer panel showed after the previous tick.
    if (shownRpm_ <= kGasSwitchRpm)
        memo(MessageKey::MsgAdaptRaiseRpm);
    else
        sendGas();
}

void TAdaptation::tickGasLoad() {
    State.ProgressStep = progressStepFor(kLoadTicks);
    if (!live_.OnGas()) {
        memo(MessageKey::MsgAdaptSwitchToGas);
        return;
    }
    if (State.GasLoadCount < kLoadTicks) {
        ++State.GasLoadCount;
        memo(MessageKey::MsgAdaptPedal);
        stepProgress(static_cast<int>(State.GasLoadCount), kLoadTicks);
        advanceProgress();
        const float bar = live_.PressureBar();
        if (bar > State.PressureMax) {
            State.PressureMax = bar;
            result(TResultBox::EditPsysMax, BarText(bar));
        }
        const std::uint32_t ticks = live_.AdaptationInjTicks();
        if (ticks > State.GasLoadPeak) {
            State.GasLoadPeak = ticks;
            result(TResultBox::EditObciazLPG, MsText(live::TicksToMs(ticks, image_.FastTimeBase())));
        }
        return;
    }
    stepProgress(kLoadTicks, kLoadTicks);
    // A gas peak of 0 is not judged here. The controller is first brought back to petrol, and the
    // next step ends the run from there.
    enter(Step::SwitchToPetrol2);
}

void TAdaptation::tickSwitchToPetrol2() {
    if (live_.OnGas()) {
        sendPetrol();
        return;
    }
    // Back on petrol. A gas peak of 0 (or no correction to scale) gives no meaningful ratio: nothing
    // is computed or written, and the fitter is told what to check.
    if (State.GasLoadPeak == 0) {
        endRun(TAdaptationEnd::NoGasLoad, kNoGasLoadText);
        return;
    }
    // Both values are checked again right before the division and the scaling that need them.
    if (State.PetrolLoadPeak == 0 || image_[params::word::GasEnrichment] == 0) {
        endRun(State.PetrolLoadPeak == 0 ? TAdaptationEnd::NoPetrolLoad : TAdaptationEnd::Unprogrammed,
               State.PetrolLoadPeak == 0 ? kNoPetrolLoadText : kUnprogrammedText);
        return;
    }
    State.LoadRatio = static_cast<float>(State.GasLoadPeak) / static_cast<float>(State.PetrolLoadPeak);
    State.NewCorrection =
        NewCorrectionFor(image_[params::word::GasEnrichment], State.GasLoadPeak, State.PetrolLoadPeak);
    const std::string shown = CorrectionShown(State.NewCorrection);
    result(TResultBox::EditAutoadapKorekta, shown);
    // The correction box of the parameter page takes the text and its setter writes word 1.
    correctionText_ = shown;
    display_->ShowParameterText(FieldId::GasEnrichment, correctionText_);
    if (!writeField(FieldId::GasEnrichment, correctionText_))
        return;
    enter(Step::HoldRpmPetrol);
}

void TAdaptation::tickHold(TAdaptationStep next) {
    memo(MessageKey::MsgAdaptHoldRpm);
    if (rpm() < kHoldRpm)
        return; // not counted; the counter keeps its value
    // Starting from 50, fifty ticks count down to 0 and the next one moves on, so it takes 51
    // ticks at 2300 or more. They need not follow one another.
    if (State.DelayCounter == 0)
        enter(next);
    else
        --State.DelayCounter;
}

void TAdaptation::tickPetrolSteady() {
    State.ProgressStep = progressStepFor(kSteadyTicks);
    if (live_.OnGas()) {
        memo(MessageKey::MsgAdaptSwitchToPetrol);
        return;
    }
    // Taken before the count goes up, so the sample that finds it at 300 still enters the sum. The
    // average therefore covers 301 samples, while the overall bar advances for 300 of them.
    const bool last = State.PetrolSteadyCount == kSteadyTicks;
    memo(MessageKey::MsgAdaptHoldRpm);
    ++State.PetrolSteadyCount;
    State.PetrolSteadySum += live::TicksToMs(live_.AdaptationInjTicks(), image_.FastTimeBase());
    // The count is at least 1 here, so the running average never divides by 0.
    State.PetrolSteadyAverage = State.PetrolSteadySum / static_cast<float>(State.PetrolSteadyCount);
    result(TResultBox::EditSredniBenzyna, MsText(State.PetrolSteadyAverage));
    stepProgress(static_cast<int>(State.PetrolSteadyCount), kSteadyTicks);
    if (!last) {
        advanceProgress();
        return;
    }
    enter(Step::SwitchToGas2);
}

void TAdaptation::tickSwitchToGas2() {
    if (live_.OnGas()) {
        enter(Step::HoldRpmGas);
        return;
    }
    memo(MessageKey::MsgAdaptHoldRpm);
    // Unlike the first switch to gas, no speed is required here; the command is repeated until a
    // frame reports gas.
    sendGas();
}

void TAdaptation::tickGasSteady() {
    State.ProgressStep = progressStepFor(kSteadyTicks);
    if (!live_.OnGas()) {
        memo(MessageKey::MsgAdaptSwitchToGas);
        return;
    }
    const bool last = State.GasSteadyCount == kSteadyTicks;
    memo(MessageKey::MsgAdaptHoldRpm);
    ++State.GasSteadyCount;
    State.GasSteadySum += live::TicksToMs(live_.AdaptationInjTicks(), image_.FastTimeBase());
    State.GasSteadyAverage = State.GasSteadySum / static_cast<float>(State.GasSteadyCount);
    result(TResultBox::EditSredniLPG, MsText(State.GasSteadyAverage));
    stepProgress(static_cast<int>(State.GasSteadyCount), kSteadyTicks);
    if (!last) {
        advanceProgress();
        const float bar = live_.PressureBar();
        // The minimum starts at 4.0, so only readings below that are taken. The final sample
        // enters the average but not the minimum.
        if (bar < State.PressureMin) {
            State.PressureMin = bar;
            result(TResultBox::EditPsysMin, BarText(bar));
        }
        return;
    }
    // Positive when gas needs the longer time: 3.50 ms on gas and 3.25 ms on petrol give 0.25 ms.
    // Both averages were taken with the idle offset word at 0, so the difference is the complete
    // new offset and not an addition to an old one.
    State.IdleOffset = State.GasSteadyAverage - State.PetrolSteadyAverage;
    result(TResultBox::EditRoznicaWolne, MsText(State.IdleOffset));
    finish();
}

// Writes all results within a single Tick(), so the caller is held until the last band is
// confirmed or a write fails. Each early return relies on record() having ended the run.
void TAdaptation::finish() {
    const char sep = separators_.UiDecimalSeparator;

    // 1. The idle offset into the offset box and word 3.
    const std::string offset = text::FormatFixed(State.IdleOffset, kBoxPrecision, 2, sep);
    display_->ShowParameterText(FieldId::IdleCorrection, offset);
    if (!writeField(FieldId::IdleCorrection, offset))
        return;

    // 2. Vacuum and the two low-pressure thresholds from the pressure spread.
    const TPressureSettings pressure = PressureSettingsFor(State.PressureMax, State.PressureMin, sep);
    display_->ShowParameterItem(FieldId::ReducerVacuum, pressure.VacuumItem);
    display_->ShowParameterText(FieldId::PressureBeep, pressure.BeepText);
    display_->ShowParameterText(FieldId::PressureOff, pressure.OffText);
    // The short-circuit stops at the first failure, so the order here is the order in which the
    // words go out.
    if (!writeItem(FieldId::ReducerVacuum, pressure.VacuumItem) ||
        !writeField(FieldId::PressureOff, pressure.OffText) ||
        !writeField(FieldId::PressureBeep, pressure.BeepText))
        return;
    // Word 45 as its box shows it; a value the box has no item for is written back unchanged.
    const params::TWordWrites word45 =
        params::PetrolInjectionItem(image_)
            ? params::SetPetrolInjectionKind(image_, *params::PetrolInjectionItem(image_))
            : params::TWordWrites{params::TWordWrite{params::word::PetrolInjectionKind,
                                                     image_[params::word::PetrolInjectionKind]}};
    if (!writeParameter(word45))
        return;

    // 5. Every map cell takes the new correction, column 6 down to 0, row 11 down to 0. Each cell is
    // read back before the next one goes out; the first that fails ends the run.
    const std::optional<std::int32_t> read = text::ParseUserInt(correctionText_);
    // Only the upper end is limited: a text of "+40" with a BandMax of 30 would give 30, while
    // "-10" passes unchanged. The correction word written earlier does not get this limit.
    const int v = std::min<int>(read.value_or(State.NewCorrection - 100), maps_.BandMax);
    // One byte serves for every cell and band, which is what makes the maps flat.
    const std::uint8_t byte = maps::CorrectionToByte(v);
    int position = 0;
    stepProgress(0, maps::kMapCellCount);
    // 1 / 3.75, about 0.267 per cell, brings the overall bar from about 80 to its end over the
    // map.
    State.ProgressStep = 1.0f / ((75.0f / 100.0f) * 5.0f);
    for (int c = maps::kMapColumns - 1; c >= 0; --c)
        for (int r = maps::kMapRows - 1; r >= 0; --r) {
            if (!writeCell(r, c, byte)) {
                // Shown on failure as well, because cells before this one have already changed.
                display_->ShowMapCells();
                return;
            }
            stepProgress(++position, maps::kMapCellCount);
            advanceProgress();
        }
    display_->ShowMapCells();

    // 6., 7. Every band, 0 to 11.
    position = 0;
    stepProgress(0, maps::kBandCount - 1);
    for (int b = 0; b < maps::kBandCount; ++b) {
        if (!writeBand(b, byte)) {
            display_->ShowBands();
            return;
        }
        // Bands move only the inner bar; the overall one has had its share from the map cells.
        stepProgress(++position, maps::kBandCount - 1);
    }
    display_->ShowBands();

    // 3., 4., 8. Only a run whose every write was confirmed says it is finished.
    endRun(TAdaptationEnd::Finished, messages_.MessageText(MessageKey::MsgAdaptDone));
}

// These names are fixed and do not go through the message table, so they stay the same whichever
// language is chosen.
std::string_view ResultBoxName(TResultBox box) {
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

} // namespace orventa::adapt
