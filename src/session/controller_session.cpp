#include "session/controller_session.h"

#include "maps/map_edit.h"
#include "service/error_report.h"
#include "service/injector_mask.h"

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
    const link::ConnectResult result =
        link::ChoosePort(link_, autoconnect_, index, messages_, [&step] { step.ReadRequested = true; });
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    return step;
}

ConnectStep ControllerSession::ConnectToPort(std::string_view name, int identifyAttempts) {
    ConnectStep step;
    const link::ConnectResult result = link::ConnectToPort(
        link_, name, messages_, [&step] { step.ReadRequested = true; }, identifyAttempts);
    step.Connected = result.Connected;
    step.StatusText = result.StatusText;
    if (result.Connected)
        link_.RecordIdentity(result.Versions);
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

void ControllerSession::ReadAllParameters() {
    auto context = TransferContext();
    unansweredItems_.clear();
    unansweredWords_ = params::ReadAllParameters(context);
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
    return ConfirmControllerRead(TReadTargets{link_, image_, maps_, carData_, serialNumber_, separators_},
                                 scope);
}

void ControllerSession::WriteAllParameters() {
    params::WriteAllParameters(link_, image_, *this);
}

void ControllerSession::ApplyFactoryDefaults() {
    auto context = TransferContext();
    params::ApplyFactoryDefaults(context);
}

bool ControllerSession::FactoryReset() {
    auto context = TransferContext();
    unansweredItems_.clear();
    const auto before = FileBytes();
    const bool ran = params::FactoryReset(context);
    if (const auto state = recordedState(); ran && state && recorder_)
        recorder_->Wrote(library::EventKind::FactoryReset, "factory reset", before, *state,
                         unansweredItems_.empty());
    return ran;
}

void ControllerSession::ReadFactoryData() {
    factoryTexts_ = service::ControllerDataRead(link_, serialNumber_, image_);
    display_->ShowFactoryData(factoryTexts_);
}

void ControllerSession::ReadCarData() {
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
    if (service::CarDataNotSaved(carData_))
        display_->CarDataNotSaved();
}

void ControllerSession::confirmFullRead() {
    // Four parts, one step of the bar each: the parameter table, the maps, the identity and engine
    // record words, the car texts.
    const TReadScope scopes[] = {
        {.Parameters = true, .Maps = false, .RecordWords = false, .CarText = false, .OnlyWords = {}},
        {.Parameters = false, .Maps = true, .RecordWords = false, .CarText = false, .OnlyWords = {}},
        {.Parameters = false, .Maps = false, .RecordWords = true, .CarText = false, .OnlyWords = {}},
        {.Parameters = false, .Maps = false, .RecordWords = false, .CarText = true, .OnlyWords = {}},
    };
    display_->ShowStatus("Kontrola");
    display_->SetProgressPosition(0);
    display_->SetProgressMaximum(static_cast<int>(std::size(scopes)));
    TUnconfirmedItems unconfirmed;
    for (const TReadScope &scope : scopes) {
        unconfirmed.Add(ConfirmRead(scope));
        display_->StepProgress();
    }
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
    auto context = TransferContext();
    const auto before = FileBytes();
    const auto status = params::LoadParameterFileIntoController(file, context);
    if (const auto state = recordedState(); status == params::FileStatus::Ok && state && recorder_) {
        // Confirmed when the read-back that ends the load found the file's settings.
        const auto sent = params::ReadFileBytes(file, params::kParameterFileSize);
        library::SnapshotBytes wanted{};
        if (sent && sent->size() == wanted.size())
            std::copy(sent->begin(), sent->end(), wanted.begin());
        recorder_->Wrote(library::EventKind::FileWrite, "file " + file.filename().string(), before, *state,
                         unansweredItems_.empty() && library::SameSettings(wanted, state->Image));
    }
    return status;
}

params::FileStatus ControllerSession::ViewParameterFile(const std::filesystem::path &file) {
    return params::ViewParameterFile(file, image_, *this, mapSteps_);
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
