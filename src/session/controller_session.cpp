/*
 * Joins one serial link to the parameter image, the map set and the car record, and keeps beside
 * them what is known of each stored item. A stored write that leaves through the link comes back
 * through the write observer, which marks the item Sent and feeds the edit journal; a read-back
 * then settles it as Confirmed or Unconfirmed. Transfers hold a mode guard, so live and search
 * ticks stay off the link, and mostly a journal guard too; one that replaces the values then
 * resets the history. What goes to the recorder compares bytes taken before the change with the
 * state after it, so the first must be taken before anything is stored.
 */
#include "session/controller_session.h"

#include "library/snapshot_diff.h"
#include "link/command_frame.h"
#include "link/confirmed_read.h"
#include "link/exchanges.h"
#include "link/write_groups.h"
#include "maps/axis_encoding.h"
#include "maps/map_edit.h"
#include "maps/map_transfer.h"
#include "params/parameter_fields.h"
#include "service/error_report.h"
#include "service/injector_mask.h"
#include "text/product_texts.h"

#include <algorithm>

namespace orventa::session {

// The callbacks and the write observer capture this, so the session has to stay at one address for
// as long as the link or the map steps can call them. They look up display_ when they fire, so a
// display must be in place before the first map step, not before construction.
ControllerSession::ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper,
                                     text::TMessageTable &messages,
                                     const text::TDecimalSeparators &separators)
    : messages_(messages), separators_(separators), link_(port, sleeper),
      maps_(maps::InitialMapSet(maps::TAxisEncoding{}, separators)), clock_(sleeper),
      mapSteps_(maps_, separators) {
    mapSteps_.ChartChanged = [this] { display_->MapsChanged(); };
    mapSteps_.GridChanged = [this] { display_->MapsChanged(); };
    mapSteps_.InjectionPageShown = [this] {
        display_->MapsChanged();
        display_->SetInjectionBarScale();
    };
    // The journal gets its starting values before the observer is attached, so the first write it
    // sees is set against what the session held at that moment.
    journal_.Reset(StoredValuesOf(image_, maps_));
    link_.SetWriteObserver([this](const link::TStoredWrite &write) { observeStored(write); });
}

// Replay settings, when present, replace the image's values as a whole, with no mixing field by
// field. Otherwise the set is built from the image on each call, so an edited parameter counts
// from the next tick without any refresh.
live::LiveSettings ControllerSession::LiveSettings() const {
    if (replaySettings_)
        return *replaySettings_;
    live::LiveSettings s;
    s.IgnitionType = image_.IgnitionType();
    s.FastTimeBase = image_.FastTimeBase();
    s.Lambda1Type = image_[params::word::Lambda1Type];
    s.Lambda2Type = image_[params::word::Lambda2Type];
    s.MaxInjTicks = static_cast<std::uint32_t>(image_[params::word::MaxGasInjection]);
    return s;
}

// Several conditions can hold at once and the first match wins. A full read begun while the search
// timer is enabled reports Transfer, and Searching comes back by itself when the read ends if the
// timer is still enabled, because nothing here is stored.
LinkMode ControllerSession::Mode() const {
    if (transfers_ > 0)
        return LinkMode::Transfer;
    if (replaying_)
        return LinkMode::Replay;
    if (calibration_.Running())
        return LinkMode::Calibration;
    if (autoconnect_.TimerEnabled)
        return LinkMode::Searching;
    if (link_.State().PortOpen && link_.State().ControllerAnswered)
        return LinkMode::Live;
    return LinkMode::Idle;
}

// Transfer, Replay and Calibration keep the poll away: the link is taken by other exchanges, or
// the frames shown are recorded ones.
bool ControllerSession::LiveTickDue() const {
    const LinkMode mode = Mode();
    return mode == LinkMode::Idle || mode == LinkMode::Searching || mode == LinkMode::Live;
}

// One button starts a run or aborts the running one, so the result of the click is read from the
// running state before and after it. The search is stopped just when the click really started a
// run; a refused start leaves it going.
bool ControllerSession::StartCalibration() {
    const bool wasRunning = calibration_.Running();
    const bool answered = calibration_.StartClick();
    if (!wasRunning && calibration_.Running())
        StopAutodetection();
    settleCalibrationWrites(wasRunning); // START on a running run aborts it
    return answered;
}

void ControllerSession::CalibrationTick() {
    const bool running = calibration_.Running();
    calibration_.Tick();
    settleCalibrationWrites(running);
}

void ControllerSession::AbortCalibration() {
    const bool running = calibration_.Running();
    calibration_.Abort();
    settleCalibrationWrites(running);
}

void ControllerSession::StopCalibration() {
    const bool running = calibration_.Running();
    calibration_.StopAdaptation();
    settleCalibrationWrites(running);
}

// Acts on the change from running to stopped and returns at once otherwise. The callers therefore
// take the running state before the step that may end the run and pass it in here afterwards;
// taken after the step it would be false, and the marks of the finished run would stay as Sent.
void ControllerSession::settleCalibrationWrites(bool wasRunning) {
    if (!wasRunning || calibration_.Running())
        return;
    // Its writes went out as Sent; a write it read back is confirmed, one whose read-back failed is
    // in doubt.
    for (const adapt::TWrittenItem &w : calibration_.Writes()) {
        // An entry that was neither sent nor confirmed did not change the controller, so what was
        // known of its place stays as it was.
        if (!w.Sent && !w.Confirmed)
            continue;
        const ItemKnowledge knowledge = w.Confirmed ? ItemKnowledge::Confirmed : ItemKnowledge::Unconfirmed;
        switch (w.Kind) {
        case adapt::TWriteKind::ParameterWord:
            setItem(ItemKind::ParameterWord, w.Index, knowledge);
            break;
        case adapt::TWriteKind::MapCell:
            setItem(ItemKind::MapCell, w.Index, knowledge);
            break;
        case adapt::TWriteKind::Band:
            setItem(ItemKind::Band, w.Index, knowledge);
            break;
        // A fuel switch is no stored item, so there is no mark to set.
        case adapt::TWriteKind::FuelSwitch:
            break;
        }
    }
}

live::LiveTickResult ControllerSession::LiveTick() {
    // A tick that is held off answers PortClosed even though the port may be open, and leaves the
    // live words as they were.
    if (!LiveTickDue())
        return {.Outcome = live::LiveTickOutcome::PortClosed, .StatusText = std::nullopt};
    const live::LiveTickResult result = livePoll_.LivePollTick(link_, live_);
    // Cleared before the result is looked at, so a tick whose reply is not accepted does not
    // repeat the movement of the tick before.
    mapPointMoved_ = false;
    if (result.Accepted()) {
        const live::LiveSettings settings = LiveSettings();
        mapPointMoved_ = maps::UpdateCurrentMapPoint(maps_, live_.Rpm(settings),
                                                     live_.PetrolInjMs(1, settings), separators_);
    }
    return result;
}

// The second half of LiveTick without the link: the recorded words take the place of polled ones
// and run through the same scaling and map point update, so a replay moves the point as live data
// would. LiveSettings hands out the replay's settings when they are set.
void ControllerSession::ShowRecordedFrame(const link::LiveWords &words) {
    live_.Words = words;
    const live::LiveSettings settings = LiveSettings();
    mapPointMoved_ =
        maps::UpdateCurrentMapPoint(maps_, live_.Rpm(settings), live_.PetrolInjMs(1, settings), separators_);
}

// The session passes itself in as well, so a transfer calls back into the show, read and check
// steps further down while it runs. Questions go to whatever display is set at the time they are
// asked.
params::TTransferContext ControllerSession::TransferContext() {
    return params::TTransferContext{
        link_, image_, *this, mapSteps_,
        [this](text::MessageKey q, text::MessageKey c) { return display_->Ask(q, c); }};
}

// The link asks for the full read from inside the connection step; the caller runs it after it has
// shown the title, the check marks and the closed connect window.
ConnectStep ControllerSession::ChoosePort(int index) {
    ConnectStep step;
    cableWatch_.Forget();
    // A port chosen by hand ends the wish for a search, so a device that appears later does not
    // make WatchDevices leave this port.
    autodetectWanted_ = false;
    const link::ConnectResult result =
        link::ChoosePort(link_, autoconnect_, index, messages_, [&step] { step.ReadRequested = true; });
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    // A failed attempt leaves the identity's mark untouched; ClosePort is the place that sets it
    // to Unknown.
    if (result.Connected)
        setItem(ItemKind::Identity, 0, ItemKnowledge::Confirmed);
    return step;
}

ConnectStep ControllerSession::ConnectToPort(std::string_view name, int identifyAttempts) {
    ConnectStep step;
    cableWatch_.Forget();
    const link::ConnectResult result = link::ConnectToPort(
        link_, name, messages_, [&step] { step.ReadRequested = true; }, identifyAttempts);
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    if (result.Connected) {
        link_.RecordIdentity(result.Versions);
        setItem(ItemKind::Identity, 0, ItemKnowledge::Confirmed);
    }
    return step;
}

// Switching the search off does not withdraw the wish: autodetectWanted_ stays set, and a device
// that appears later can start the search again through WatchDevices. Choosing a port clears it.
bool ControllerSession::ToggleAutodetection() {
    cableWatch_.Forget();
    const bool running = link::ToggleAutodetection(link_, autoconnect_);
    if (running)
        autodetectWanted_ = true;
    return running;
}

DeviceWatchStep ControllerSession::WatchDevices() {
    DeviceWatchStep step = cableWatch_.Look(link_, serialNumber_);
    if (step.Event != DeviceEvent::Appeared || !autodetectWanted_)
        return step;
    // The new device is the likeliest place: the search starts there, or moves there at once rather
    // than reaching it after a round of silent ports (about 3 s each).
    link_.ClosePort();
    link_.SetPortName(link::PortNameForIndex(step.Port));
    // A running search is moved by giving it the new index and fresh tries, while a stopped one is
    // started by the toggle. Toggling in both cases would switch a running search off just when
    // its device has appeared.
    if (autoconnect_.TimerEnabled) {
        link_.SetPortIndex(static_cast<std::uint8_t>(step.Port));
        link_.ResetAutoTries();
        step.SearchStarted = true;
    } else {
        step.SearchStarted = link::ToggleAutodetection(link_, autoconnect_);
    }
    return step;
}

ConnectStep ControllerSession::AutoconnectTick() {
    ConnectStep step;
    // The search timer can still fire while a transfer or a calibration has the link; such a tick
    // does nothing and returns an empty step.
    if (Mode() != LinkMode::Searching)
        return step;
    link::AutoconnectTick(link_, autoconnect_, messages_, [&step] {
        step.Connected = true;
        step.ReadRequested = true;
    });
    if (step.Connected)
        setItem(ItemKind::Identity, 0, ItemKnowledge::Confirmed);
    return step;
}

// The identity becomes Unknown even if the port was closed already. The marks of parameters, maps
// and record words are kept, as closing the port says nothing new about them.
void ControllerSession::ClosePort() {
    if (link_.State().PortOpen)
        link_.ClosePort();
    setItem(ItemKind::Identity, 0, ItemKnowledge::Unknown);
}

// ---- What is known of each item ----

void ControllerSession::setItem(ItemKind kind, int index, ItemKnowledge knowledge) {
    items_.Set(kind, index, knowledge, clock_.nowUs());
}

void ControllerSession::setItems(ItemKind kind, ItemKnowledge knowledge) {
    items_.SetAll(kind, knowledge, clock_.nowUs());
}

void ControllerSession::applyReadWords(const std::vector<int> &unanswered) {
    // A word whose reply failed keeps its earlier value: the controller may hold another.
    for (const int word : unanswered)
        setItem(ItemKind::ParameterWord, word, ItemKnowledge::Unconfirmed);
}

// Marks the whole range of the scope Confirmed first and then takes back the places the check
// names, so the order inside each block matters. With UnconfirmedCells holding 5, cell 5 is first
// set to Confirmed with the rest and ends as Unconfirmed; doubting first would lose that.
void ControllerSession::applyCheck(const TReadCheck &check, const TReadScope &scope) {
    const auto confirm = [this](ItemKind kind, int from, int to) {
        for (int i = from; i < to; ++i)
            setItem(kind, i, ItemKnowledge::Confirmed);
    };
    const auto doubt = [this](ItemKind kind, const std::vector<int> &places) {
        for (const int i : places)
            setItem(kind, i, ItemKnowledge::Unconfirmed);
    };
    if (scope.Parameters) {
        // An empty OnlyWords stands for the whole parameter table, not for no words. A list that
        // is not empty limits the marks to the words in it.
        if (scope.OnlyWords.empty())
            confirm(ItemKind::ParameterWord, 0, params::kParameterWordCount);
        for (const int word : scope.OnlyWords)
            setItem(ItemKind::ParameterWord, word, ItemKnowledge::Confirmed);
        doubt(ItemKind::ParameterWord, check.UnconfirmedWords);
    }
    if (scope.Maps) {
        confirm(ItemKind::AxisPoint, 0, maps::kAxisPointCount);
        confirm(ItemKind::MapCell, 0, maps::kMapCellCount);
        confirm(ItemKind::Band, 0, maps::kBandCount);
        doubt(ItemKind::AxisPoint, check.UnconfirmedAxis);
        doubt(ItemKind::MapCell, check.UnconfirmedCells);
        doubt(ItemKind::Band, check.UnconfirmedBands);
    }
    // The record is marked in two half-open ranges that can be asked for separately: from 61 up to
    // the record's end here, and 0 to 59 for the car text.
    if (scope.RecordWords)
        confirm(ItemKind::RecordWord, 61, kRecordWordCount);
    if (scope.CarText)
        confirm(ItemKind::RecordWord, 0, 60);
    if (scope.RecordWords || scope.CarText)
        doubt(ItemKind::RecordWord, check.UnconfirmedRecords);
}

void ControllerSession::ShowParametersFirst(const params::TParameterImage &image) {
    // A new table is shown: the words just read (those whose reply failed are marked once the read
    // is over), or a file's, which are not what the controller holds.
    // Without an answering controller nothing was learned.
    if (viewingFile_) {
        // Record words are not in this list because viewing a file replaces the parameters and
        // maps and leaves the car record alone.
        for (const ItemKind kind :
             {ItemKind::ParameterWord, ItemKind::AxisPoint, ItemKind::MapCell, ItemKind::Band})
            setItems(kind, ItemKnowledge::Unknown);
    } else if (controllerAnswers()) {
        setItems(ItemKind::ParameterWord, ItemKnowledge::Confirmed);
    }
    display_->ShowParametersFirst(image);
}

std::optional<live::FuelButtonFaces> ControllerSession::SetFuelMode(live::FuelMode mode,
                                                                    live::FuelTrigger trigger) {
    return live::SendFuelMode(link_, mode, trigger, live_);
}

std::optional<bool> ControllerSession::ToggleInjector(int injector) {
    return service::ToggleInjector(link_, live_, injector);
}

void ControllerSession::ClearErrorCodes() {
    service::ClearErrorCodes(link_);
    if (const auto state = recordedState(); state && recorder_)
        recorder_->ErrorsCleared(*state);
}

// ---- Map edits ----

void ControllerSession::StepMapCells(const maps::TGridSelection &selection, int delta,
                                     const maps::TMapProgress &progress) {
    maps::StepMapCells(link_, maps_, selection, delta, progress);
}

maps::TEditOutcome ControllerSession::SetMapCellsValue(const maps::TGridSelection &selection,
                                                       const std::string &text,
                                                       const maps::TMapProgress &progress) {
    return maps::SetMapCellsValue(link_, maps_, selection, text, progress);
}

// Sends the whole list first and reads it back in a second pass, so the read-back sees the state
// after the last write. The indices are not checked here; the caller must keep them inside the map
// or the bands.
TReadCheck ControllerSession::WriteMapItems(const std::vector<std::pair<int, std::uint8_t>> &items,
                                            bool bands) {
    for (const auto &[index, value] : items) {
        if (bands) {
            // The value is stored before the write because WriteBand and WriteMapCell are given
            // the table and a place, not the value itself.
            maps_.Bands.Bands[static_cast<std::size_t>(index)] = value;
            maps::WriteBand(link_, maps_.Bands, index);
        } else {
            maps_.Map.setCell(index / maps::kMapColumns, index % maps::kMapColumns, value);
            maps::WriteMapCell(link_, maps_.Map, index / maps::kMapColumns, index % maps::kMapColumns);
        }
    }
    TReadCheck check;
    const bool answers = controllerAnswers();
    link::TConfirmedReader reader(link_);
    const ItemKind kind = bands ? ItemKind::Band : ItemKind::MapCell;
    for (const auto &[index, value] : items) {
        // A cell index counts row by row: with 12 columns, for example, index 29 would be row 2,
        // column 5, since 29 = 2 * 12 + 5. For bands the index itself is the place and the column
        // is not used.
        const auto row = static_cast<std::uint8_t>(bands ? index : index / maps::kMapColumns);
        const auto column = static_cast<std::uint8_t>(index % maps::kMapColumns);
        const auto held = !answers ? std::nullopt
                          : bands  ? link::ConfirmBand(reader, link_, row)
                                   : link::ConfirmMapCell(reader, link_, row, column);
        // Without an answering controller, or without a confirmed reply, held is empty and equals
        // no value, so the item falls through to Unconfirmed and is named in the check.
        if (held == value) {
            setItem(kind, index, ItemKnowledge::Confirmed);
            continue;
        }
        setItem(kind, index, ItemKnowledge::Unconfirmed);
        (bands ? check.UnconfirmedBands : check.UnconfirmedCells).push_back(index);
        check.Unconfirmed.push_back(bands ? "band " + std::to_string(index)
                                          : "cell " + std::to_string(row) + ":" + std::to_string(column));
    }
    display_->MapsChanged();
    return check;
}

maps::TPasteOutcome ControllerSession::PasteCellBlock(int top, int left, const maps::TCellBlock &block) {
    const link::TConnectionState &state = link_.State();
    // The last argument tells the paste whether a controller is there to be asked. A cell in
    // neither of the two lists keeps the mark its write gave it.
    maps::TPasteOutcome outcome =
        maps::PasteCellBlock(link_, maps_, top, left, block, state.PortOpen && state.ControllerAnswered);
    for (const int cell : outcome.ConfirmedCells)
        setItem(ItemKind::MapCell, cell, ItemKnowledge::Confirmed);
    for (const int cell : outcome.UnconfirmedCells)
        setItem(ItemKind::MapCell, cell, ItemKnowledge::Unconfirmed);
    return outcome;
}

void ControllerSession::StepBands(const maps::TStripSelection &selection, int delta,
                                  const std::function<void()> &afterEachBand) {
    maps::StepBands(link_, maps_, selection, delta, afterEachBand);
}

maps::TEditOutcome ControllerSession::SetBandsValue(const maps::TStripSelection &selection,
                                                    const std::string &text, std::string *limitedText) {
    return maps::SetBandsValue(link_, maps_, selection, text, limitedText);
}

int ControllerSession::ChartClick(const maps::TChartGeometry &geometry, int x, int y) {
    return maps::ChartClick(link_, maps_, geometry, x, y);
}

maps::TAxisEditResult ControllerSession::ApplyAxisDialog(const maps::TAxisTexts &dialog,
                                                         const maps::TMapProgress &progress) {
    return maps::ApplyAxisDialog(link_, maps_, dialog, maps::AxisEncodingOf(image_), separators_, progress);
}

// The encoding is taken from the image as it stands now, so changed parameters must be in the
// image before this is called.
maps::TAxisEditResult ControllerSession::ReencodeRpmAxis() {
    return maps::ReencodeRpmAxis(link_, maps_, maps::AxisEncodingOf(image_), separators_);
}

std::uint32_t ControllerSession::ReceivedByteCount() const {
    return link::ReceivedByteCount(link_);
}

service::TWorkingTime ControllerSession::ReadWorkingTime() {
    const bool answers = controllerAnswers();
    // The words are marked Confirmed before they are read, and the callback below turns those
    // without a reply to Unconfirmed. Marking after the read would wipe out the doubts. Without an
    // answering controller the loop does not run and the marks stay.
    for (int word = params::word::PetrolTimeHigh; answers && word <= params::word::GasTimeLow; ++word)
        setItem(ItemKind::ParameterWord, word, ItemKnowledge::Confirmed);
    return service::ReadWorkingTime(link_, image_, [this, answers](int word) {
        if (answers)
            setItem(ItemKind::ParameterWord, word, ItemKnowledge::Unconfirmed);
    });
}

void ControllerSession::SetInjectorMask(std::uint32_t mask) {
    link::cmd::InjectorMask(link_, mask);
}

// Reads into a copy, so the session's own serial number is unchanged whatever the controller
// answers. The caller can compare the two and decide.
std::optional<std::uint16_t> ControllerSession::AskSerialNumber() {
    std::uint16_t serial = serialNumber_;
    if (!service::ReadSerialNumber(link_, serial))
        return std::nullopt;
    return serial;
}

void ControllerSession::ReadCarRecord() {
    const bool answers = controllerAnswers();
    for (int word = 0; answers && word < kRecordWordCount; ++word)
        if (word != 61) // the serial number is the identity's, read with it
            setItem(ItemKind::RecordWord, word, ItemKnowledge::Confirmed);
    // The same order as for the working time: the marks above come first and the callback corrects
    // them while the read runs. The empty argument is the progress step, which this read does
    // without.
    service::CarDataRead(link_, carData_, {}, [this, answers](int word) {
        if (answers)
            setItem(ItemKind::RecordWord, word, ItemKnowledge::Unconfirmed);
    });
}

void ControllerSession::SaveCarEngineData(service::TCarDataFields &fields) {
    service::SaveCarEngineData(link_, carData_, fields);
    // Record words have no case in observeStored, so unlike parameters and maps they must be
    // marked Sent by hand after the write.
    setItem(ItemKind::RecordWord, service::kEngineRecordWord, ItemKnowledge::Sent);
    setItem(ItemKind::RecordWord, service::kCapacityRecordWord, ItemKnowledge::Sent);
}

void ControllerSession::SaveCarDataFull(service::TCarDataFields &fields) {
    service::SaveCarDataFull(link_, carData_, fields);
    for (int word = 0; word < service::kCarTextWordCount; ++word)
        setItem(ItemKind::RecordWord, word, ItemKnowledge::Sent);
    setItem(ItemKind::RecordWord, service::kEngineRecordWord, ItemKnowledge::Sent);
    setItem(ItemKind::RecordWord, service::kCapacityRecordWord, ItemKnowledge::Sent);
}

// Applies a group of word edits to the image and the controller and records it as one event.
// Nothing is read back here, so the event is recorded as not confirmed and the words stay Sent.
void ControllerSession::ApplyWordWrites(const params::TWordWrites &writes) {
    const auto before = FileBytes();
    const bool turbo = image_.TurboEngine();
    params::ApplyWordWrites(link_, image_, writes);
    // Turning the turbo setting on or off changes the maps too. They follow before the state is
    // taken for the recorder, so the event's after image is not taken between the two changes.
    if (image_.TurboEngine() != turbo)
        maps::FollowTurboEngine(maps_, image_);
    if (const auto state = recordedState(); state && recorder_)
        recorder_->Wrote(library::EventKind::ParameterEdit, "parameter edit", before, *state, false);
}

namespace {
// Writes of a transfer are no edits of the fitter: the journal follows them without recording.
class TransferScope {
public:
    // Suspending in the constructor and resuming in the destructor gives the journal back on every
    // way out of a transfer, early returns and exceptions included.
    explicit TransferScope(TEditJournal &journal) : journal_(journal) { journal_.Suspend(); }
    ~TransferScope() { journal_.Resume(); }
    // Copies are forbidden because a second destructor would resume the journal twice for one
    // suspend.
    TransferScope(const TransferScope &) = delete;
    TransferScope &operator=(const TransferScope &) = delete;

private:
    TEditJournal &journal_;
};
} // namespace

// The link belongs to a transfer while one runs.
class TransferMode {
public:
    // A count rather than a flag, so one guard may live inside another: 0, 1, 2, then 1 and 0. A
    // flag cleared by the inner guard would let live ticks onto the link while the outer transfer
    // is still running.
    explicit TransferMode(ControllerSession &session) : session_(session) { ++session_.transfers_; }
    ~TransferMode() { --session_.transfers_; }
    TransferMode(const TransferMode &) = delete;
    TransferMode &operator=(const TransferMode &) = delete;

private:
    ControllerSession &session_;
};

// The read fills the image and comes back into ReadFactoryData, ReadCarData and CheckCarData, the
// last of which may run the check. The mode guard covers the whole method, while the journal guard
// ends with the inner block, before the history is reset.
void ControllerSession::ReadAllParameters() {
    const TransferMode linkBusy(*this);
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        // The steps called during the read add to this list and set checkRan_, so both must be
        // cleared before it starts; otherwise the outcome of an earlier read would decide this
        // one.
        unansweredItems_.clear();
        checkRan_ = false;
        unansweredWords_ = params::ReadAllParameters(context);
    }
    // The check, when it ran, has decided every word; else a word without a reply is in doubt.
    if (!checkRan_ && controllerAnswers())
        applyReadWords(unansweredWords_);
    showsViewedFile_ = false;
    resetEditHistory();
    if (const auto state = recordedState(); state && recorder_) {
        // After the check, what it could not confirm; without it, what did not answer.
        recorder_->FullRead(
            *state, confirmFullReads_
                        ? UnconfirmedItemNames(Unconfirmed(), maps_, [](int) { return std::string(); })
                        : unansweredItems_);
    }
}

// Describes the controller for the recorder, or gives nothing when no controller has answered or
// its serial number text is still empty. The second condition keeps changes from being filed under
// a serial number that has not been read. The result points at carData_, so use it at once and do
// not keep it; the image bytes are a copy.
std::optional<library::ControllerState> ControllerSession::recordedState() const {
    if (!link_.State().ControllerAnswered || factoryTexts_.EditSerialNumber.empty())
        return std::nullopt;
    return library::ControllerState{
        {serialNumber_, link_.State().HardwareVersion, link_.State().SoftwareVersion},
        &carData_,
        FileBytes()};
}

TReadCheck ControllerSession::ConfirmRead(const TReadScope &scope) {
    const TransferMode linkBusy(*this);
    TReadCheck check = confirmRead(scope);
    // The first replies serve one check. Cleared here, they cannot be set against values read at
    // some later time.
    firstReplies_.Clear();
    return check;
}

TReadCheck ControllerSession::confirmRead(const TReadScope &scope, params::ProgressSink *progress) {
    TReadCheck check;
    firstReplies_.Seal();
    {
        TransferScope transfer(journal_);
        // The check gets the session's own image, maps, record and serial number to work on,
        // together with the first replies, so what it settles lands directly in the values shown.
        TReadTargets targets{link_, image_, maps_, carData_, serialNumber_, separators_, &firstReplies_};
        targets.Progress = progress;
        check = ConfirmControllerRead(targets, scope);
    }
    applyCheck(check, scope);
    // The check may have replaced values behind the journal's back, so undo must start from what
    // is held now.
    resetEditHistory();
    return check;
}

// Sends what the image holds and leaves the edit history as it is, so edits made before can still
// be undone afterwards.
void ControllerSession::WriteAllParameters() {
    const TransferMode linkBusy(*this);
    TransferScope transfer(journal_);
    params::WriteAllParameters(link_, image_, *this);
}

void ControllerSession::ApplyFactoryDefaults() {
    const TransferMode linkBusy(*this);
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        params::ApplyFactoryDefaults(context);
    }
    resetEditHistory();
}

// Runs the reset as a transfer. If it returns false, the file mark, the edit history and the
// record stay as they were.
bool ControllerSession::FactoryReset() {
    const TransferMode linkBusy(*this);
    // Taken before the reset starts, since the transfer replaces these values and the record needs
    // both sides.
    const auto before = FileBytes();
    bool reset = false;
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        // Emptied so that the confirmed flag given to the recorder further down speaks of this
        // reset alone.
        unansweredItems_.clear();
        reset = params::FactoryReset(context);
    }
    if (reset)
        showsViewedFile_ = false;
    if (reset)
        resetEditHistory();
    if (const auto state = recordedState(); reset && state && recorder_)
        recorder_->Wrote(library::EventKind::FactoryReset, "factory reset", before, *state,
                         unansweredItems_.empty());
    return reset;
}

// ---- The edit history ----

void ControllerSession::observeStored(const link::TStoredWrite &write) {
    using Target = link::TStoredWrite::Target;
    // The link reports each stored write here. It is turned into a journal target, an index and a
    // value; a write outside the known ranges is dropped without a mark, as it has no place in the
    // tables.
    EditTarget target = EditTarget::ParameterWord;
    int index = write.Index;
    std::int32_t value = static_cast<std::int32_t>(write.Value);
    switch (write.Kind) {
    case Target::ParameterWord: {
        if (index < 0 || index >= params::kParameterWordCount)
            return;
        const auto wire = static_cast<std::uint16_t>(write.Value);
        // The wire carries 16 bits but the image holds a wider value. If the image's low 16 bits
        // match, its own value is taken: an image value of -1 travels as 65535, matches, and is
        // journalled as -1. If the image holds something else, the word is widened by the rule for
        // its index.
        value = static_cast<std::uint16_t>(image_[index]) == wire ? image_[index]
                                                                  : params::WidenWord(index, wire);
        break;
    }
    case Target::MapWord:
        if (index < 0 || index >= maps::kAxisPointCount)
            return; // the pair words of the cells are followed cell by cell
        target = EditTarget::AxisPoint;
        break;
    case Target::MapCell:
        if (index < 0 || index >= maps::kMapRows || write.Column < 0 || write.Column >= maps::kMapColumns)
            return;
        target = EditTarget::MapCell;
        // The flat row-by-row index is the one the marks and the journal use; the writers split it
        // again by division and remainder.
        index = write.Index * maps::kMapColumns + write.Column;
        break;
    case Target::Band:
        if (index < 0 || index >= maps::kBandCount)
            return;
        target = EditTarget::Band;
        break;
    }
    // The mark is set for writes inside a transfer too, since a suspended journal does not stop
    // the observer. A later read-back replaces it.
    setItem(target == EditTarget::ParameterWord ? ItemKind::ParameterWord
            : target == EditTarget::AxisPoint   ? ItemKind::AxisPoint
            : target == EditTarget::MapCell     ? ItemKind::MapCell
                                                : ItemKind::Band,
            index, ItemKnowledge::Sent);
    // The callback fires when the journal goes from nothing pending to something pending, so a run
    // of writes belonging to one edit gives one call. Once TakeEdits has emptied the journal, the
    // next edit fires it again.
    const bool hadPending = journal_.HasPending();
    journal_.Observe(target, index, value);
    if (!hadPending && journal_.HasPending() && editRecorded_)
        editRecorded_();
}

// Hands the pending changes to the caller in every case; recording them is an extra that needs a
// known controller, a recorder and the map recording switched on.
TEditGroup ControllerSession::TakeEdits() {
    TEditGroup group = journal_.TakePending();
    const auto state = recordedState();
    if (!state || !recorder_ || !mapEditsRecorded_)
        return group;
    // The image before the group: each map target's first Before put back into the bytes held now.
    library::SnapshotBytes before = state->Image;
    bool maps = false;
    for (const TEditChange &c : group) {
        const auto i = static_cast<std::size_t>(c.Index);
        switch (c.Target) {
        // Parameter words are left out because ApplyWordWrites records them itself. The continue
        // also skips the flag below, so a group of parameter words alone records no map edit.
        case EditTarget::ParameterWord:
            continue;
        case EditTarget::AxisPoint:
            // Axis points take two bytes in the image, low byte first: a Before of 0x1234 puts
            // 0x34 at offset 2 * i and 0x12 right after it. Cells and bands take one byte each.
            before[params::kAxisOffset + 2 * i] = static_cast<std::uint8_t>(c.Before & 0xFF);
            before[params::kAxisOffset + 2 * i + 1] = static_cast<std::uint8_t>((c.Before >> 8) & 0xFF);
            break;
        case EditTarget::MapCell:
            before[params::kCellsOffset + i] = static_cast<std::uint8_t>(c.Before);
            break;
        case EditTarget::Band:
            before[params::kBandsOffset + i] = static_cast<std::uint8_t>(c.Before);
            break;
        }
        maps = true;
    }
    if (maps)
        recorder_->Wrote(library::EventKind::MapEdit, "map edit", before, *state, false);
    return group;
}

// The after side is the session's state at the time of the call, so call this once the new values
// are stored and pass bytes taken before. Without a recorder or a known controller nothing is
// recorded.
void ControllerSession::RecordWrite(library::EventKind kind, const std::string &what,
                                    const library::SnapshotBytes &before, bool confirmed,
                                    const std::string &details) {
    if (const auto state = recordedState(); state && recorder_) {
        // What changed, then the further lines, as the terminal tool records a calibration.
        std::string lines;
        for (const std::string &line : library::DiffLines(
                 library::ViewOfSnapshot(before), library::ViewOfSnapshot(state->Image), "before", "after"))
            lines += (lines.empty() ? "" : "\n") + line;
        if (!details.empty())
            lines += (lines.empty() ? "" : "\n") + details;
        recorder_->Wrote(kind, what, before, *state, confirmed, lines);
    }
}

// Unlike the writes, an event is recorded without a known controller as well; it then carries no
// state.
void ControllerSession::RecordEvent(library::EventKind kind, const std::string &summary,
                                    const std::string &details, const std::string &path, bool ofController) {
    if (!recorder_)
        return;
    const auto state = ofController ? recordedState() : std::nullopt;
    // The pointer leads into a local value and is good for the duration of this call.
    recorder_->Noted(kind, summary, details, path, state ? &*state : nullptr);
}

void ControllerSession::resetEditHistory() {
    // The journal is reset before the callback, so whoever listens already finds the new starting
    // point.
    journal_.Reset(StoredValuesOf(image_, maps_));
    if (editHistoryReset_)
        editHistoryReset_();
}

// Changes the session's copy and sends nothing. Apart from storeAndWrite it serves read-backs,
// where the controller already holds the value and another write would be wrong.
void ControllerSession::storeOnly(EditTarget target, int index, std::int32_t value) {
    switch (target) {
    case EditTarget::ParameterWord:
        image_[index] = value;
        break;
    case EditTarget::AxisPoint: {
        maps_.Axis.Points[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(value);
        // The header text is derived from the point, so it has to be made again with it, or the
        // table would show the old limit above the new value.
        const std::string text =
            maps::AxisHeaderText(index, static_cast<std::uint32_t>(value), maps::AxisEncodingOf(image_),
                                 separators_.UiDecimalSeparator);
        // The points form one row, engine speed first and then time. Index kFirstTimePoint + 2,
        // for example, belongs to Time[2].
        if (index < maps::kFirstTimePoint)
            maps_.Headers.Rpm[static_cast<std::size_t>(index)] = text;
        else
            maps_.Headers.Time[static_cast<std::size_t>(index - maps::kFirstTimePoint)] = text;
        // Runs after the new text is in place because it works on the finished headers.
        maps::CompleteOpenBands(maps_.Headers);
        break;
    }
    case EditTarget::MapCell:
        maps_.Map.Cells[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        break;
    case EditTarget::Band:
        maps_.Bands.Bands[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        break;
    }
}

// Stores first, because the writers below take the value from the image and the tables. Each write
// then passes the observer, which marks the place Sent.
void ControllerSession::storeAndWrite(EditTarget target, int index, std::int32_t value) {
    storeOnly(target, index, value);
    switch (target) {
    case EditTarget::ParameterWord:
        link::WriteParameterWordGroup(link_, static_cast<std::uint8_t>(index), image_.WireWord(index));
        break;
    case EditTarget::AxisPoint:
        maps::WriteAxisPoint(link_, maps_.Axis, index);
        break;
    case EditTarget::MapCell:
        maps::WriteMapCell(link_, maps_.Map, index / maps::kMapColumns, index % maps::kMapColumns);
        break;
    case EditTarget::Band:
        maps::WriteBand(link_, maps_.Bands, index);
        break;
    }
}

namespace {
// The value the controller confirms for a change's target, as the journal holds it (parameter words
// widened, the others as they travel); nothing without two agreeing replies.
std::optional<std::int32_t> readBack(link::TConfirmedReader &reader, link::TSerialLink &link,
                                     const TEditChange &change) {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    switch (change.Target) {
    case EditTarget::ParameterWord:
        // Widened so that it can be compared with the 32-bit value of the change; a raw 65535
        // would not equal a stored -1.
        if (const auto w = link::ConfirmParameterWord(reader, link, u8(change.Index)))
            return params::WidenWord(change.Index, *w);
        return std::nullopt;
    case EditTarget::AxisPoint:
        if (const auto w = link::ConfirmMapWord(reader, link, u8(change.Index)))
            return *w;
        return std::nullopt;
    case EditTarget::MapCell:
        if (const auto c = link::ConfirmMapCell(reader, link, u8(change.Index / maps::kMapColumns),
                                                u8(change.Index % maps::kMapColumns)))
            return *c;
        return std::nullopt;
    case EditTarget::Band:
        if (const auto b = link::ConfirmBand(reader, link, u8(change.Index)))
            return *b;
        return std::nullopt;
    }
    return std::nullopt;
}

ItemKind itemKindOf(EditTarget target) {
    switch (target) {
    case EditTarget::ParameterWord:
        return ItemKind::ParameterWord;
    case EditTarget::AxisPoint:
        return ItemKind::AxisPoint;
    case EditTarget::MapCell:
        return ItemKind::MapCell;
    case EditTarget::Band:
        return ItemKind::Band;
    }
    return ItemKind::ParameterWord;
}

// A parameter word by the caption of the field that shows it, as the pages label it.
std::string fieldCaption(int word) {
    // If several fields show the same word, the first one in the table gives the name. A word that
    // no field shows gives an empty caption.
    for (const params::TParameterField &f : params::ParameterFields())
        if (f.Word == word)
            return std::string(f.Label);
    return {};
}
} // namespace

// The changes are gathered into sets by kind, so a place that occurs twice is named once, and the
// names do not follow the order of the group.
std::vector<std::string> ControllerSession::ItemNames(const TEditGroup &changes) const {
    TUnconfirmedItems places;
    for (const TEditChange &c : changes)
        switch (c.Target) {
        case EditTarget::ParameterWord:
            places.Words.insert(c.Index);
            break;
        case EditTarget::AxisPoint:
            places.Axis.insert(c.Index);
            break;
        case EditTarget::MapCell:
            places.Cells.insert(c.Index);
            break;
        case EditTarget::Band:
            places.Bands.insert(c.Index);
            break;
        }
    return UnconfirmedItemNames(places, maps_, fieldCaption);
}

TCarRecordOutcome ControllerSession::WriteCarRecord(const service::TCarData &record, bool texts) {
    TCarRecordOutcome outcome;
    const std::vector<int> doubtful = service::RestoreCarRecord(link_, carData_, record, texts);
    // This list decides which words get a mark: a doubtful word missing from it would get none. It
    // must therefore follow what RestoreCarRecord writes with and without the texts.
    std::vector<int> written = {service::kEngineRecordWord, service::kCapacityRecordWord};
    if (texts)
        for (int i = 0; i < service::kCarTextWordCount; ++i)
            written.push_back(i);
    const bool asked = link_.State().PortOpen && link_.State().ControllerAnswered;
    TUnconfirmedItems places;
    for (const int word : written) {
        const bool unconfirmed = std::find(doubtful.begin(), doubtful.end(), word) != doubtful.end();
        setItem(ItemKind::RecordWord, word,
                !asked        ? ItemKnowledge::Sent
                : unconfirmed ? ItemKnowledge::Unconfirmed
                              : ItemKnowledge::Confirmed);
        if (unconfirmed)
            places.Records.insert(word);
    }
    // Compares how many words are in doubt with how many were written. Without texts two words are
    // written: one in doubt gives 1 < 2, so something was confirmed; two in doubt give 2 < 2, so
    // nothing was.
    outcome.AnyConfirmed = doubtful.size() < written.size();
    outcome.Unconfirmed = UnconfirmedItemNames(places, maps_, fieldCaption);
    return outcome;
}

// Undo and redo are the same walk: undo sends the Before values and redo the After values. The
// places are written, read back if a controller answers, sorted by what was found, and recorded as
// one event.
TEditOutcome ControllerSession::applyEdits(const TEditGroup &group, bool forward) {
    const TransferMode linkBusy(*this);
    TEditOutcome outcome;
    const library::SnapshotBytes before = FileBytes();
    {
        TransferScope transfer(journal_);
        TEditGroup order = group;
        // Undo walks backwards, so a later step is taken back before the one it followed: A, B, C
        // are written as C, B, A. If a place stood there twice, 10 to 12 and then 12 to 15, this
        // order writes 12 and ends at 10; the forward order would end at 12.
        if (!forward)
            std::reverse(order.begin(), order.end());
        for (const TEditChange &c : order)
            storeAndWrite(c.Target, c.Index, forward ? c.After : c.Before);
        if (link_.State().PortOpen && link_.State().ControllerAnswered) {
            // Each target as the read-back found it, decided as the check after a full read decides.
            TEditGroup unconfirmed, other;
            link::TConfirmedReader reader(link_);
            for (const TEditChange &c : order) {
                const std::int32_t sent = forward ? c.After : c.Before;
                const TSettled<std::int32_t> settled = SettleReadBack(readBack(reader, link_, c), sent);
                if (settled.Replaced) {
                    // The controller holds something else than was sent, so the session takes over
                    // the controller's value and does not send again.
                    storeOnly(c.Target, c.Index, settled.Value);
                    // storeOnly sends nothing, so the observer does not fire and the journal has
                    // to be told here; otherwise its next Before for this place would be the value
                    // that did not arrive.
                    journal_.Observe(c.Target, c.Index, settled.Value);
                }
                setItem(itemKindOf(c.Target), c.Index, settled.Knowledge);
                // Three outcomes: sent 40 and 40 confirmed counts as reached, 43 confirmed goes to
                // the places holding another value, and no confirmed reply goes to the unconfirmed
                // ones.
                if (settled.Knowledge == ItemKnowledge::Unconfirmed)
                    unconfirmed.push_back(c);
                else if (settled.Replaced)
                    other.push_back(c);
                else
                    outcome.Reached.push_back(c);
            }
            outcome.Unconfirmed = ItemNames(unconfirmed);
            outcome.HoldsOther = ItemNames(other);
        } else {
            // With no controller to ask, the session's own values are the ones that count, and
            // these have been stored, so the whole group is reached.
            outcome.Reached = order;
        }
        // Turned back into the order of the group as it was given, so the reached changes can
        // serve as a group for the opposite step.
        if (!forward)
            std::reverse(outcome.Reached.begin(), outcome.Reached.end());
        // The library records what the controller was found to hold, and names the rest.
        const bool parameters = std::any_of(order.begin(), order.end(), [](const TEditChange &c) {
            return c.Target == EditTarget::ParameterWord;
        });
        std::string details;
        const auto name = [&details](const char *what, const std::vector<std::string> &names) {
            if (names.empty())
                return;
            details.append(details.empty() ? "" : "\n").append(what);
            for (std::size_t i = 0; i < names.size(); ++i)
                details.append(i ? ", " : "").append(names[i]);
        };
        name("not confirmed (shown as \u2014): ", outcome.Unconfirmed);
        name("the controller holds another value: ", outcome.HoldsOther);
        // A group with at least one parameter word is recorded as a parameter edit, even if map
        // places changed with it.
        RecordWrite(parameters ? library::EventKind::ParameterEdit : library::EventKind::MapEdit,
                    forward ? "redo" : "undo", before, outcome.Ok(), details);
    }
    // Calls the display directly. The session's own ShowParametersFirst would mark the whole
    // parameter table Confirmed and wipe out the doubts just found.
    display_->ShowParametersFirst(image_);
    display_->ShowParametersSecond(image_);
    display_->ShowParametersThird(image_);
    display_->MapsChanged();
    return outcome;
}

void ControllerSession::ReadFactoryData() {
    // A read the fitter stopped asks nothing more; the check after it names what is left.
    if (display_->StopRequested()) {
        // Named as unanswered so that a stopped read is not taken for a complete one; the texts
        // already held are shown again.
        ItemUnanswered("record word 61 (serial number)");
        display_->ShowFactoryData(factoryTexts_);
        return;
    }
    // The map read has just ended; the identity and engine record words are read here.
    const bool answers = controllerAnswers();
    if (answers)
        for (const ItemKind kind : {ItemKind::AxisPoint, ItemKind::MapCell, ItemKind::Band})
            setItems(kind, ItemKnowledge::Confirmed);
    // Fills the serial number and the texts. From here on recordedState can describe the
    // controller, provided the serial number text is not empty.
    factoryTexts_ = service::ControllerDataRead(link_, serialNumber_, image_);
    for (int word = 61; answers && word < kRecordWordCount; ++word)
        setItem(ItemKind::RecordWord, word, ItemKnowledge::Confirmed);
    display_->ShowFactoryData(factoryTexts_);
}

void ControllerSession::ReadCarData() {
    if (display_->StopRequested()) {
        ItemUnanswered("record words 0..63 (car data)");
        display_->ShowCarData(carData_);
        return;
    }
    // The read bar counts the record words.
    display_->SetProgressPosition(0);
    display_->SetProgressMaximum(service::kCarReadWordCount);
    // Words 0 to 59 are marked ahead of the read so that the callback can take back those without
    // a reply. The words from 61 on keep the marks ReadFactoryData gave them.
    for (int word = 0; controllerAnswers() && word < 60; ++word)
        setItem(ItemKind::RecordWord, word, ItemKnowledge::Confirmed);
    service::CarDataRead(
        link_, carData_, [this] { display_->StepProgress(); },
        [this](int word) {
            unansweredItems_.push_back("record word " + std::to_string(word) + " (car data)");
            setItem(ItemKind::RecordWord, word, ItemKnowledge::Unconfirmed);
        });
    display_->ShowCarData(carData_);
}

void ControllerSession::CheckCarData() {
    // The last step of every full read: the check runs before the question, which must see the
    // confirmed saved mark.
    if (confirmFullReads_ && link_.State().PortOpen)
        confirmFullRead();
    // The question needs the saved mark as the controller holds it, not one left from before.
    if (service::CarDataNotSaved(carData_) && Unconfirmed().RecordConfirmed(service::kCapacityRecordWord))
        display_->CarDataNotSaved();
}

void ControllerSession::confirmFullRead() {
    // One check of everything the full read filled; the bar counts its items twice.
    const TReadScope scope{
        .Parameters = true, .Maps = true, .RecordWords = true, .CarText = true, .OnlyWords = {}};
    // Tells ReadAllParameters that the marks come from the check. Without it, words that failed in
    // the first read but were confirmed by the check would be put in doubt again.
    checkRan_ = true;
    display_->ShowStatus(locale::ProductMessageText(locale::ProductMessage::ReadCheckStatus));
    display_->SetProgressPosition(0);
    lastCheck_ = confirmRead(scope, display_);
    firstReplies_.Clear();
    // The pages again, from the confirmed values; the set is in place before they are shown.
    const link::TConnectionState &state = link_.State();
    // Built again because the check may have replaced the serial number or a parameter word since
    // ReadFactoryData made the texts.
    factoryTexts_ =
        service::ControllerDataTexts(state.HardwareVersion, state.SoftwareVersion, serialNumber_, image_);
    display_->ShowParametersFirst(image_);
    display_->ShowFactoryData(factoryTexts_);
    display_->ShowParametersSecond(image_);
    display_->ShowCarData(carData_);
    display_->ShowParametersThird(image_);
    display_->MapsChanged();
}

params::FileStatus ControllerSession::LoadParameterFile(const std::filesystem::path &file) {
    return loadParameterFile(file, library::EventKind::FileWrite, "file " + file.filename().string());
}

params::FileStatus ControllerSession::RestoreParameterFile(const std::filesystem::path &file,
                                                           const std::string &what) {
    return loadParameterFile(file, library::EventKind::Restore, what);
}

// The common path of loading and restoring, which differ in the event kind and the wording
// recorded. A status other than Ok leaves the edit history and the file mark alone and records
// nothing.
params::FileStatus ControllerSession::loadParameterFile(const std::filesystem::path &file,
                                                        library::EventKind kind, const std::string &what) {
    const TransferMode linkBusy(*this);
    const auto before = FileBytes();
    params::FileStatus status;
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        status = params::LoadParameterFileIntoController(file, context);
    }
    if (status == params::FileStatus::Ok)
        showsViewedFile_ = false;
    if (status == params::FileStatus::Ok)
        resetEditHistory();
    if (const auto state = recordedState(); status == params::FileStatus::Ok && state && recorder_) {
        // Confirmed when the read-back that ends the load found the file's settings.
        const auto sent = params::ReadFileBytes(file, params::kParameterFileSize);
        library::SnapshotBytes wanted{};
        if (sent && sent->size() == wanted.size())
            std::copy(sent->begin(), sent->end(), wanted.begin());
        // The confirmed flag needs three things together: no item unanswered, no item left in
        // doubt, and the settings now held equal to those in the file, which is read a second time
        // for this comparison.
        recorder_->Wrote(kind, what, before, *state,
                         unansweredItems_.empty() && Unconfirmed().Empty() &&
                             library::SameSettings(wanted, state->Image));
    }
    return status;
}

params::FileStatus ControllerSession::ViewParameterFile(const std::filesystem::path &file) {
    // Set just around the call, so that ShowParametersFirst, reached from inside it, marks
    // parameters and maps Unknown instead of Confirmed. Nothing goes to the link here, so no
    // transfer guard is taken.
    viewingFile_ = true;
    const params::FileStatus status = params::ViewParameterFile(file, image_, *this, mapSteps_);
    viewingFile_ = false;
    if (status == params::FileStatus::Ok) {
        // Stays set until a full read, a factory reset or a load into the controller succeeds in
        // replacing the values shown.
        showsViewedFile_ = true;
        resetEditHistory();
    }
    return status;
}

// Encodes the present image and maps in the file layout without touching the disk. The same bytes
// serve as the before and after images of the recorder, which makes them comparable with a file.
params::TParameterFileBytes ControllerSession::FileBytes() const {
    return params::EncodeParameterFile(image_, mapSteps_.CurrentMaps());
}

params::FileStatus ControllerSession::SaveParameterFile(const std::filesystem::path &chosen,
                                                        std::string_view shortDate,
                                                        std::filesystem::path *written) {
    // The name is worked out from the same inputs as the save but ahead of it, so it is filled in
    // even when the save fails. Look at the returned status before relying on the file.
    if (written)
        *written = params::DatedParameterFileName(chosen, shortDate);
    return params::SaveParameterFile(chosen, shortDate, image_, mapSteps_.CurrentMaps());
}

} // namespace orventa::session
