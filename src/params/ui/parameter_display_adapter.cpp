/*
 * Splits the session's display calls between the parameter pages, the car data dialog and the next
 * display in the chain. Image parts and factory texts fill the pages first and are then forwarded
 * to `Next`; status, progress, map changes and questions are only forwarded. `Next`, `CarDialog`,
 * `Unconfirmed` and the prompt may be unset, and each is tested before use.
 */
#include "params/ui/parameter_display_adapter.h"

#include "params/ui/factory_page.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "params/ui/unconfirmed_values.h"
#include "service/ui/car_data_dialog.h"

namespace orventa::params::ui {

void ParameterDisplayAdapter::ShowParametersFirst(const TParameterImage &image) {
    pages_.ShowParametersFirst(image);
    if (Next)
        Next->ShowParametersFirst(image);
}

void ParameterDisplayAdapter::ShowParametersSecond(const TParameterImage &image) {
    pages_.ShowParametersSecond(image);
    if (Next)
        Next->ShowParametersSecond(image);
}

void ParameterDisplayAdapter::ShowParametersThird(const TParameterImage &image) {
    pages_.ShowParametersThird(image);
    // Runs after the pages are filled, because filling them later could put values back into
    // controls that must show none.
    showUnconfirmed();
    if (Next)
        Next->ShowParametersThird(image);
}

void ParameterDisplayAdapter::ShowFactoryData(const service::TControllerDataTexts &texts) {
    pages_.ShowFactoryData(texts);
    // The factory page is among the pages marked, so new texts on it call for marking again.
    showUnconfirmed();
    if (Next)
        Next->ShowFactoryData(texts);
}

void ParameterDisplayAdapter::showUnconfirmed() {
    if (Unconfirmed)
        ShowUnconfirmedValues({pages_.Basic, pages_.Advanced, pages_.Factory}, *Unconfirmed);
}

void ParameterDisplayAdapter::ShowCarData(const service::TCarData &data) {
    if (CarDialog)
        CarDialog->ShowCarData(data);
    if (Next)
        Next->ShowCarData(data);
}

void ParameterDisplayAdapter::CarDataNotSaved() {
    // The prompt replaces `Next` here instead of preceding it, so the question is put once.
    if (CarDataNotSavedPrompt)
        CarDataNotSavedPrompt();
    else if (Next)
        Next->CarDataNotSaved();
}

void ParameterDisplayAdapter::ShowStatus(std::string_view text) {
    if (Next)
        Next->ShowStatus(text);
}

void ParameterDisplayAdapter::SetProgressMaximum(int maximum) {
    if (Next)
        Next->SetProgressMaximum(maximum);
}

void ParameterDisplayAdapter::SetProgressPosition(int position) {
    if (Next)
        Next->SetProgressPosition(position);
}

bool ParameterDisplayAdapter::StopRequested() {
    // Without a `Next` there is nobody to request a stop, so the answer is false.
    return Next && Next->StopRequested();
}

void ParameterDisplayAdapter::StepProgress() {
    if (Next)
        Next->StepProgress();
}

void ParameterDisplayAdapter::SetInjectionBarScale() {
    if (Next)
        Next->SetInjectionBarScale();
}

void ParameterDisplayAdapter::MapsChanged() {
    if (Next)
        Next->MapsChanged();
}

bool ParameterDisplayAdapter::Ask(text::MessageKey question, text::MessageKey caption) {
    // Without a `Next` the question counts as answered no.
    return Next && Next->Ask(question, caption);
}

} // namespace orventa::params::ui
