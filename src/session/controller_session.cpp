#include "session/controller_session.h"

#include "maps/map_edit.h"

namespace orventa::session {

ControllerSession::ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper,
                                     text::TMessageTable &messages,
                                     const text::TDecimalSeparators &separators)
    : Link(port, sleeper), Maps(maps::InitialMapSet(maps::TAxisEncoding{}, separators)), messages_(messages),
      separators_(separators), mapSteps_(Maps, separators) {
    mapSteps_.ChartChanged = [this] { display_->MapsChanged(); };
    mapSteps_.GridChanged = [this] { display_->MapsChanged(); };
    mapSteps_.InjectionPageShown = [this] {
        display_->MapsChanged();
        display_->SetInjectionBarScale();
    };
}

live::LiveSettings ControllerSession::LiveSettings() const {
    if (ReplaySettings)
        return *ReplaySettings;
    live::LiveSettings s;
    s.IgnitionType = Image.IgnitionType();
    s.FastTimeBase = Image.FastTimeBase();
    s.Lambda1Type = Image[params::word::Lambda1Type];
    s.Lambda2Type = Image[params::word::Lambda2Type];
    s.MaxInjTicks = static_cast<std::uint32_t>(Image[params::word::MaxGasInjection]);
    return s;
}

live::LiveTickResult ControllerSession::LiveTick() {
    const live::LiveTickResult result = LivePoll.LivePollTick(Link, Live);
    MapPointMoved = false;
    if (result.Accepted()) {
        const live::LiveSettings settings = LiveSettings();
        MapPointMoved =
            maps::UpdateCurrentMapPoint(Maps, Live.Rpm(settings), Live.PetrolInjMs(1, settings), separators_);
    }
    return result;
}

void ControllerSession::ShowRecordedFrame(const link::LiveWords &words) {
    Live.Words = words;
    const live::LiveSettings settings = LiveSettings();
    MapPointMoved =
        maps::UpdateCurrentMapPoint(Maps, Live.Rpm(settings), Live.PetrolInjMs(1, settings), separators_);
}

params::TTransferContext ControllerSession::TransferContext() {
    return params::TTransferContext{
        Link, Image, *this, mapSteps_,
        [this](text::MessageKey q, text::MessageKey c) { return display_->Ask(q, c); }};
}

link::ConnectResult ControllerSession::ChoosePort(int index) {
    return link::ChoosePort(Link, Autoconnect, index, messages_, [this] { ReadAllParameters(); });
}

void ControllerSession::AutoconnectTick() {
    link::AutoconnectTick(Link, Autoconnect, messages_, [this] { ReadAllParameters(); });
}

void ControllerSession::ReadAllParameters() {
    auto context = TransferContext();
    UnansweredItems.clear();
    UnansweredWords = params::ReadAllParameters(context);
}

void ControllerSession::WriteAllParameters() {
    params::WriteAllParameters(Link, Image, *this);
}

void ControllerSession::ApplyFactoryDefaults() {
    auto context = TransferContext();
    params::ApplyFactoryDefaults(context);
}

bool ControllerSession::FactoryReset() {
    auto context = TransferContext();
    UnansweredItems.clear();
    return params::FactoryReset(context);
}

void ControllerSession::ReadFactoryData() {
    FactoryTexts = service::ControllerDataRead(Link, SerialNumber, Image);
    display_->ShowFactoryData(FactoryTexts);
}

void ControllerSession::ReadCarData() {
    // The read bar counts the record words.
    display_->SetProgressPosition(0);
    display_->SetProgressMaximum(service::kCarReadWordCount);
    service::CarDataRead(
        Link, CarData, [this] { display_->StepProgress(); },
        [this](int word) {
            UnansweredItems.push_back("record word " + std::to_string(word) + " (car data)");
        });
    display_->ShowCarData(CarData);
}

void ControllerSession::CheckCarData() {
    if (service::CarDataNotSaved(CarData))
        display_->CarDataNotSaved();
}

params::FileStatus ControllerSession::LoadParameterFile(const std::filesystem::path &file) {
    auto context = TransferContext();
    return params::LoadParameterFileIntoController(file, context);
}

params::FileStatus ControllerSession::ViewParameterFile(const std::filesystem::path &file) {
    return params::ViewParameterFile(file, Image, *this, mapSteps_);
}

params::TParameterFileBytes ControllerSession::FileBytes() const {
    return params::EncodeParameterFile(Image, mapSteps_.CurrentMaps());
}

params::FileStatus ControllerSession::SaveParameterFile(const std::filesystem::path &chosen,
                                                        std::string_view shortDate,
                                                        std::filesystem::path *written) {
    if (written)
        *written = params::DatedParameterFileName(chosen, shortDate);
    return params::SaveParameterFile(chosen, shortDate, Image, mapSteps_.CurrentMaps());
}

} // namespace orventa::session
