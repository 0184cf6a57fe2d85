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
}

void ControllerSession::ApplyWordWrites(const params::TWordWrites &writes) {
    const bool turbo = image_.TurboEngine();
    params::ApplyWordWrites(link_, image_, writes);
    if (image_.TurboEngine() != turbo)
        maps::FollowTurboEngine(maps_, image_);
}

void ControllerSession::ReadAllParameters() {
    auto context = TransferContext();
    unansweredItems_.clear();
    unansweredWords_ = params::ReadAllParameters(context);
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
    return params::FactoryReset(context);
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
    if (service::CarDataNotSaved(carData_))
        display_->CarDataNotSaved();
}

params::FileStatus ControllerSession::LoadParameterFile(const std::filesystem::path &file) {
    auto context = TransferContext();
    return params::LoadParameterFileIntoController(file, context);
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
