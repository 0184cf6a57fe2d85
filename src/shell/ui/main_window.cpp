#include "shell/ui/main_window.h"
#include "shell/ui/menu_shortcut_filter.h"

#include "adapt/ui/adaptation_page.h"
#include "datalog/ui/datalog_recorder.h"
#include "datalog/ui/replay_controller.h"
#include "link/ui/connect_window.h"
#include "live/frame_display.h"
#include "live/fuel_mode.h"
#include "live/ui/bar_gauge.h"
#include "live/ui/colour_button.h"
#include "live/ui/dial_gauge.h"
#include "live/ui/led_indicator.h"
#include "live/ui/oscilloscope_page.h"
#include "live/ui/readings_page.h"
#include "live/ui/status_panel.h"
#include "live/ui/thermometer_gauge.h"
#include "live/ui/trace_painter.h"
#include "live/ui/trace_view.h"
#include "locale/ui/language_switcher.h"
#include "locale/ui/window_layouts.h"
#include "params/parameter_display.h"
#include "params/ui/factory_page.h"
#include "params/ui/parameter_display_adapter.h"
#include "params/ui/parameter_file_commands.h"
#include "params/ui/parameter_page_advanced.h"
#include "params/ui/parameter_page_basic.h"
#include "params/ui/parameter_pages.h"
#include "maps/ui/band_chart_page.h"
#include "maps/ui/map_grid_page.h"
#include "maps/ui/map_screens.h"
#include "platform/data_paths.h"
#include "platform/port_map.h"
#include "report/ui/report_page.h"
#include "service/error_report.h"
#include "service/ui/car_data_dialog.h"
#include "service/ui/injector_diagnostics_page.h"
#include "service/ui/working_time_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace orventa::shell::ui {

using text::MessageKey;

namespace {

QString msg(MessageKey key) {
    return QString::fromStdString(text::ProgramMessages().MessageText(key));
}

// The colour of menus, the resting face of the fuel buttons.
QColor menuColour() {
    return QApplication::palette().color(QPalette::Button);
}

QColor faceColour(live::FaceColour face) {
    switch (face) {
    case live::FaceColour::Red:
        return {255, 0, 0};
    case live::FaceColour::Green:
        return {0, 128, 0};
    case live::FaceColour::Orange:
        return {255, 128, 0};
    case live::FaceColour::Menu:
        break;
    }
    return menuColour();
}

QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// Sets a field's text only when it differs, so an unchanged reading costs no repaint.
void setText(QLineEdit *field, const std::string &text) {
    const QString t = qs(text);
    if (field->text() != t)
        field->setText(t);
}

void showIf(QWidget *widget, bool visible) {
    if (widget->isVisibleTo(widget->parentWidget()) != visible)
        widget->setVisible(visible);
}

} // namespace

MainWindow::MainWindow(platform::SerialPort &port, platform::Sleeper &sleeper, const platform::PortMap *portMap,
               QWidget *parent)
    : QMainWindow(parent), session_(std::make_unique<session::ControllerSession>(port, sleeper)),
      portMap_(portMap) {
    session_->SetDisplay(this);
    setObjectName(QStringLiteral("TForm1"));
    AskYesNo = [this](const QString &text, const QString &title) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ShowInformation = [this](const QString &text, const QString &title) {
        QMessageBox::information(this, title, text, QMessageBox::Ok);
    };
    OpenHelpFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    session_->Link.ShowMessage = [this](const std::string &text) {
        ShowInformation(QString::fromStdString(text), QString());
    };
    FormCreate();
}

MainWindow::~MainWindow() {
    // The pages outlive the session while the window's children are destroyed: stop their setters.
    if (parameterPages_)
        parameterPages_->Detach();
}

link::TSerialLink &MainWindow::Link() {
    return session_->Link;
}

QAction *MainWindow::MenuItem(const char *name) const {
    return findChild<QAction *>(QString::fromLatin1(name));
}

bool MainWindow::ask(MessageKey text, MessageKey title) {
    return AskYesNo && AskYesNo(msg(text), msg(title));
}

void MainWindow::FormCreate() {
    buildPages();
    buildMenu();
    new MenuShortcutFilter(this);
    buildConnectWindow();
    connectParameterCommands();
    buildDatalog();
    buildLocale();

    // Fuel buttons and their commands.
    connect(panel_->ButtonBenzyna, &QPushButton::clicked, this, &MainWindow::ButtonBenzynaClick);
    connect(panel_->ButtonAutomat, &QPushButton::clicked, this, &MainWindow::ButtonAutomatClick);
    connect(panel_->ButtonLPG, &QPushButton::clicked, this, &MainWindow::ButtonLPGClick);
    connect(panel_->AbLEDError, &QAbstractButton::clicked, this, &MainWindow::AbLEDErrorClick);
    setFuelFaces({});

    // Oscilloscope channel lists.
    const struct {
        QComboBox *combo;
        live::TraceKind kind;
    } lists[] = {{oscilloscope_->ComboBoxOscyloskopWtryskBenzynowy, live::TraceKind::Petrol},
                 {oscilloscope_->ComboBoxOscyloskopWtryskGazowy, live::TraceKind::Gas},
                 {oscilloscope_->ComboBoxOscyloskopParametry, live::TraceKind::Other}};
    for (const auto &l : lists) {
        const live::TraceKind kind = l.kind;
        connect(l.combo, &QComboBox::currentIndexChanged, this,
                [this, kind](int item) { chooseTraceChannel(kind, item); });
    }
    applyLambdaRanges();

    setWindowTitle(msg(MessageKey::MsgProgramTitle));

    // The live poll runs from start-up; autodetection waits to be asked for.
    TimerVizualizacja.setObjectName(QStringLiteral("TimerVizualizacja"));
    TimerVizualizacja.setInterval(kLivePollIntervalMs);
    TimerVizualizacja.setTimerType(Qt::PreciseTimer);
    connect(&TimerVizualizacja, &QTimer::timeout, this, &MainWindow::LivePollTick);
    TimerVizualizacja.start();
    TimerAutoconnect.setObjectName(QStringLiteral("TimerAutoconnect"));
    TimerAutoconnect.setInterval(link::kAutoconnectIntervalMs);
    connect(&TimerAutoconnect, &QTimer::timeout, this, &MainWindow::TimerAutoconnectTimer);
}

void MainWindow::buildPages() {
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralArea"));
    mainPage_ = new QTabWidget(central);
    mainPage_->setObjectName(QStringLiteral("MainPage"));
    mainPage_->setDocumentMode(false);

    readings_ = new live::ui::ReadingsPage;
    readings_->setObjectName(QStringLiteral("TabSheet1"));
    oscilloscope_ = new live::ui::OscilloscopePage;
    oscilloscope_->setObjectName(QStringLiteral("TabSheet2"));
    diagnostics_ = new service::ui::InjectorDiagnosticsPage(session_->Link,
                                                            session_->Live.Words[live::kWordInjectorMask]);
    diagnostics_->setObjectName(QStringLiteral("TabSheet10"));
    mainPage_->addTab(readings_, QStringLiteral("Odczyty[F2]"));
    mainPage_->addTab(oscilloscope_, QStringLiteral("Oscyloskopy[F3]"));
    buildParameterPages();
    mainPage_->addTab(parameterPages_->Basic, QStringLiteral("Parametry [F4]"));
    mainPage_->addTab(parameterPages_->Advanced, QStringLiteral("Zaawansowane[F5]"));
    adaptation_ = new adapt::ui::AdaptationPage(*session_);
    mainPage_->addTab(adaptation_, QStringLiteral("Adaptacja[F6]"));
    buildMapScreens();
    mainPage_->addTab(mapScreens_->Grid, QStringLiteral("Map1 [F7]"));
    mainPage_->addTab(mapScreens_->Chart, QStringLiteral("Mapa Inj [F8]"));
    mainPage_->addTab(parameterPages_->Factory, QStringLiteral("Fabr.[F12]"));
    mainPage_->addTab(diagnostics_, QStringLiteral("Diagnostyka wtryskiwaczy (F9)"));
    mainPage_->addTab(new report::ui::ReportPage, QStringLiteral("Odczyt konfiguracji (F10)"));
    // The map pages appear with their map kind; the service page never.
    mainPage_->setTabVisible(5, false);
    mainPage_->setTabVisible(6, false);
    mainPage_->setTabVisible(7, false);
    connect(mainPage_, &QTabWidget::currentChanged, this, &MainWindow::MainPageChanged);
    connect(diagnostics_, &service::ui::InjectorDiagnosticsPage::leavePage, this, [this] {
        mainPage_->setTabVisible(
            mainPage_->indexOf(mainPage_->findChild<QWidget *>(QStringLiteral("TabSheet6"))), false);
        showPage("TabSheet4");
    });

    panel_ = new live::ui::StatusPanel(central);
    connectAdaptationPage();

    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 0);
    column->setSpacing(4);
    column->addWidget(mainPage_, 1);
    column->addWidget(panel_);
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
}

QAction *MainWindow::addItem(QMenu *menu, const char *name, const QString &caption,
                         const QKeySequence &shortcut) {
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void MainWindow::buildMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = bar->addMenu(QStringLiteral("Plik"));
    file->setObjectName(QStringLiteral("Plik1"));
    addItem(file, "OdczytajParametryCTRLO1", QStringLiteral("Odczytaj Parametry"),
            QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(file, "Odczytajparametrybezwlstero1", QStringLiteral("Odczytaj parametry bez sterownika"));
    addItem(file, "ZapiszParametryCTRLS1", QStringLiteral("Zapisz Parametry"),
            QKeySequence(Qt::CTRL | Qt::Key_S));

    QMenu *port = bar->addMenu(QStringLiteral("Port"));
    port->setObjectName(QStringLiteral("Port1"));
    port->setToolTipsVisible(true);
    QAction *autodetect = addItem(port, "AutodetekcjaCTRLD1", QStringLiteral("Autodetekcja"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(autodetect, &QAction::triggered, this, &MainWindow::AutodetekcjaCTRLD1Click);
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = QStringLiteral("COM%1CTRL%2").arg(i + 1).arg((i + 1) * 10 + 1).toLatin1();
        QAction *item = addItem(port, name.constData(), QStringLiteral("COM%1").arg(i + 1),
                                QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_F1 + i)));
        item->setCheckable(true);
        const QString device = portMap_ ? QString::fromStdString(portMap_->path(i)) : QString();
        const QString tip = device.isEmpty() ? QStringLiteral("COM%1: brak urządzenia").arg(i + 1)
                                             : QStringLiteral("COM%1: %2").arg(i + 1).arg(device);
        item->setStatusTip(tip);
        item->setToolTip(tip);
        connect(item, &QAction::triggered, this, [this, i] { PortItemClick(i); });
        portItems_[i] = item;
    }

    QMenu *options = bar->addMenu(QStringLiteral("Opcje"));
    options->setObjectName(QStringLiteral("Opcje1"));
    const struct {
        const char *name;
        const char *caption;
        Qt::Key key;
        const char *page;
    } pages[] = {
        {"OdczytyF21", "Odczyty", Qt::Key_F2, "TabSheet1"},
        {"OscyloskopyF31", "Oscyloskopy", Qt::Key_F3, "TabSheet2"},
        {"ParametryF41", "Parametry", Qt::Key_F4, "TabSheet3"},
        {"ZaawansowaneF51", "Zaawansowane", Qt::Key_F5, "TabSheet4"},
        {"AutoadaptacjaF61", "Autoadaptacja", Qt::Key_F6, "TabSheet5"},
        {"Mapa1", "Mapa1", Qt::Key_F7, nullptr},
        {"MapaInj1", "Mapa Inj", Qt::Key_F8, nullptr},
        {"Fabr1", "Fabr", Qt::Key_unknown, nullptr},
        {"DiagnosytkaWtryskiwaczy1", "Diagnosytka Wtryskiwaczy", Qt::Key_F9, "TabSheet10"},
        {"Odczytkonfiguracji1", "Odczyt konfiguracji", Qt::Key_F10, "TabSheet9"},
    };
    for (const auto &p : pages) {
        QAction *item = addItem(options, p.name, QString::fromUtf8(p.caption),
                                p.key == Qt::Key_unknown ? QKeySequence() : QKeySequence(p.key));
        if (p.page) {
            const char *target = p.page;
            connect(item, &QAction::triggered, this, [this, target] { showPage(target); });
        }
    }
    MenuItem("Mapa1")->setEnabled(false);
    MenuItem("MapaInj1")->setEnabled(false);
    connect(MenuItem("Mapa1"), &QAction::triggered, this, [this] { mapScreens_->ShowMapOfKind(1); });
    connect(MenuItem("MapaInj1"), &QAction::triggered, this, [this] { mapScreens_->ShowMapOfKind(2); });
    MenuItem("Fabr1")->setVisible(false);

    QMenu *command = bar->addMenu(QStringLiteral("Komenda"));
    command->setObjectName(QStringLiteral("Komenda1"));
    connect(addItem(command, "PrzecznaBenzyn1", QStringLiteral("Przelacz na Benzyne"),
                    QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &MainWindow::PrzecznaBenzyn1Click);
    connect(addItem(command, "PrzecznaAutomat1", QStringLiteral("Przelacz na Automat"),
                    QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &MainWindow::PrzecznaAutomat1Click);
    connect(addItem(command, "PrzecznaLPG1", QStringLiteral("Przelacz na LPG"),
                    QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, &MainWindow::PrzecznaLPG1Click);
    connect(addItem(command, "OdczytajKodyBdw1", QStringLiteral("Odczytaj Kody Bledów"),
                    QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, &MainWindow::AbLEDErrorClick);
    connect(addItem(command, "KasujKodyBdw1", QStringLiteral("Kasuj Kody Bledów"),
                    QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, &MainWindow::KasujKodyBdw1Click);

    QMenu *extras = bar->addMenu(QStringLiteral("Dodatki"));
    extras->setObjectName(QStringLiteral("Dodatki1"));
    addItem(extras, "OdczytajCzasPracy1", QStringLiteral("Odczytaj Czas Pracy Sterownika"),
            QKeySequence(Qt::CTRL | Qt::Key_T));
    addItem(extras, "OdczytajDaneSamochodu1", QStringLiteral("Odczytaj Dane Samochodu Ze Sterownika"));
    addItem(extras, "ZapiszDaneAuta1", QStringLiteral("Zapisz Dane Samochodu do Sterownika"));
    connect(addItem(extras, "ResetSystemu2", QStringLiteral("Przywróc Ustawienia Fabryczne Sterownika")),
            &QAction::triggered, this, &MainWindow::ResetSystemu2Click);

    QMenu *layout = bar->addMenu(QStringLiteral("Rozdzielczosc"));
    layout->setObjectName(QStringLiteral("Rozdzielczo1"));
    addItem(layout, "N800x6001", QStringLiteral("800x600"));
    addItem(layout, "N1024x7681", QStringLiteral("1024x768"));
    addItem(layout, "N1280x10241", QStringLiteral("1280x1024"));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int width = screen->geometry().width();
        MenuItem("N1280x10241")->setEnabled(width >= 1280);
        MenuItem("N1024x7681")->setEnabled(width >= 1024);
    }

    QMenu *language = bar->addMenu(QStringLiteral("Jezyk"));
    language->setObjectName(QStringLiteral("Jzyk1"));
    const struct {
        const char *name;
        const char *caption;
        bool visible;
    } languages[] = {{"Angielski1", "Angielski", true},     {"Niemiecki1", "Niemiecki", false},
                     {"Polski1", "Polski", true},           {"Rosyjski1", "Rosyjski", true},
                     {"Litewski1", "litewski (lt)", false}, {"Wloski1", "wloski", false},
                     {"Serbski1", "serbski", true},         {"Chorwacki1", "chorwacki", true}};
    for (const auto &l : languages) {
        QAction *item = addItem(language, l.name, QString::fromUtf8(l.caption));
        item->setCheckable(true);
        item->setVisible(l.visible);
    }
    MenuItem("Polski1")->setChecked(true);

    QMenu *help = bar->addMenu(QStringLiteral("Pomoc"));
    help->setObjectName(QStringLiteral("Pomoc1"));
    QAction *help1 = addItem(help, "Help1", QStringLiteral("Help"), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(help1, &QAction::triggered, this, &MainWindow::Help1Click);
    help->menuAction()->setVisible(false);
    // The menu is hidden but its shortcut still works.
    addAction(help1);
}

void MainWindow::buildLocale() {
    languages_ = new locale::ui::LanguageSwitcher(this, session_->Messages());
    languages_->ShowInformation = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    languages_->ResetDescriptions = [this](const QString &hint) { parameterPages_->ResetDescriptions(hint); };
    languages_->AdaptationRunning = [this] { return adaptation_ && adaptation_->Machine().Running(); };
    languages_->ConnectMenu();
    layouts_ = new locale::ui::WindowLayouts(this, mainPage_);
    layouts_->StartDirectory = languages_->StartDirectory;
    languages_->RelayoutAdvancedPage = [this] { layouts_->LayOutPages(); };
    layouts_->ConnectMenu();
    resize(1024, 768); // the design size, kept when rozdz.txt names no size
    layouts_->StartUpSize();
}

void MainWindow::buildConnectWindow() {
    connectWindow_ = new link::ui::ConnectWindow([this] { return session_->Link.State.ControllerAnswered; },
                                           [this] {
                                               link::StopAutodetection(session_->Autoconnect);
                                               TimerAutoconnect.stop();
                                           },
                                           this);
}

void MainWindow::showPage(const char *pageName) {
    if (QWidget *w = mainPage_->findChild<QWidget *>(QString::fromLatin1(pageName))) {
        const int index = mainPage_->indexOf(w);
        if (index >= 0 && mainPage_->isTabVisible(index))
            mainPage_->setCurrentIndex(index);
    }
}

void MainWindow::MainPageChanged(int index) {
    if (revertingPage_)
        return;
    const int left = lastPage_;
    lastPage_ = index;
    QWidget *leftPage = mainPage_->widget(left);
    if (!leftPage || leftPage->objectName() != QLatin1String("TabSheet5"))
        return;
    if (!AskYesNo || !AskYesNo(msg(MessageKey::MsgLeaveAdaptQuestion), QString())) {
        revertingPage_ = true;
        mainPage_->setCurrentIndex(left);
        revertingPage_ = false;
        lastPage_ = left;
        return;
    }
    // The adaptation polls on its own timers; leaving it hands the link back to the live poll.
    adaptation_->LeavePage();
    TimerVizualizacja.start();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!firstActivationDone_)
        QTimer::singleShot(0, this, &MainWindow::FormActivate);
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !firstActivationDone_)
        QTimer::singleShot(0, this, &MainWindow::FormActivate);
}

void MainWindow::FormActivate() {
    if (firstActivationDone_)
        return;
    firstActivationDone_ = true; // set first: the question box activates the window again
    languages_->StartUpLanguage();
    const bool yes = AutodetectAnswer
                         ? *AutodetectAnswer
                         : ask(MessageKey::MsgAutoconnectQuestion, MessageKey::MsgAutodetectCaption);
    if (yes)
        MenuItem("AutodetekcjaCTRLD1")->trigger();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    adaptation_->StopAdaptation();
    TimerAutoconnect.stop();
    hide();
    if (ask(MessageKey::MsgSaveParamsQuestion, MessageKey::MsgSaveParamsCaption))
        MenuItem("ZapiszParametryCTRLS1")->trigger();
    if (session_->Link.State.PortOpen)
        session_->Link.ClosePort();
    TimerVizualizacja.stop();
    connectWindow_->hide();
    event->accept();
}

// ---- Connection ----

void MainWindow::AutodetekcjaCTRLD1Click() {
    const bool running = session_->ToggleAutodetection();
    if (running)
        TimerAutoconnect.start();
    else
        TimerAutoconnect.stop();
    connectWindow_->setStatusText(
        qs(link::AutoconnectStatusText(session_->Link.State.PortIndex, session_->Link.State.AutoTries)));
    connectWindow_->showCentredOn(this);
}

// The core asks for the full read from inside the connection step; the window first shows the
// title, the check marks and the closed connect window, then runs the read in the same handler.
void MainWindow::TimerAutoconnectTimer() {
    link::AutoconnectTick(session_->Link, session_->Autoconnect, session_->Messages(),
                          [this] { pendingRead_ = true; });
    showAutoconnectState();
    runPendingRead();
}

void MainWindow::PortItemClick(int index) {
    TimerAutoconnect.stop();
    const link::ConnectResult result = link::ChoosePort(
        session_->Link, session_->Autoconnect, index, session_->Messages(), [this] { pendingRead_ = true; });
    showAutoconnectState();
    if (!result.Connected) {
        showOpenFailure(index);
        ShowInformation(qs(result.StatusText), QString());
    }
    runPendingRead();
}

// The port menu item's status tip and the status bar say why the port did not open.
void MainWindow::showOpenFailure(int index) {
    const platform::SerialPort &port = session_->Link.port();
    if (port.lastOpenFailure() == platform::OpenFailure::None)
        return;
    const QString reason = qs(platform::OpenFailureText(port.lastOpenFailure(), port.lastOpenDevice(), true));
    const QString tip = QStringLiteral("COM%1: %2").arg(index + 1).arg(reason);
    portItems_[index]->setStatusTip(tip);
    portItems_[index]->setToolTip(tip);
    statusBar()->showMessage(tip);
}

void MainWindow::showAutoconnectState() {
    link::TAutoconnect &a = session_->Autoconnect;
    for (int i = 0; i < 8; ++i)
        portItems_[i]->setChecked(a.CheckMarks[i]);
    if (!a.TimerEnabled)
        TimerAutoconnect.stop();
    if (!a.EditStatus2.empty())
        connectWindow_->setStatusText(qs(a.EditStatus2));
    if (!a.Title.empty())
        setWindowTitle(qs(a.Title));
    if (a.CloseConnectWindow) {
        a.CloseConnectWindow = false;
        connectWindow_->close();
    }
}

void MainWindow::runPendingRead() {
    if (!pendingRead_)
        return;
    pendingRead_ = false;
    ButtonOdczytajParamClick();
}

void MainWindow::ButtonOdczytajParamClick() {
    session_->ReadAllParameters();
    applyLambdaRanges();
    showUnansweredItems();
}

// The factory reset: the question, the factory values, word 53, the read back and the refresh.
void MainWindow::ResetSystemu2Click() {
    if (session_->FactoryReset()) {
        applyLambdaRanges();
        showUnansweredItems();
    }
}

// Items of the last full read that did not answer keep their earlier values: the fitter is told.
void MainWindow::showUnansweredItems() {
    const auto &items = session_->UnansweredItems;
    if (items.empty() || !ShowInformation)
        return;
    QStringList names;
    for (std::size_t i = 0; i < items.size() && i < 20; ++i)
        names << qs(items[i]);
    if (items.size() > 20)
        names << QStringLiteral("... (%1 więcej)").arg(items.size() - 20);
    ShowInformation(QStringLiteral("Sterownik nie odpowiedział przy odczycie:\n%1\n\nTe pozycje zachowały "
                                   "poprzednie wartości; odczytaj parametry ponownie.")
                        .arg(names.join(QStringLiteral(", "))),
                    QStringLiteral("Odczyt niepełny"));
}

void MainWindow::ShowStatus(std::string_view text) {
    panel_->EditStatus->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}
void MainWindow::SetProgressMaximum(int maximum) {
    panel_->ProgressBar1->setMaximum(maximum);
}
void MainWindow::SetProgressPosition(int position) {
    panel_->ProgressBar1->setValue(position);
}
void MainWindow::StepProgress() {
    panel_->ProgressBar1->setValue(panel_->ProgressBar1->value() + 1);
}

void MainWindow::ShowParametersThird(const params::TParameterImage &) {
    applyLambdaRanges();
}

// The lambda bars take their range from the probe types of the image.
void MainWindow::applyLambdaRanges() {
    const live::LiveSettings settings = session_->LiveSettings(); // the image's, or a replayed file's
    const params::TGaugeRange r1 = params::LambdaGaugeRange(settings.Lambda1Type);
    const params::TGaugeRange r2 = params::LambdaGaugeRange(settings.Lambda2Type);
    if (r1.Max > r1.Min) {
        readings_->LambdaBar1->setRange(r1.Min, r1.Max);
        panel_->AbVBarPanelSonda1->setRange(r1.Min, r1.Max);
    }
    if (r2.Max > r2.Min) {
        readings_->LambdaBar2->setRange(r2.Min, r2.Max);
        panel_->AbVBarPanelSonda2->setRange(r2.Min, r2.Max);
    }
}

// ---- Live data ----

void MainWindow::LivePollTick() {
    if (replay_->Active())
        return; // a recorded file is shown: the link rests
    const live::LiveTickResult result = session_->LiveTick();
    recorder_->Record(result);
    if (result.Accepted())
        ++liveCounts_.Accepted;
    else if (result.Outcome == live::LiveTickOutcome::ChecksumFailure)
        ++liveCounts_.ChecksumFailures;
    else if (result.Outcome == live::LiveTickOutcome::Rejected)
        ++liveCounts_.Rejected;
    else
        ++liveCounts_.NotPolled;
    if (result.StatusText)
        setText(panel_->EditStatus, *result.StatusText);
    if (result.Accepted())
        ShowLiveData();
}

void MainWindow::ShowLiveData() {
    for (int k = 0; k < live::kTraceCount; ++k) {
        const live::TraceKind kind = static_cast<live::TraceKind>(k);
        const live::ui::TraceView *view = kind == live::TraceKind::Petrol
                                              ? oscilloscope_->PaintBoxOscyloskopInjBenz
                                          : kind == live::TraceKind::Gas ? oscilloscope_->PaintBoxInjLPG
                                                                         : oscilloscope_->PaintBoxOscylKombo;
        traces_.Areas[static_cast<std::size_t>(k)] = {view->width(), view->height()};
    }
    live::BuildDashboard(session_->Live, session_->LiveSettings(), session_->Messages(),
                         session_->Separators().UiDecimalSeparator, dashboard_);
    applyDashboard();
    paintTraces(traces_.FeedTraces(session_->Live, session_->LiveSettings(),
                                   session_->Separators().UiDecimalSeparator));
    mapScreens_->ShowLiveData(session_->MapPointMoved, mainPage_->currentWidget() == mapScreens_->Chart);
}

void MainWindow::applyDashboard() {
    const live::DashboardView &v = dashboard_;
    live::ui::StatusPanel &panel = *panel_;
    live::ui::ReadingsPage &page = *readings_;

    showIf(panel.AbVBarPanelSonda1, v.Lambda1Visible);
    showIf(panel.LabelL1, v.Lambda1Visible);
    showIf(page.GroupLambda1, v.Lambda1Visible);
    showIf(panel.AbVBarPanelSonda2, v.Lambda2Visible);
    showIf(panel.LabelL2, v.Lambda2Visible);
    showIf(page.GroupLambda2, v.Lambda2Visible);

    setText(panel.EditStatus, v.EditStatus);
    setFuelFaces(v.Faces);

    panel.AbLEDError->setStatus(v.ErrorLedOn);
    panel.AbLEDError->setFlashing(v.ErrorLedFlashing);
    if (panel.AbLEDError->text() != qs(v.ErrorLedCaption))
        panel.AbLEDError->setText(qs(v.ErrorLedCaption));

    setText(panel.EditRPM, v.EditRPM);
    page.Ab270MeterRPM->setValue(v.RpmMeterValue);
    setText(page.EditAb270MeterRPM, v.RpmMeterPanel);

    page.ManometrPsys->setValue(v.PressureBar);
    setText(panel.EditCisnienie, v.EditCisnienie);
    setText(page.EditManometrPsys, v.EditManometrPsys);

    setText(panel.EditInjBenz, v.EditInjBenz);
    for (int i = 0; i < live::kCylinderCount; ++i) {
        setText(page.EditB[i], v.EditB[i]);
        setText(diagnostics_->EditB_Diag[i], v.EditB[i]);
        setText(page.EditG[i], v.EditG[i]);
        setText(diagnostics_->EditG_Diag[i], v.EditG[i]);
    }
    setText(panel.EditInjLpg, v.EditInjLpg);
    setText(panel.EditKorekta, v.EditKorekta);

    setText(panel.EditTR, v.EditTR);
    setText(page.EditOdczytyTempR, v.EditTR);
    page.AbThermometerRed->setValue(v.ReducerTempC);
    setText(panel.EditTG, v.EditTG);
    setText(page.EditOdczytyTempLPG, v.EditTG);
    page.AbThermometerLPG->setValue(v.GasTempC);

    if (v.Lambda1Visible) {
        setText(page.EditSonda1, v.EditSonda1);
        page.LambdaBar1->setValue(v.Lambda1Volts);
        panel.AbVBarPanelSonda1->setValue(v.Lambda1Volts);
    }
    if (v.Lambda2Visible) {
        setText(page.EditSonda2, v.EditSonda2);
        page.LambdaBar2->setValue(v.Lambda2Volts);
        panel.AbVBarPanelSonda2->setValue(v.Lambda2Volts);
    }
    setText(page.EditPoziomLPG, v.EditPoziomLPG);
}

void MainWindow::paintTraces(const std::array<bool, live::kTraceCount> &changed) {
    live::ui::TraceView *views[] = {oscilloscope_->PaintBoxOscyloskopInjBenz, oscilloscope_->PaintBoxInjLPG,
                                    oscilloscope_->PaintBoxOscylKombo};
    for (int k = 0; k < live::kTraceCount; ++k) {
        if (!changed[static_cast<std::size_t>(k)])
            continue;
        const live::TracePicture &picture = traces_.Pictures[static_cast<std::size_t>(k)];
        QImage &image = views[k]->BackImage(picture.Width, picture.Height);
        live::ui::PaintTracePicture(picture, image);
        views[k]->ShowBackImage();
    }
}

void MainWindow::chooseTraceChannel(live::TraceKind kind, int item) {
    const std::string_view caption = traces_.Select(kind, item);
    if (caption.empty())
        return;
    QGroupBox *group = kind == live::TraceKind::Petrol ? oscilloscope_->GroupBoxOscyloskopInjBenz
                       : kind == live::TraceKind::Gas  ? oscilloscope_->GroupBoxOscyloskopInjLPG
                                                       : oscilloscope_->GroupBox3;
    group->setTitle(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
}

// ---- Fuel mode ----

void MainWindow::setFuelFaces(const live::FuelButtonFaces &faces) {
    panel_->ButtonBenzyna->setFaceColour(faceColour(faces.Benzyna));
    panel_->ButtonAutomat->setFaceColour(faceColour(faces.Automat));
    panel_->ButtonLPG->setFaceColour(faceColour(faces.Lpg));
}

void MainWindow::sendFuelMode(live::FuelMode mode, live::FuelTrigger trigger) {
    if (const auto faces = live::SendFuelMode(session_->Link, mode, trigger, session_->Live))
        setFuelFaces(*faces);
}

void MainWindow::PrzecznaBenzyn1Click() {
    sendFuelMode(live::FuelMode::Petrol, live::FuelTrigger::Menu);
}
void MainWindow::PrzecznaAutomat1Click() {
    sendFuelMode(live::FuelMode::Automatic, live::FuelTrigger::Menu);
}
void MainWindow::PrzecznaLPG1Click() {
    sendFuelMode(live::FuelMode::Gas, live::FuelTrigger::Menu);
}
void MainWindow::ButtonBenzynaClick() {
    sendFuelMode(live::FuelMode::Petrol, live::FuelTrigger::Button);
}
void MainWindow::ButtonAutomatClick() {
    sendFuelMode(live::FuelMode::Automatic, live::FuelTrigger::Button);
}
void MainWindow::ButtonLPGClick() {
    sendFuelMode(live::FuelMode::Gas, live::FuelTrigger::Button);
}

// ---- Errors ----

void MainWindow::AbLEDErrorClick() {
    const std::string report = service::ErrorReportText(session_->Live.CurrentErrors(),
                                                        session_->Live.StoredErrors(), session_->Messages());
    ShowInformation(qs(report), msg(MessageKey::MsgErrorReportHeading));
}

void MainWindow::KasujKodyBdw1Click() {
    service::ClearErrorCodes(session_->Link);
}

// ---- Help ----

void MainWindow::Help1Click() {
    // help.txt: the user's own copy, else the installed one, else the source tree's (run from the build).
    if (const auto help = platform::FindDataFile("help.txt"); help && OpenHelpFile)
        OpenHelpFile(QString::fromStdString(help->string()));
}

// ---- Parameter pages, parameter files, car data and working time ----

void MainWindow::buildParameterPages() {
    parameterPages_ = new params::ui::ParameterPages(*session_, this);
    params::ui::ParameterPageHooks &hooks = parameterPages_->Hooks;
    hooks.ShowInformation = [this](const QString &text, const QString &title) {
        ShowInformation(text, title);
    };
    hooks.ShowPage = [this](const QString &pageName) { ShowPage(pageName); };
    hooks.MapKindChanged = [this](const params::TMapKindState &state) {
        auto tab = [this](const char *name) {
            return mainPage_->indexOf(mainPage_->findChild<QWidget *>(QString::fromLatin1(name)));
        };
        mainPage_->setTabVisible(tab("TabSheet6"), state.RpmLoadMapTab);
        mainPage_->setTabVisible(tab("TabSheet7"), state.InjectionMapTab);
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

    parameterFiles_ = new params::ui::ParameterFileCommands(
        *session_, this, QString::fromStdString(platform::ParameterHome(QDir::currentPath().toStdString())));
}

void MainWindow::connectParameterCommands() {
    connect(MenuItem("OdczytajParametryCTRLO1"), &QAction::triggered, parameterFiles_,
            &params::ui::ParameterFileCommands::OdczytajParametryCTRLO1Click);
    connect(MenuItem("Odczytajparametrybezwlstero1"), &QAction::triggered, parameterFiles_,
            &params::ui::ParameterFileCommands::Odczytajparametrybezwlstero1Click);
    connect(MenuItem("ZapiszParametryCTRLS1"), &QAction::triggered, parameterFiles_,
            &params::ui::ParameterFileCommands::ZapiszParametryCTRLS1Click);
    connect(MenuItem("OdczytajCzasPracy1"), &QAction::triggered, this, [this] {
        service::ui::OdczytajCzasPracy1Click(
            *session_, this, [this](const QString &text) { ShowInformation(text, QString()); });
    });
    connect(MenuItem("OdczytajDaneSamochodu1"), &QAction::triggered, this,
            [this] { carDataDialog_->OdczytajDaneSamochodu(); });
    connect(MenuItem("ZapiszDaneAuta1"), &QAction::triggered, this,
            [this] { carDataDialog_->ZapiszDaneAuta(); });
}

// ---- Correction maps ----

void MainWindow::buildMapScreens() {
    mapScreens_ = new maps::ui::MapScreens(*session_, this);
    mapScreens_->SetProgress(static_cast<session::SessionDisplay *>(this));
    mapScreens_->ShowError = [this](const QString &text) { ShowInformation(text, QString()); };
    mapScreens_->ShowPage = [this](const QString &pageName) { ShowPage(pageName); };
    mapScreens_->HideTab = [this](QWidget *page) { mainPage_->setTabVisible(mainPage_->indexOf(page), false); };
    mapScreens_->SetMapKind = [this](int kind) { parameterPages_->SetMapKind(kind); };
    parameterPages_->Hooks.ChooseMapKind = [this] { return mapScreens_->ChooseMapKind(); };
}

void MainWindow::MapsChanged() {
    mapScreens_->MapsChanged();
}

void MainWindow::SetInjectionBarScale() {
    mapScreens_->SetInjectionBarScale();
}

// ---- Datalog ----

void MainWindow::buildDatalog() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Datalog"));
    menu->setObjectName(QStringLiteral("Datalog1"));
    QToolBar *toolBar = addToolBar(QStringLiteral("Datalog"));
    toolBar->setObjectName(QStringLiteral("ToolBarDatalog"));
    toolBar->setMovable(false);
    recorder_ = new datalog::ui::DatalogRecorder(*session_, this, menu, toolBar, QDir::currentPath());
    replay_ = new datalog::ui::ReplayController(
        *session_, this, menu, toolBar, traces_, [this] { ShowLiveData(); }, QDir::currentPath());
    connect(replay_, &datalog::ui::ReplayController::started, this, [this] {
        TimerVizualizacja.stop();
        TimerAutoconnect.stop();
        recorder_->SetBlocked(true);
        applyLambdaRanges();
    });
    connect(replay_, &datalog::ui::ReplayController::finished, this, [this] {
        recorder_->SetBlocked(false);
        applyLambdaRanges();
        TimerVizualizacja.start();
        if (session_->Autoconnect.TimerEnabled)
            TimerAutoconnect.start();
    });
}

} // namespace orventa::shell::ui
