#pragma once
// The session's display for the parameter pages: ShowParameters and the controller data go to the
// pages, the car record to the car data dialog, the not-saved question to its prompt. Everything
// else (status text, progress bar, questions, maps) is passed on to `Next`, the display of the rest
// of the main window, when there is one.

#include "session/controller_session.h"

#include <functional>

namespace orventa::service::ui {
class CarDataDialog;
}

namespace orventa::params::ui {

class ParameterPages;

class ParameterDisplayAdapter final : public session::SessionDisplay {
public:
    explicit ParameterDisplayAdapter(ParameterPages &pages) : pages_(pages) {}

    session::SessionDisplay *Next = nullptr;
    service::ui::CarDataDialog *CarDialog = nullptr;
    // What the last full read could not confirm: its controls show no value.
    const session::TUnconfirmedItems *Unconfirmed = nullptr;
    // The last step of a full read when the car record was never saved (the question and what follows).
    std::function<void()> CarDataNotSavedPrompt;

    void ShowParametersFirst(const TParameterImage &image) override;
    void ShowParametersSecond(const TParameterImage &image) override;
    void ShowParametersThird(const TParameterImage &image) override;
    void ShowFactoryData(const service::TControllerDataTexts &texts) override;
    void ShowCarData(const service::TCarData &data) override;
    void CarDataNotSaved() override;

    void ShowStatus(std::string_view text) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgressPosition(int position) override;
    void StepProgress() override;
    bool StopRequested() override;
    void SetInjectionBarScale() override;
    void MapsChanged() override;
    bool Ask(text::MessageKey question, text::MessageKey caption) override;

private:
    void showUnconfirmed();

    ParameterPages &pages_;
};

} // namespace orventa::params::ui
