// The main window's side of the map proposal window: made at its first opening over the session;
// its write becomes one step of the edit history and shows the maps again, its cell test takes the
// live polls and switches fuel as the status panel's buttons do.

#include "analysis/ui/map_proposal_window.h"
#include "session/ui/session_notifier.h"
#include "shell/ui/edit_history.h"
#include "shell/ui/main_window.h"

namespace orventa::shell::ui {

void MainWindow::ShowMapProposal() {
    if (!mapProposal_) {
        mapProposal_ = new analysis::ui::MapProposalWindow(*session_, this);
        mapProposal_->SwitchFuel = [this](live::FuelMode mode) { SwitchFuel(mode, live::FuelTrigger::Menu); };
        mapProposal_->AfterWrite = [this] {
            history_->CloseGroup();
            emit notifier_->mapsChanged();
        };
    }
    mapProposal_->show();
    mapProposal_->raise();
    mapProposal_->activateWindow();
}

void MainWindow::feedCellTest(bool accepted) {
    if (mapProposal_)
        mapProposal_->LiveTick(accepted);
}

void MainWindow::stopCellTest() {
    if (mapProposal_)
        mapProposal_->StopCellTest();
}

} // namespace orventa::shell::ui
