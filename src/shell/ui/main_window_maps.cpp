// The main window's wiring of the correction map pages and their dialogs into the frame.
#include "shell/ui/main_window.h"

#include "maps/ui/band_chart_page.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "params/ui/parameter_pages.h"
#include "session/ui/session_notifier.h"

#include <QStatusBar>

namespace orventa::shell::ui {

// parameterPages_ must exist by now, because its hook is assigned below; buildParameterPages
// creates it. session_ and notifier_ are used at once too.
void MainWindow::buildMapScreens() {
    mapScreens_ = new maps::ui::MapScreens(*session_, this);
    mapScreens_->SetProgress(static_cast<session::SessionDisplay *>(this));
    mapScreens_->ShowError = [this](const QString &text) { ShowInformation(text, QString()); };
    mapScreens_->ShowPage = [this](locale::PageId page) { ShowPage(page); };
    mapScreens_->HideTab = [this](locale::PageId page) { pages_->setPageVisible(page, false); };
    // The map kind travels both ways: the map screens push a kind into the parameter pages here,
    // and the pages ask for one through the ChooseMapKind hook below.
    mapScreens_->SetMapKind = [this](int kind) { parameterPages_->SetMapKind(kind); };
    mapScreens_->Grid->ShowStatusMessage = [this](const QString &text) {
        statusBar()->showMessage(text, 10000);
    };
    parameterPages_->Hooks.ChooseMapKind = [this] { return mapScreens_->ChooseMapKind(); };
    connect(notifier_, &session::ui::SessionNotifier::mapsChanged, mapScreens_,
            &maps::ui::MapScreens::MapsChanged);
}

// Emitting through the notifier, instead of calling mapScreens_, reaches every connected slot, the
// one wired in buildMapScreens among them.
void MainWindow::MapsChanged() {
    emit notifier_->mapsChanged();
}

void MainWindow::SetInjectionBarScale() {
    mapScreens_->SetInjectionBarScale();
}

} // namespace orventa::shell::ui
