// The main window's side of the adaptation page: the status panel during a run, the parameter page boxes the
// procedure types into, and the "Brak połączenia" box of a START without a controller.

#include "adapt/ui/adaptation_page.h"
#include "live/dashboard_model.h"
#include "live/ui/status_panel.h"
#include "params/ui/parameter_pages.h"
#include "session/ui/session_notifier.h"
#include "shell/ui/main_window.h"

namespace orventa::shell::ui {

void MainWindow::connectAdaptationPage() {
    using adapt::ui::AdaptationPage;
    adaptation_->SetStepProgressBar(panel_->TransferProgress());
    connect(adaptation_, &AdaptationPage::noConnection, this, [this] {
        if (ShowInformation)
            ShowInformation(
                QString::fromStdString(session_->Messages().MessageText(text::MessageKey::MsgNoConnection)),
                QString());
    });
    // While a run lasts the session rests the live tick and has stopped autodetection: the window's
    // timers go on and find nothing to do.
    // Each wizard tick refreshes the status panel and the dashboard from its own live exchange; the
    // traces and the current map point stay as they were.
    connect(adaptation_, &AdaptationPage::liveRefreshed, this, [this] {
        live::BuildDashboard(session_->Live(), session_->LiveSettings(), session_->Messages(),
                             session_->Separators().UiDecimalSeparator, dashboard_);
        dashboardBuilt_ = true;
        showDashboard();
    });
    // The word is already written: the box only shows the value (its setter does not run again).
    connect(adaptation_, &AdaptationPage::parameterTextChanged, parameterPages_,
            &params::ui::ParameterPages::ShowWrittenText);
    connect(adaptation_, &AdaptationPage::parameterItemChanged, parameterPages_,
            &params::ui::ParameterPages::ShowWrittenItem);
    connect(adaptation_, &AdaptationPage::mapCellsChanged, notifier_,
            &session::ui::SessionNotifier::mapsChanged);
    connect(adaptation_, &AdaptationPage::bandsChanged, notifier_,
            &session::ui::SessionNotifier::mapsChanged);
}

} // namespace orventa::shell::ui
