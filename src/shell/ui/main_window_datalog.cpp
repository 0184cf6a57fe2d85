// The main window's "Datalog" menu and tool bar: recording the live frames, and replaying a recorded
// file while the link rests.
#include "shell/ui/main_window.h"

#include "analysis/ui/analysis_window.h"
#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "live/ui/colour_button.h"
#include "live/ui/status_panel.h"
#include "platform/data_paths.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace orventa::shell::ui {

void MainWindow::buildDatalog() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Datalog"));
    menu->setObjectName(QStringLiteral("Datalog1"));
    QToolBar *toolBar = addToolBar(QStringLiteral("Datalog"));
    toolBar->setObjectName(QStringLiteral("ToolBarDatalog"));
    toolBar->setMovable(false);
    // The folder "logi" of the working folder, or of the documents folder when the program starts in
    // the home folder (from the desktop menu) and none is there yet.
    const QString logs =
        QString::fromStdString(platform::SettingsHome(QDir::currentPath().toStdString(), {"logi"}).string());
    recorder_ = new datalog::ui::DatalogRecorder(*session_, this, menu, toolBar, logs);
    replay_ = new datalog::ui::ReplayController(
        *session_, this, menu, toolBar, traces_, [this] { ShowLiveData(); }, logs);
    recorder_->MarkReplay = [this](const QString &note) { return replay_->AddMarker(note); };
    analysis::ui::AnalysisWindow::AddTo(menu, *session_, this);
    for (const char *name : {"Port1", "Komenda1", "Dodatki1"})
        replay_->LinkControls.emplace_back(Menu(name));
    replay_->LinkControls.emplace_back(MenuItem("OdczytajParametryCTRLO1"));
    replay_->LinkControls.emplace_back(Menu("Edycja1"));
    for (QWidget *button : panel_->FuelButtons())
        replay_->LinkControls.emplace_back(button);
    for (const locale::PageRow &row : locale::kPageRows)
        if (row.disabledDuringReplay)
            replay_->LinkControls.emplace_back(pages_->page(row.id));
    // While a file is shown the session rests the live tick and the search step.
    connect(replay_, &datalog::ui::ReplayController::started, this, [this] {
        session_->BeginReplay();
        recorder_->SetBlocked(true);
        applyLambdaRanges();
    });
    connect(replay_, &datalog::ui::ReplayController::finished, this, [this] {
        session_->EndReplay();
        recorder_->SetBlocked(false);
        applyLambdaRanges();
    });
}

} // namespace orventa::shell::ui
