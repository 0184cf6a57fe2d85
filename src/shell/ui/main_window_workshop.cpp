// The main window's side of the Workshop window: made at its first opening over the session and the
// workshop library the window records into; its results reach the status bar. And the library
// shared with the workshop's other PCs: its sync runs while the link is idle, its status stays in the
// status bar, and a full read of a controller or car another PC wrote to since says so.

#include "analysis/ui/analysis_window.h"
#include "datalog/ui/replay_controller.h"
#include "library/ui/sharing_driver.h"
#include "library/ui/workshop_window.h"
#include "library/workshop_library.h"
#include "library/workshop_recorder.h"
#include "params/ui/parameter_file_commands.h"
#include "shell/ui/main_window.h"
#include "text/product_texts.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace orventa::shell::ui {

namespace {
constexpr int kSharingLabelWidth = 240;
}

void MainWindow::ShowWorkshop() {
    if (!workshopWindow_) {
        workshopWindow_ = new library::ui::WorkshopWindow(workshop_, *session_, this);
        workshopWindow_->ShowStatus = [this](const QString &text) { statusBar()->showMessage(text, 15000); };
        workshopWindow_->DefaultImportFolder = parameterFiles_->ParameterFolder();
        workshopWindow_->SetSharing(sharing_);
        workshopWindow_->OpenDatalogAnalysis = [this](const QString &datalog) {
            analysis::ui::AnalysisWindow::ShowWith(*session_, this, datalog);
        };
        // Over the main window, never at the screen's corner over its menu.
        const QRect owner = frameGeometry();
        workshopWindow_->move(owner.center() -
                              QPoint(workshopWindow_->width() / 2, workshopWindow_->height() / 2));
    }
    workshopWindow_->show();
    workshopWindow_->raise();
    workshopWindow_->activateWindow();
}

void MainWindow::buildSharing() {
    sharing_ = new library::ui::SharingDriver(workshop_, this);
    sharing_->setObjectName(QStringLiteral("WorkshopSharing"));
    // Idle: no controller answering, no search for one, no recorded drive shown. The live poll and
    // the calibration run only with a controller that answered.
    sharing_->LinkIdle = [this] {
        return !session_->Connection().ControllerAnswered && !TimerAutoconnect.isActive() &&
               !(replay_ && replay_->Active());
    };
    sharing_->FollowLanguageOf(this);
    sharingLabel_ = new QLabel(statusBar());
    sharingLabel_->setObjectName(QStringLiteral("LabelBibliotekaWspolna"));
    statusBar()->addPermanentWidget(sharingLabel_);
    // Shown once a server is set (a library on this PC alone says so in the Workshop window). The
    // status bar keeps its width in every language: a long status is cut, whole in its tip.
    const auto showSharing = [this](const QString &text) {
        sharingLabel_->setText(
            sharingLabel_->fontMetrics().elidedText(text, Qt::ElideRight, kSharingLabelWidth));
        sharingLabel_->setToolTip(text);
        sharingLabel_->setVisible(sharing_->Sharing().Configured());
    };
    connect(sharing_, &library::ui::SharingDriver::statusChanged, sharingLabel_, showSharing);
    showSharing(sharing_->StatusText());
    workshop_.OtherPcWrites = [this](const std::vector<library::EventRow> &writes) {
        const library::EventRow &w = writes.front();
        const QString when =
            QDateTime::fromMSecsSinceEpoch(w.TimeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::WorkshopOtherPcWrote))
                .arg(QString::fromStdString(w.Pc), when, QString::fromStdString(w.Summary));
        // After the read's own status line, which would hide it at once.
        QTimer::singleShot(0, this, [this, text] { statusBar()->showMessage(text, 60000); });
    };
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
