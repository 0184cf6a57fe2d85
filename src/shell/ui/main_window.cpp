#include "shell/ui/main_window.h"

#include "adapt/ui/adaptation_page.h"
#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "link/ui/connect_window.h"
#include "live/fuel_mode.h"
#include "live/ui/oscilloscope_page.h"
#include "live/ui/readings_page.h"
#include "live/ui/readout_tips.h"
#include "live/ui/status_panel.h"
#include "locale/ui/language_switcher.h"
#include "maps/ui/band_chart_page.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "params/parameter_display.h"
#include "params/ui/factory_page.h"
#include "params/ui/parameter_display_adapter.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "platform/device_watcher.h"
#include "platform/port_map.h"
#include "report/ui/report_page.h"
#include "report/ui/report_source_collector.h"
#include "service/error_report.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/injector_diagnostics_page.h"
#include "session/ui/page.h"
#include "session/ui/session_notifier.h"
#include "shell/ui/edit_history.h"
#include "shell/ui/help_file.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu_mnemonics.h"
#include "shell/ui/menu_shortcut_filter.h"
#include "shell/ui/message_box.h"
#include "text/product_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <array>
#include <cstdio>

namespace orventa::shell::ui {

using locale::PageId;
using text::MessageKey;

namespace {

QString msg(MessageKey key) {
    return QString::fromStdString(text::ProgramMessages().MessageText(key));
}

QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// A message box wide enough for its whole title: the window manager cuts a title that is longer
// than the box ("St... s:").
int runMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                  QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    MakeRoomForTitle(box);
    return box.exec();
}

} // namespace

MainWindow::MainWindow(platform::SerialPort &port, platform::Sleeper &sleeper, platform::PortMap *portMap,
                       QWidget *parent)
    : QMainWindow(parent),
      workshop_(
          {{}, 3000, [](const std::string &text) { std::fprintf(stderr, "orventa: %s\n", text.c_str()); }}),
      session_(std::make_unique<session::ControllerSession>(port, sleeper)), portMap_(portMap) {
    session_->SetDisplay(this);
    session_->SetRecorder(&workshop_);
    setObjectName(QStringLiteral("TForm1"));
    AskYesNo = [this](const QString &text, const QString &title) {
        putConnectWindowAway();
        return runMessageBox(this, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowInformation = [this](const QString &text, const QString &title) {
        putConnectWindowAway();
        runMessageBox(this, QMessageBox::Information, title, text, QMessageBox::Ok);
    };
    AskFactoryReset = [this](const QString &text, const QString &title) {
        std::unique_ptr<QMessageBox> box(FactoryResetQuestionBox(this, text, title));
        box->exec();
        const QAbstractButton *clicked = box->clickedButton();
        if (clicked == box->button(QMessageBox::Yes))
            return ResetAnswer::Yes;
        if (clicked && clicked->objectName() == QLatin1String("SaveFirstButton"))
            return ResetAnswer::SaveFirst;
        return ResetAnswer::No;
    };
    session_->SetLinkMessageHandler(
        [this](const std::string &text) { ShowInformation(QString::fromStdString(text), QString()); });
    buildWindow();
}

// The body runs first, then the members go (the session among them), and only then does the
// QWidget base delete the child widgets. The detaching therefore has to be done here, while both
// sides still exist.
MainWindow::~MainWindow() {
    // The pages outlive the session while the window's children are destroyed: stop their setters.
    if (parameterPages_)
        parameterPages_->Detach();
}

// Searches the whole child tree and returns null when no action has the name. Several callers use
// the result without a test, so the names written in this code must match those in the menu table,
// and the lookup works only after buildMenu.
QAction *MainWindow::MenuItem(const char *name) const {
    return findChild<QAction *>(QString::fromLatin1(name));
}

// A submenu bears the name of its item, so the type given to findChild decides whether the menu or
// the action is found.
QMenu *MainWindow::Menu(const char *name) const {
    return findChild<QMenu *>(QString::fromLatin1(name));
}

bool MainWindow::ask(MessageKey text, MessageKey title) {
    return askUser(msg(text), msg(title));
}

bool MainWindow::askUser(const QString &text, const QString &title) {
    putConnectWindowAway();
    return AskYesNo && AskYesNo(text, title);
}

// The stay-on-top connect window never stands over a question of the main window: a search still
// running is stopped and the window closed first.
void MainWindow::putConnectWindowAway() {
    if (connectWindow_ && connectWindow_->isVisible())
        connectWindow_->StopSearchAndClose();
}

void MainWindow::buildWindow() {
    notifier_ = new session::ui::SessionNotifier(this);
    notifier_->setObjectName(QStringLiteral("SessionNotifier"));
    buildPages();
    history_ = new EditHistory(*session_, this);
    buildMenu();
    buildEditHistory();
    new MenuShortcutFilter(this);
    buildConnectWindow();
    buildDatalog();
    buildSharing();
    buildLocale();
    buildRememberedSettings();
    AssignMnemonics(*menuBar());

    // Fuel buttons and their commands.
    connect(panel_, &live::ui::StatusPanel::petrolClicked, this,
            [this] { SwitchFuel(live::FuelMode::Petrol, live::FuelTrigger::Button); });
    connect(panel_, &live::ui::StatusPanel::automaticClicked, this,
            [this] { SwitchFuel(live::FuelMode::Automatic, live::FuelTrigger::Button); });
    connect(panel_, &live::ui::StatusPanel::gasClicked, this,
            [this] { SwitchFuel(live::FuelMode::Gas, live::FuelTrigger::Button); });
    connect(panel_, &live::ui::StatusPanel::errorLedClicked, this, &MainWindow::ShowErrorReport);
    panel_->showFuelFaces({});
    oscilloscope_->attach(traces_);
    applyLambdaRanges();

    showTitle(msg(MessageKey::MsgProgramTitle));

    // The live poll runs from start-up; autodetection waits to be asked for.
    TimerVizualizacja.setObjectName(QStringLiteral("TimerVizualizacja"));
    TimerVizualizacja.setInterval(kLivePollIntervalMs);
    TimerVizualizacja.setTimerType(Qt::PreciseTimer);
    connect(&TimerVizualizacja, &QTimer::timeout, this, &MainWindow::LivePollTick);
    TimerVizualizacja.start();
    TimerAutoconnect.setObjectName(QStringLiteral("TimerAutoconnect"));
    TimerAutoconnect.setInterval(link::kAutoconnectIntervalMs);
    connect(&TimerAutoconnect, &QTimer::timeout, this, &MainWindow::TimerAutoconnectTimer);
    buildPortWatch();
}

void MainWindow::buildPages() {
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    mainPage_ = new QTabWidget(central);
    mainPage_->setObjectName(QStringLiteral("MainPage"));
    mainPage_->setDocumentMode(false);

    pages_ = std::make_unique<PageRegistry>(*mainPage_);
    readings_ = new live::ui::ReadingsPage;
    oscilloscope_ = new live::ui::OscilloscopePage;
    diagnostics_ = new service::ui::InjectorDiagnosticsPage(
        [this](int injector) { return session_->ToggleInjector(injector); });
    buildParameterPages();
    // Tab order; the map pages appear with their map kind, the factory page never.
    adaptation_ = new adapt::ui::AdaptationPage(*session_);
    buildMapScreens();
    auto *report = new report::ui::ReportPage;
    // The car data dialog's lines and the menu caption; the parameter pages fill the parameter lines
    // from their bound fields and the factory page's identity.
    report->CollectSource = [this] {
        report::TReportSource source = report::ui::CollectReportSource(
            carDataDialog_, WithoutMnemonic(MenuItem("ParametryF41")->text()), text::ProgramMessages(),
            text::ProgramDecimalSeparators().UiDecimalSeparator);
        parameterPages_->FillReport(source);
        return source;
    };
    // Each page says which row of the page table it is; tab order is the table's.
    const auto entry = [](auto *page) { return std::pair<QWidget *, session::ui::Page *>(page, page); };
    const std::pair<QWidget *, session::ui::Page *> built[] = {
        entry(readings_),
        entry(oscilloscope_),
        entry(parameterPages_->Basic),
        entry(parameterPages_->Advanced),
        entry(adaptation_),
        entry(mapScreens_->Grid),
        entry(mapScreens_->Chart),
        entry(parameterPages_->Factory),
        entry(diagnostics_),
        entry(report),
    };
    for (const locale::PageRow &row : locale::kPageRows)
        for (const auto &[widget, page] : built)
            if (page->pageId() == row.id) {
                pages_->add(widget, row.id);
                pageViews_.push_back(page);
            }
    report->ReportMade = [this](const std::string &stamp, const std::string &text) {
        session_->RecordEvent(library::EventKind::Report, "configuration report " + stamp, text);
    };
    connect(mainPage_, &QTabWidget::currentChanged, this, &MainWindow::MainPageChanged);
    diagnostics_->AskYesNo = [this](const QString &text) { return askUser(text, QString()); };
    connect(diagnostics_, &service::ui::InjectorDiagnosticsPage::leavePage, this, [this] {
        pages_->setPageVisible(PageId::RpmLoadMap, false);
        leaveConfirmed_ = true; // the page has asked already
        pages_->show(PageId::AdvancedParameters);
        leaveConfirmed_ = false;
    });
    connect(diagnostics_, &service::ui::InjectorDiagnosticsPage::injectorsChanged, this,
            &MainWindow::showInjectorsOff);

    panel_ = new live::ui::StatusPanel(central);
    transferPump_ = new TransferPump(this);
    connectAdaptationPage();

    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(4);
    column->addWidget(mainPage_, 1);
    column->addWidget(panel_);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
    injectorsOffLabel_ = new QLabel(statusBar());
    injectorsOffLabel_->setObjectName(QStringLiteral("LabelWtryskiwaczeWylaczone"));
    injectorsOffLabel_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #b00000; padding: 0 6px; "
                       "font-weight: bold; }"));
    injectorsOffLabel_->hide();
    statusBar()->addPermanentWidget(injectorsOffLabel_);
    connectionLamp_ = new QLabel(statusBar());
    connectionLamp_->setObjectName(QStringLiteral("LampaPolaczenia"));
    connectionLamp_->setFixedSize(14, 14);
    statusBar()->addPermanentWidget(connectionLamp_);
    connectionLabel_ = new QLabel(statusBar());
    connectionLabel_->setObjectName(QStringLiteral("LabelPolaczenie"));
    connectionLabel_->setToolTip(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionTip)));
    statusBar()->addPermanentWidget(connectionLabel_);
    watchWorkshopLibrary();
}

void MainWindow::buildMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    BuildMainMenu(*bar, *this, MainMenuTable(*this, portMap_, PrimaryScreenWidth()));
    // Index 0 gives the name COM1CTRL11 and index 7 gives COM8CTRL81. The Latin-1 buffer is a
    // temporary that lives until the end of the statement, long enough for the lookup. A name that
    // is not found leaves a null entry.
    for (int i = 0; i < 8; ++i)
        portItems_[i] =
            MenuItem(QStringLiteral("COM%1CTRL%2").arg(i + 1).arg((i + 1) * 10 + 1).toLatin1().constData());
}

void MainWindow::buildEditHistory() {
    history_->ShowWarning = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    history_->ShowStatusMessage = [this](const QString &text) { statusBar()->showMessage(text, 10000); };
    history_->ShowCarRecord = [this](const service::TCarData &record) {
        carDataDialog_->ShowCarData(record);
    };
    carDataDialog_->Saved = [this](const service::TCarData &before, const service::TCarData &after,
                                   bool texts) { history_->PushCarRecordSave(before, after, texts); };
    editMenu_ = Menu("Edycja1");
    QUndoStack &stack = history_->Stack();
    QAction *undo = MenuItem("Cofnij1");
    QAction *redo = MenuItem("Ponow1");
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::undoTextChanged, this, &MainWindow::showEditCaptions);
    connect(&stack, &QUndoStack::redoTextChanged, this, &MainWindow::showEditCaptions);
    showEditCaptions();
}

void MainWindow::showEditCaptions() {
    const QUndoStack &stack = history_->Stack();
    const auto caption = [](locale::ProductMessage message, const QString &change) {
        const QString text = QString::fromStdString(locale::ProductMessageText(message));
        return change.isEmpty() ? text : QStringLiteral("%1: %2").arg(text, change);
    };
    MenuItem("Cofnij1")->setText(caption(locale::ProductMessage::Undo, stack.undoText()));
    MenuItem("Ponow1")->setText(caption(locale::ProductMessage::Redo, stack.redoText()));
    if (editMenu_)
        AssignMnemonics(*editMenu_);
}

// Whatever way the fitter leaves a page (tab, F-key, menu), a page that asks first is put back in
// view before anything is drawn, so the question stands over the page it is about; only Yes goes on.
void MainWindow::MainPageChanged(int index) {
    if (revertingPage_)
        return;
    const int left = lastPage_;
    if (left != index && !leaveConfirmed_ && leaveNeedsQuestion(pages_->idAt(left))) {
        revertingPage_ = true;
        mainPage_->setCurrentIndex(left);
        revertingPage_ = false;
        if (!confirmLeave(pages_->idAt(left)))
            return;
        revertingPage_ = true;
        mainPage_->setCurrentIndex(index);
        revertingPage_ = false;
    } else if (left != index && pages_->idAt(left) == PageId::Adaptation) {
        handBackFromAdaptation();
    }
    lastPage_ = mainPage_->currentIndex();
    showDashboard();
}

bool MainWindow::leaveNeedsQuestion(std::optional<PageId> page) const {
    if (page == PageId::Adaptation)
        return true; // asked on every attempt, also when nothing runs
    return page == PageId::InjectorDiagnostics && diagnostics_->LeaveWarning().has_value();
}

bool MainWindow::confirmLeave(std::optional<PageId> page) {
    if (page == PageId::Adaptation) {
        if (!askUser(msg(MessageKey::MsgLeaveAdaptQuestion), QString()))
            return false;
        handBackFromAdaptation();
        return true;
    }
    if (page == PageId::InjectorDiagnostics) {
        const std::optional<QString> warning = diagnostics_->LeaveWarning();
        return !warning || askUser(*warning, QString());
    }
    return true;
}

// Leaving the adaptation page hands the link back to the live poll.
void MainWindow::handBackFromAdaptation() {
    // Leaving the page ends a run; the session then hands the link back to the live poll.
    adaptation_->LeavePage();
}

// An injector switched off stays in view on every page until it is switched on again.
void MainWindow::showInjectorsOff() {
    const QString off = diagnostics_->OffInjectors();
    if (off.isEmpty()) {
        injectorsOffLabel_->hide();
        return;
    }
    injectorsOffLabel_->setText(
        QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::InjectorsOffStatus))
            .arg(off));
    injectorsOffLabel_->show();
}

// windowAway_ is cleared before showLatestFrame, which would otherwise return without drawing. The
// zero timer postpones FormActivate until control is back in the event loop, so its modal question
// does not open inside the show event. Activation can queue it a second time; firstActivationDone_
// lets only the first call through.
void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (windowAway_) {
        windowAway_ = false;
        showLatestFrame();
    }
    if (!firstActivationDone_)
        QTimer::singleShot(0, this, &MainWindow::FormActivate);
}

void MainWindow::hideEvent(QHideEvent *event) {
    QMainWindow::hideEvent(event);
    windowAway_ = true;
}

bool MainWindow::event(QEvent *event) {
    const bool handled = QMainWindow::event(event);
    // The window's children (the datalog recorder and replay among them) take a new language after
    // the window itself; every menu item gets its mnemonic once all of them have their new texts.
    if (event->type() == QEvent::LanguageChange && history_)
        AssignMnemonics(*menuBar());
    return handled;
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && connectionLabel_ && history_ && MenuItem("Cofnij1")) {
        connectionLabel_->setToolTip(
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionTip)));
        showConnectionState();
        showInjectorsOff();
        showEditCaptions();
        live::ui::ApplyReadoutTips(*panel_);
        for (session::ui::Page *page : pageViews_)
            page->retranslate();
        RetranslateMenuTips(*this, portMap_);
        if (QAction *help = MenuItem("Pomoc2"))
            help->setText(
                QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::HelpMenuItem)));
        if (helpWindow_ && helpWindow_->isVisible())
            helpWindow_->ShowHelp(languages_->Current());
    }
    if (event->type() == QEvent::WindowStateChange) {
        // Minimised, the window paints nothing (status texts and the connection field included);
        // back, it paints once, with the latest frame.
        const bool wasMinimized =
            static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !wasMinimized) {
            setUpdatesEnabled(false);
        } else if (!isMinimized() && wasMinimized) {
            setUpdatesEnabled(true);
            showLatestFrame();
        }
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !firstActivationDone_)
        QTimer::singleShot(0, this, &MainWindow::FormActivate);
}

void MainWindow::FormActivate() {
    if (firstActivationDone_)
        return;
    firstActivationDone_ = true; // set first: the question box activates the window again
    // Comes before the question, whose texts are fetched afterwards, so a language set here
    // already applies to them.
    languages_->StartUpLanguage();
    const bool yes = AutodetectAnswer
                         ? *AutodetectAnswer
                         : ask(MessageKey::MsgAutoconnectQuestion, MessageKey::MsgAutodetectCaption);
    if (yes)
        MenuItem("AutodetekcjaCTRLD1")->trigger();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    putConnectWindowAway();
    // Closing is a way out of the diagnostics too: injectors still off are named first.
    if (const std::optional<QString> warning = diagnostics_->LeaveWarning()) {
        if (!askUser(*warning, QString())) {
            event->ignore();
            return;
        }
    }
    adaptation_->StopAdaptation();
    stopCellTest();
    TimerAutoconnect.stop();
    rememberWindow();
    hide();
    if (ask(MessageKey::MsgSaveParamsQuestion, MessageKey::MsgSaveParamsCaption))
        MenuItem("ZapiszParametryCTRLS1")->trigger();
    session_->ClosePort();
    TimerVizualizacja.stop();
    connectWindow_->hide();
    event->accept();
}

// The program title (with the controller's versions once one answered) and, while a parameter file
// is shown without a controller, that file's name.
void MainWindow::showTitle(const QString &base) {
    titleBase_ = base;
    setWindowTitle(viewedFile_.isEmpty() ? base : QStringLiteral("%1 - %2").arg(base, viewedFile_));
}

void MainWindow::ShowStatus(std::string_view text) {
    panel_->showStatus(std::string(text));
}
void MainWindow::SetProgressMaximum(int maximum) {
    panel_->setProgressMaximum(maximum);
}
void MainWindow::SetProgressPosition(int position) {
    panel_->setProgressPosition(position);
    transferPump_->Pump();
}
void MainWindow::StepProgress() {
    panel_->stepProgress();
    transferPump_->Pump();
}
bool MainWindow::StopRequested() {
    return transferPump_->StopRequested();
}

// The image itself is not used: the ranges are read back from the session's live settings, the
// same source as when the window is built.
void MainWindow::ShowParametersThird(const params::TParameterImage &) {
    applyLambdaRanges();
}

// The lambda bars take their range from the probe types of the image.
void MainWindow::applyLambdaRanges() {
    const live::LiveSettings settings = session_->LiveSettings(); // the image's, or a replayed file's
    const params::TGaugeRange r1 = params::LambdaGaugeRange(settings.Lambda1Type);
    const params::TGaugeRange r2 = params::LambdaGaugeRange(settings.Lambda2Type);
    // A probe "Odlaczona" says so in its field ("Brak"); its gauges are hidden by the live frames or
    // by the fitter's choice.
    const QString none = msg(MessageKey::MsgNone);
    if (settings.Lambda1Type == 0)
        readings_->showProbeType(1, 0, false, none);
    if (settings.Lambda2Type == 0)
        readings_->showProbeType(2, 0, false, none);
    if (r1.Max > r1.Min) {
        readings_->setLambdaRange(1, r1.Min, r1.Max);
        panel_->setLambdaRange(1, r1.Min, r1.Max);
    }
    if (r2.Max > r2.Min) {
        readings_->setLambdaRange(2, r2.Min, r2.Max);
        panel_->setLambdaRange(2, r2.Min, r2.Max);
    }
}

// ---- Live data ----

void MainWindow::LivePollTick() {
    // No transfer runs between two ticks: an Escape of the last one is spent.
    transferPump_->Reset();
    if (!session_->LiveTickDue()) {
        feedCellTest(false); // no frame: a cell test that keeps missing them goes back to gas
        return;              // the link belongs to the calibration, a transfer or a replay
    }
    const live::LiveTickResult result = session_->LiveTick();
    recorder_->Record(result);
    feedCellTest(result.Accepted());
    if (result.Accepted())
        ++liveCounts_.Accepted;
    else if (result.Outcome == live::LiveTickOutcome::ChecksumFailure)
        ++liveCounts_.ChecksumFailures;
    else if (result.Outcome == live::LiveTickOutcome::Rejected)
        ++liveCounts_.Rejected;
    else
        ++liveCounts_.NotPolled;
    if (result.StatusText)
        panel_->showStatus(*result.StatusText);
    if (result.Accepted())
        ShowLiveData();
    if (result.Accepted() != lastFrameAccepted_ || connectionLabel_->text().isEmpty()) {
        lastFrameAccepted_ = result.Accepted();
        showConnectionState();
    }
}

// The last frame's view model to what is in view: the panel always, the current page where its
// row says it shows the live frames; a page brought into view gets it then.
void MainWindow::showDashboard() {
    // Until the first accepted frame dashboard_ holds only its initial values, so nothing is
    // shown. Callers can therefore call this at any time without testing first.
    if (!dashboardBuilt_ || !liveInView())
        return;
    panel_->show(dashboard_);
    for (session::ui::Page *page : pageViews_)
        if (locale::Page(page->pageId()).showsLiveFrames && pages_->isCurrent(page->pageId()))
            page->showLiveFrame(dashboard_);
}

// One accepted frame: the view model is built once and routed to the pages in view.
void MainWindow::ShowLiveData() {
    oscilloscope_->measureAreas();
    // dashboard_ is a member filled in place, so the same frame can be shown again later, when the
    // page changes or the window returns, without another exchange.
    live::BuildDashboard(session_->Live(), session_->LiveSettings(), session_->Messages(),
                         session_->Separators().UiDecimalSeparator, dashboard_);
    dashboardBuilt_ = true;
    showDashboard();
    // The traces keep their history whether or not the oscilloscope page is in view.
    const auto changed = traces_.FeedTraces(session_->Live(), session_->LiveSettings(),
                                            session_->Separators().UiDecimalSeparator);
    // While the window is away, the set of changed traces is dropped and only the fact that some
    // were missed is kept; showLatestFrame then redraws them all.
    if (liveInView())
        oscilloscope_->showTraces(changed);
    else
        tracesBehind_ = true;
    // Called for every accepted frame, in view or not, so that a move of the map point is passed
    // on; the second argument is true only when the chart can be seen.
    mapScreens_->ShowLiveData(session_->MapPointMoved(),
                              liveInView() && pages_->isCurrent(mapScreens_->Chart));
}

// The window is back from being minimised or hidden: the latest frame, once.
void MainWindow::showLatestFrame() {
    // The window can be both hidden and minimised. The first of the two to end stops here, and the
    // event that ends the other does the drawing.
    if (!liveInView())
        return;
    showDashboard();
    if (tracesBehind_) {
        tracesBehind_ = false;
        // Which traces changed while the window was away was not recorded, so all are marked as
        // changed.
        std::array<bool, live::kTraceCount> all{};
        all.fill(true);
        oscilloscope_->showTraces(all);
    }
    // No move of the point is reported, since ShowLiveData passed those on as the frames came;
    // only the chart has to catch up.
    if (dashboardBuilt_ && pages_->isCurrent(mapScreens_->Chart))
        mapScreens_->ShowLiveData(false, true);
}

// ---- Fuel mode ----

void MainWindow::SwitchFuel(live::FuelMode mode, live::FuelTrigger trigger) {
    // An empty result leaves the buttons' faces as they are, so they change only when the session
    // returns new ones.
    if (const auto faces = session_->SetFuelMode(mode, trigger))
        panel_->showFuelFaces(*faces);
}

// ---- Errors ----

void MainWindow::ShowErrorReport() {
    const std::string report = service::ErrorReportText(
        session_->Live().CurrentErrors(), session_->Live().StoredErrors(), session_->Messages());
    ShowInformation(qs(report), msg(MessageKey::MsgErrorReportHeading));
}

void MainWindow::ClearErrorCodes() {
    // The session's call returns no result that is used here; whether the codes were cleared is
    // read from ControllerAnswered, which must therefore be tested after the call. The message
    // stays for 10000 ms, ten seconds.
    session_->ClearErrorCodes();
    statusBar()->showMessage(
        session_->Connection().ControllerAnswered
            ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ErrorCodesCleared))
            : QString::fromStdString(
                  locale::ProductMessageText(locale::ProductMessage::ErrorCodesNotCleared)),
        10000);
}

// ---- Help ----

void MainWindow::OpenHelp() {
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(this);
    helpWindow_->ShowHelp(languages_->Current());
}

} // namespace orventa::shell::ui
