#pragma once
// The controller's whole state as the main window owns it: the link with its connection state, the
// live words, the parameter image, the correction maps, the car record and the identity data, and
// the operations that move them. The desktop program and the terminal tool both drive one of these;
// screens follow it through SessionDisplay.

#include "link/connection.h"
#include "link/serial_link.h"
#include "live/live_data.h"
#include "live/live_poll.h"
#include "maps/map_set.h"
#include "maps/map_steps.h"
#include "params/parameter_file.h"
#include "params/parameter_image.h"
#include "params/parameter_transfer.h"
#include "service/car_data.h"
#include "service/identity.h"
#include "text/decimal_separator.h"
#include "text/message_table.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orventa::session {

// What a screen does with the session's changes. Every member does nothing by default; the
// terminal tool overrides what it prints and the desktop program what it shows.
class SessionDisplay : public params::ProgressSink {
public:
    virtual void ShowParametersFirst(const params::TParameterImage & /*image*/) {}
    virtual void ShowParametersSecond(const params::TParameterImage & /*image*/) {}
    virtual void ShowParametersThird(const params::TParameterImage & /*image*/) {}
    virtual void ShowFactoryData(const service::TControllerDataTexts & /*texts*/) {}
    virtual void SetInjectionBarScale() {}
    virtual void ShowCarData(const service::TCarData & /*data*/) {}
    // The last step of a full read: the record was never saved by this system.
    virtual void CarDataNotSaved() {}
    virtual void MapsChanged() {}
    // A Yes/No question from the message table; No unless overridden.
    virtual bool Ask(text::MessageKey /*question*/, text::MessageKey /*caption*/) { return false; }
};

class ControllerSession final : private params::RefreshSteps {
public:
    ControllerSession(platform::SerialPort &port, platform::Sleeper &sleeper,
                      text::TMessageTable &messages = text::ProgramMessages(),
                      const text::TDecimalSeparators &separators = text::ProgramDecimalSeparators());
    ControllerSession(const ControllerSession &) = delete;
    ControllerSession &operator=(const ControllerSession &) = delete;

    link::TSerialLink Link;
    link::TAutoconnect Autoconnect;
    live::TLiveData Live;
    live::TLivePoll LivePoll;
    params::TParameterImage Image;
    maps::TMapSet Maps;
    service::TCarData CarData;
    std::uint16_t SerialNumber = 257;
    service::TControllerDataTexts FactoryTexts;

    void SetDisplay(SessionDisplay *display) { display_ = display ? display : &nullDisplay_; }
    text::TMessageTable &Messages() { return messages_; }
    const text::TDecimalSeparators &Separators() const { return separators_; }

    // The settings the live decoding reads from the image (from ReplaySettings while set).
    live::LiveSettings LiveSettings() const;
    // While a datalog is replayed, the decoding words of its header stand in for the image's.
    std::optional<live::LiveSettings> ReplaySettings;
    // A replayed frame takes the place of a live one: its words, and the current map point.
    void ShowRecordedFrame(const link::LiveWords &words);

    // One tick of the 25 ms live timer. An accepted frame also moves the current map point
    // (PunktAktMapy); MapPointMoved then says whether the map grid needs repainting.
    live::LiveTickResult LiveTick();
    bool MapPointMoved = false;

    // The port menu: one attempt on COM1..COM8 (index 0..7), then the full read on success.
    link::ConnectResult ChoosePort(int index);
    // "Autodetekcja" and one 100 ms step of the search (the full read runs on success).
    bool ToggleAutodetection() { return link::ToggleAutodetection(Link, Autoconnect); }
    void AutoconnectTick();

    // The full read (ButtonOdczytajParam): parameters, marker check, pages, maps, identity, car data.
    void ReadAllParameters();
    // Parameter words whose reply failed in the last full read (they keep their earlier values).
    std::vector<int> UnansweredWords;
    // Every item of the last full read that gave no valid reply and kept its earlier value, by name.
    std::vector<std::string> UnansweredItems;
    void WriteAllParameters();
    void ApplyFactoryDefaults();
    // Asks first; true when the reset ran.
    bool FactoryReset();

    // Parameter files: into the controller, for viewing only, and saving with the date suffix.
    params::FileStatus LoadParameterFile(const std::filesystem::path &file);
    params::FileStatus ViewParameterFile(const std::filesystem::path &file);
    params::FileStatus SaveParameterFile(const std::filesystem::path &chosen, std::string_view shortDate,
                                         std::filesystem::path *written = nullptr);
    // The image and maps as the 258 bytes of a parameter file.
    params::TParameterFileBytes FileBytes() const;

    params::TTransferContext TransferContext();

private:
    // RefreshSteps: the reading steps are done here, the display steps go to the display.
    void ShowStatus(std::string_view text) override { display_->ShowStatus(text); }
    void SetProgressMaximum(int maximum) override { display_->SetProgressMaximum(maximum); }
    void SetProgressPosition(int position) override { display_->SetProgressPosition(position); }
    void StepProgress() override { display_->StepProgress(); }
    void ItemUnanswered(std::string_view item) override { UnansweredItems.emplace_back(item); }
    void ShowParametersFirst(const params::TParameterImage &image) override {
        display_->ShowParametersFirst(image);
    }
    void ShowParametersSecond(const params::TParameterImage &image) override {
        display_->ShowParametersSecond(image);
    }
    void ShowParametersThird(const params::TParameterImage &image) override {
        display_->ShowParametersThird(image);
    }
    void ReadFactoryData() override;
    void SetInjectionBarScale() override { display_->SetInjectionBarScale(); }
    void ReadCarData() override;
    void CheckCarData() override;

    text::TMessageTable &messages_;
    const text::TDecimalSeparators &separators_;
    SessionDisplay nullDisplay_;
    SessionDisplay *display_ = &nullDisplay_;
    maps::TMapSetSteps mapSteps_;
};

} // namespace orventa::session
