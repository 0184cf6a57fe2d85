#include "session/controller_session.h"

#include "library/snapshot_diff.h"
#include "link/confirmed_read.h"
#include "link/write_groups.h"
#include "maps/axis_encoding.h"
#include "maps/map_edit.h"
#include "maps/map_transfer.h"
#include "service/error_report.h"
#include "service/injector_mask.h"
#include "text/product_texts.h"

#include <algorithm>

namespace orventa::session {

ControllerSession::ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper,
                                     text::TMessageTable &messages,
                                     const text::TDecimalSeparators &separators)
    : messages_(messages), separators_(separators), link_(port, sleeper),
      maps_(maps::InitialMapSet(maps::TAxisEncoding{}, separators)), mapSteps_(maps_, separators) {
    mapSteps_.ChartChanged = [this] { display_->MapsChanged(); };
    mapSteps_.GridChanged = [this] { display_->MapsChanged(); };
    mapSteps_.InjectionPageShown = [this] {
        display_->MapsChanged();
        display_->SetInjectionBarScale();
    };
    journal_.Reset(StoredValuesOf(image_, maps_));
    link_.SetWriteObserver([this](const link::TStoredWrite &write) { observeStored(write); });
}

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

live::LiveTickResult ControllerSession::LiveTick() {
    const live::LiveTickResult result = livePoll_.LivePollTick(link_, live_);
    mapPointMoved_ = false;
    if (result.Accepted()) {
        const live::LiveSettings settings = LiveSettings();
        mapPointMoved_ = maps::UpdateCurrentMapPoint(maps_, live_.Rpm(settings),
                                                     live_.PetrolInjMs(1, settings), separators_);
    }
    return result;
}

void ControllerSession::ShowRecordedFrame(const link::LiveWords &words) {
    live_.Words = words;
    const live::LiveSettings settings = LiveSettings();
    mapPointMoved_ =
        maps::UpdateCurrentMapPoint(maps_, live_.Rpm(settings), live_.PetrolInjMs(1, settings), separators_);
}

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
    autodetectWanted_ = false;
    const link::ConnectResult result =
        link::ChoosePort(link_, autoconnect_, index, messages_, [&step] { step.ReadRequested = true; });
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    return step;
}

ConnectStep ControllerSession::ConnectToPort(std::string_view name, int identifyAttempts) {
    ConnectStep step;
    cableWatch_.Forget();
    const link::ConnectResult result = link::ConnectToPort(
        link_, name, messages_, [&step] { step.ReadRequested = true; }, identifyAttempts);
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    if (result.Connected)
        link_.RecordIdentity(result.Versions);
    return step;
}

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
    link::AutoconnectTick(link_, autoconnect_, messages_, [&step] {
        step.Connected = true;
        step.ReadRequested = true;
    });
    return step;
}

void ControllerSession::ClosePort() {
    if (link_.State().PortOpen)
        link_.ClosePort();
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

void ControllerSession::ApplyWordWrites(const params::TWordWrites &writes) {
    const auto before = FileBytes();
    const bool turbo = image_.TurboEngine();
    params::ApplyWordWrites(link_, image_, writes);
    if (image_.TurboEngine() != turbo)
        maps::FollowTurboEngine(maps_, image_);
    if (const auto state = recordedState(); state && recorder_)
        recorder_->Wrote(library::EventKind::ParameterEdit, "parameter edit", before, *state, false);
}

namespace {
// Writes of a transfer are no edits of the fitter: the journal follows them without recording.
class TransferScope {
public:
    explicit TransferScope(TEditJournal &journal) : journal_(journal) { journal_.Suspend(); }
    ~TransferScope() { journal_.Resume(); }
    TransferScope(const TransferScope &) = delete;
    TransferScope &operator=(const TransferScope &) = delete;

private:
    TEditJournal &journal_;
};
} // namespace

void ControllerSession::ReadAllParameters() {
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        unansweredItems_.clear();
        unansweredWords_ = params::ReadAllParameters(context);
    }
    showsViewedFile_ = false;
    resetEditHistory();
    if (const auto state = recordedState(); state && recorder_) {
        // After the check, what it could not confirm; without it, what did not answer.
        recorder_->FullRead(*state,
                            confirmFullReads_
                                ? UnconfirmedItemNames(unconfirmed_, maps_, [](int) { return std::string(); })
                                : unansweredItems_);
    }
}

std::optional<library::ControllerState> ControllerSession::recordedState() const {
    if (!link_.State().ControllerAnswered || factoryTexts_.EditSerialNumber.empty())
        return std::nullopt;
    return library::ControllerState{
        {serialNumber_, link_.State().HardwareVersion, link_.State().SoftwareVersion},
        &carData_,
        FileBytes()};
}

TReadCheck ControllerSession::ConfirmRead(const TReadScope &scope) {
    TReadCheck check = confirmRead(scope);
    firstReplies_.Clear();
    return check;
}

TReadCheck ControllerSession::confirmRead(const TReadScope &scope, params::ProgressSink *progress) {
    TReadCheck check;
    firstReplies_.Seal();
    {
        TransferScope transfer(journal_);
        TReadTargets targets{link_, image_, maps_, carData_, serialNumber_, separators_, &firstReplies_};
        targets.Progress = progress;
        check = ConfirmControllerRead(targets, scope);
    }
    resetEditHistory();
    return check;
}

void ControllerSession::WriteAllParameters() {
    TransferScope transfer(journal_);
    params::WriteAllParameters(link_, image_, *this);
}

void ControllerSession::ApplyFactoryDefaults() {
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
        params::ApplyFactoryDefaults(context);
    }
    resetEditHistory();
}

bool ControllerSession::FactoryReset() {
    const auto before = FileBytes();
    bool reset = false;
    {
        TransferScope transfer(journal_);
        auto context = TransferContext();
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
    EditTarget target = EditTarget::ParameterWord;
    int index = write.Index;
    std::int32_t value = static_cast<std::int32_t>(write.Value);
    switch (write.Kind) {
    case Target::ParameterWord: {
        if (index < 0 || index >= params::kParameterWordCount)
            return;
        const auto wire = static_cast<std::uint16_t>(write.Value);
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
        index = write.Index * maps::kMapColumns + write.Column;
        break;
    case Target::Band:
        if (index < 0 || index >= maps::kBandCount)
            return;
        target = EditTarget::Band;
        break;
    }
    const bool hadPending = journal_.HasPending();
    journal_.Observe(target, index, value);
    if (!hadPending && journal_.HasPending() && editRecorded_)
        editRecorded_();
}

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
        case EditTarget::ParameterWord:
            continue;
        case EditTarget::AxisPoint:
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

void ControllerSession::RecordEvent(library::EventKind kind, const std::string &summary,
                                    const std::string &details, const std::string &path, bool ofController) {
    if (!recorder_)
        return;
    const auto state = ofController ? recordedState() : std::nullopt;
    recorder_->Noted(kind, summary, details, path, state ? &*state : nullptr);
}

void ControllerSession::resetEditHistory() {
    journal_.Reset(StoredValuesOf(image_, maps_));
    if (editHistoryReset_)
        editHistoryReset_();
}

void ControllerSession::storeOnly(EditTarget target, int index, std::int32_t value) {
    switch (target) {
    case EditTarget::ParameterWord:
        image_[index] = value;
        break;
    case EditTarget::AxisPoint: {
        maps_.Axis.Points[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(value);
        const std::string text =
            maps::AxisHeaderText(index, static_cast<std::uint32_t>(value), maps::AxisEncodingOf(image_),
                                 separators_.UiDecimalSeparator);
        if (index < maps::kFirstTimePoint)
            maps_.Headers.Rpm[static_cast<std::size_t>(index)] = text;
        else
            maps_.Headers.Time[static_cast<std::size_t>(index - maps::kFirstTimePoint)] = text;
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
bool confirmStored(link::TConfirmedReader &reader, link::TSerialLink &link, const TEditChange &change,
                   std::int32_t value) {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    switch (change.Target) {
    case EditTarget::ParameterWord:
        return link::ConfirmParameterWord(reader, link, u8(change.Index)) ==
               static_cast<std::uint16_t>(value);
    case EditTarget::AxisPoint:
        return link::ConfirmMapWord(reader, link, u8(change.Index)) == static_cast<std::uint16_t>(value);
    case EditTarget::MapCell:
        return link::ConfirmMapCell(reader, link, u8(change.Index / maps::kMapColumns),
                                    u8(change.Index % maps::kMapColumns)) == u8(value);
    case EditTarget::Band:
        return link::ConfirmBand(reader, link, u8(change.Index)) == u8(value);
    }
    return false;
}
} // namespace

TEditOutcome ControllerSession::applyEdits(const TEditGroup &group, bool forward) {
    TEditOutcome outcome;
    const library::SnapshotBytes before = FileBytes();
    {
        TransferScope transfer(journal_);
        TEditGroup order = group;
        if (!forward)
            std::reverse(order.begin(), order.end());
        for (const TEditChange &c : order)
            storeAndWrite(c.Target, c.Index, forward ? c.After : c.Before);
        if (link_.State().PortOpen && link_.State().ControllerAnswered) {
            link::TConfirmedReader reader(link_);
            for (const TEditChange &c : order)
                if (!confirmStored(reader, link_, c, forward ? c.After : c.Before))
                    outcome.Unconfirmed.push_back(EditTargetName(c));
        }
        // The history keeps what was sent, confirmed or not, before a failed step takes back the
        // values it holds.
        const bool parameters = std::any_of(order.begin(), order.end(), [](const TEditChange &c) {
            return c.Target == EditTarget::ParameterWord;
        });
        std::string unconfirmed;
        for (const std::string &name : outcome.Unconfirmed)
            unconfirmed.append(unconfirmed.empty() ? "not confirmed: " : ", ").append(name);
        RecordWrite(parameters ? library::EventKind::ParameterEdit : library::EventKind::MapEdit,
                    forward ? "redo" : "undo", before, outcome.Ok(), unconfirmed);
        if (!outcome.Ok())
            for (const TEditChange &c : order) {
                const std::int32_t previous = forward ? c.Before : c.After;
                storeOnly(c.Target, c.Index, previous);
                journal_.Observe(c.Target, c.Index, previous);
            }
    }
    display_->ShowParametersFirst(image_);
    display_->ShowParametersSecond(image_);
    display_->ShowParametersThird(image_);
    display_->MapsChanged();
    return outcome;
}

void ControllerSession::ReadFactoryData() {
    // A read the fitter stopped asks nothing more; the check after it names what is left.
    if (display_->StopRequested()) {
        ItemUnanswered("record word 61 (serial number)");
        display_->ShowFactoryData(factoryTexts_);
        return;
    }
    factoryTexts_ = service::ControllerDataRead(link_, serialNumber_, image_);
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
    service::CarDataRead(
        link_, carData_, [this] { display_->StepProgress(); },
        [this](int word) {
            unansweredItems_.push_back("record word " + std::to_string(word) + " (car data)");
        });
    display_->ShowCarData(carData_);
}

void ControllerSession::CheckCarData() {
    // The last step of every full read: the check runs before the question, which must see the
    // confirmed saved mark.
    if (confirmFullReads_ && link_.State().PortOpen)
        confirmFullRead();
    // The question needs the saved mark as the controller holds it, not one left from before.
    if (service::CarDataNotSaved(carData_) && unconfirmed_.RecordConfirmed(service::kCapacityRecordWord))
        display_->CarDataNotSaved();
}

void ControllerSession::confirmFullRead() {
    // One check of everything the full read filled; the bar counts its items twice.
    const TReadScope scope{
        .Parameters = true, .Maps = true, .RecordWords = true, .CarText = true, .OnlyWords = {}};
    display_->ShowStatus(locale::ProductMessageText(locale::ProductMessage::ReadCheckStatus));
    display_->SetProgressPosition(0);
    TUnconfirmedItems unconfirmed;
    lastCheck_ = confirmRead(scope, display_);
    unconfirmed.Add(lastCheck_);
    firstReplies_.Clear();
    // The pages again, from the confirmed values; the set is in place before they are shown.
    const link::TConnectionState &state = link_.State();
    factoryTexts_ =
        service::ControllerDataTexts(state.HardwareVersion, state.SoftwareVersion, serialNumber_, image_);
    unconfirmed_ = std::move(unconfirmed);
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

params::FileStatus ControllerSession::loadParameterFile(const std::filesystem::path &file,
                                                        library::EventKind kind, const std::string &what) {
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
        recorder_->Wrote(kind, what, before, *state,
                         unansweredItems_.empty() && unconfirmed_.Empty() &&
                             library::SameSettings(wanted, state->Image));
    }
    return status;
}

params::FileStatus ControllerSession::ViewParameterFile(const std::filesystem::path &file) {
    const params::FileStatus status = params::ViewParameterFile(file, image_, *this, mapSteps_);
    if (status == params::FileStatus::Ok) {
        showsViewedFile_ = true;
        resetEditHistory();
    }
    return status;
}

params::TParameterFileBytes ControllerSession::FileBytes() const {
    return params::EncodeParameterFile(image_, mapSteps_.CurrentMaps());
}

params::FileStatus ControllerSession::SaveParameterFile(const std::filesystem::path &chosen,
                                                        std::string_view shortDate,
                                                        std::filesystem::path *written) {
    if (written)
        *written = params::DatedParameterFileName(chosen, shortDate);
    return params::SaveParameterFile(chosen, shortDate, image_, mapSteps_.CurrentMaps());
}

} // namespace orventa::session
