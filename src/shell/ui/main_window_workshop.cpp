// The main window's side of the Workshop window: made at its first opening over the session and the
// workshop library the window records into; its results reach the status bar.

#include "library/ui/workshop_window.h"
#include "params/ui/parameter_file_commands.h"
#include "shell/ui/main_window.h"

#include <QStatusBar>

namespace orventa::shell::ui {

void MainWindow::ShowWorkshop() {
    if (!workshopWindow_) {
        workshopWindow_ = new library::ui::WorkshopWindow(workshop_, *session_, this);
        workshopWindow_->ShowStatus = [this](const QString &text) { statusBar()->showMessage(text, 15000); };
        workshopWindow_->DefaultImportFolder = parameterFiles_->ParameterFolder();
        // Over the main window, never at the screen's corner over its menu.
        const QRect owner = frameGeometry();
        workshopWindow_->move(owner.center() -
                              QPoint(workshopWindow_->width() / 2, workshopWindow_->height() / 2));
    }
    workshopWindow_->show();
    workshopWindow_->raise();
    workshopWindow_->activateWindow();
}

} // namespace orventa::shell::ui
