// The main window's side of the Workshop window: made at its first opening over the session and the
// workshop library the window records into; its results reach the status bar.

#include "library/ui/workshop_window.h"
#include "params/ui/parameter_file_commands.h"
#include "shell/ui/main_window.h"
#include "text/product_texts.h"

#include "library/workshop_library.h"
#include "library/workshop_recorder.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace orventa::shell::ui {

void MainWindow::ShowWorkshop() {
    if (!workshopWindow_) {
        workshopWindow_ = new library::ui::WorkshopWindow(workshop_, *session_, this);
        workshopWindow_->ShowStatus = [this](const QString &text) { statusBar()->showMessage(text, 15000); };
        workshopWindow_->DefaultImportFolder = parameterFiles_->ParameterFolder();
    }
    workshopWindow_->show();
    workshopWindow_->raise();
    workshopWindow_->activateWindow();
}

// Every two seconds in idle time: the events that wait for a locked library (or a full disk) are
// tried again with a short wait, so that the window never hangs on the lock, and the library's
// trouble stays in the status bar until it is gone.
void MainWindow::watchWorkshopLibrary() {
    workshopLabel_ = new QLabel(statusBar());
    workshopLabel_->setObjectName(QStringLiteral("LabelWorkshopStatus"));
    // The text may be long: it never widens the window.
    workshopLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    workshopLabel_->hide();
    statusBar()->addPermanentWidget(workshopLabel_);
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("TimerWorkshopLibrary"));
    timer->setInterval(2000);
    connect(timer, &QTimer::timeout, this, &MainWindow::CheckWorkshopLibrary);
    timer->start();
}

void MainWindow::CheckWorkshopLibrary() {
    library::WorkshopLibrary *lib = workshop_.Opened();
    if (!lib || !workshopLabel_)
        return;
    if (lib->Waiting() > 0 && lib->RetryWaiting(50) == 0)
        statusBar()->showMessage(QString::fromStdString(locale::ProductMessageText(
                                     locale::ProductMessage::WorkshopWaitingRecorded)),
                                 10000);
    const QString text = library::ui::LibraryProblemText(*lib);
    workshopLabel_->setText(text);
    workshopLabel_->setToolTip(text);
    workshopLabel_->setVisible(!text.isEmpty());
}

} // namespace orventa::shell::ui
