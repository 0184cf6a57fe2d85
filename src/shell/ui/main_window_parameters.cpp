// The main window's wiring of the parameter pages, the parameter files, the car data dialog and the
// working time into the frame.
#include "shell/ui/main_window.h"

#include "params/ui/factory_page.h"
#include "params/ui/parameter_display_adapter.h"
#include "params/ui/parameter_file_commands.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/working_time_box.h"

#include <QAction>
#include <QDir>

namespace orventa::shell::ui {

void MainWindow::buildParameterPages() {
    parameterPages_ = new params::ui::ParameterPages(*session_, this);
    params::ui::ParameterPageHooks &hooks = parameterPages_->Hooks;
    hooks.ShowInformation = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    hooks.ShowPage = [this](const QString &pageName) { ShowPage(pageName); };
    hooks.MapKindChanged = [this](const params::TMapKindState &state) {
        pages_->setPageVisible(QStringLiteral("TabSheet6"), state.RpmLoadMapTab);
        pages_->setPageVisible(QStringLiteral("TabSheet7"), state.InjectionMapTab);
        if (QAction *item = MenuItem("Mapa1"))
            item->setEnabled(state.RpmLoadMapTab);
        if (QAction *item = MenuItem("MapaInj1"))
            item->setEnabled(state.InjectionMapTab);
    };
    hooks.LambdaTypeChanged = [this](int, int, bool) { applyLambdaRanges(); };
    hooks.MapsChanged = [this] { static_cast<session::SessionDisplay *>(this)->MapsChanged(); };

    carDataDialog_ = new service::ui::CarDataDialog(*session_, this);
    parameterDisplay_ = std::make_unique<params::ui::ParameterDisplayAdapter>(*parameterPages_);
    parameterDisplay_->Next = this;
    parameterDisplay_->CarDialog = carDataDialog_;
    // The last step of a full read while the car record was never saved. Declining closes the
    // window after the read has returned, through the normal closing steps.
    parameterDisplay_->CarDataNotSavedPrompt = [this] {
        carDataDialog_->CarDataNotSavedPrompt(
            [this](const QString &text, const QString &title) { return AskYesNo && AskYesNo(text, title); },
            [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); });
    };
    session_->SetDisplay(parameterDisplay_.get());

    parameterFiles_ = new params::ui::ParameterFileCommands(*session_, this, QDir::currentPath());
}

void MainWindow::OdczytajCzasPracy1Click() {
    service::ui::OdczytajCzasPracy1Click(*session_, this,
                                         [this](const QString &text) { ShowInformation(text, QString()); });
}

} // namespace orventa::shell::ui
