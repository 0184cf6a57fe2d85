#pragma once
// The main window (TForm1): the page control MainPage with every page in tab order, the main menu
// with its shortcuts, the status panel, the window's timers, the first-activation question, the
// page-leave question of the adaptation page and the closing steps. It owns the controller state
// for the life of the program and hands every rule to the core: the widgets only read controls,
// call core functions and show the results.

#include "library/workshop_recorder.h"
#include "live/dashboard_model.h"
#include "live/fuel_mode.h"
#include "live/trace_set.h"
#include "session/controller_session.h"
#include "shell/ui/page_registry.h"
#include "shell/ui/transfer_pump.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QTabWidget;

namespace orventa::platform {
class DeviceWatcher;
class PortMap;
class SerialPort;
class Sleeper;
} // namespace orventa::platform

namespace orventa::live::ui {
class ReadingsPage;
class StatusPanel;
class OscilloscopePage;
} // namespace orventa::live::ui
namespace orventa::service::ui {
class InjectorDiagnosticsPage;
class CarDataDialog;
} // namespace orventa::service::ui
namespace orventa::params::ui {
class ParameterPages;
class ParameterDisplayAdapter;
class ParameterFileCommands;
} // namespace orventa::params::ui
namespace orventa::link::ui {
class ConnectWindow;
}
namespace orventa::maps::ui {
class MapScreens;
}
namespace orventa::datalog::ui {
class DatalogRecorder;
class ReplayController;
} // namespace orventa::datalog::ui
namespace orventa::adapt::ui {
class AdaptationPage;
}
namespace orventa::library::ui {
class SharingDriver;
class WorkshopWindow;
} // namespace orventa::library::ui
namespace orventa::analysis::ui {
class MapProposalWindow;
}
namespace orventa::locale::ui {
class LanguageSwitcher;
class WindowLayouts;
} // namespace orventa::locale::ui
namespace orventa::session::ui {
class Page;
class SessionNotifier;
} // namespace orventa::session::ui

namespace orventa::shell::ui {

class EditHistory;
class HelpWindow;

// What a file given by name is, by its name: a parameter file ("*.secp*", the saved ones carry the
// date after the extension) or a datalog ("*.csv").
enum class FileKind { Unknown, ParameterFile, Datalog };
FileKind KindOfFile(const QString &path);
// The About box's text: version, build, licence and the data folders.
QString AboutText();

// The factory reset question's text: the message-table question and what a reset erases.
QString FactoryResetQuestionText(const QString &question);
// The box that asks it: No is the default and the Escape button; a third button saves a parameter
// file first. The caller owns the box.
QMessageBox *FactoryResetQuestionBox(QWidget *parent, const QString &text, const QString &title);

class MainWindow : public QMainWindow, private session::SessionDisplay {
    Q_OBJECT
public:
    // `port` and `sleeper` carry every exchange; `portMap` (may be null) gives the device of each
    // COM name for the port menu, and is listed again when adapters come and go.
    MainWindow(platform::SerialPort &port, platform::Sleeper &sleeper, platform::PortMap *portMap,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    static constexpr int kLivePollIntervalMs = 25;
    static constexpr int kPageWidth = 1009;
    static constexpr int kPageHeight = 587;

    // Questions and messages go through these so that tests can answer them. Defaults: message
    // boxes. AskYesNo returns true for Yes.
    std::function<bool(const QString &text, const QString &title)> AskYesNo;
    std::function<void(const QString &text, const QString &title)> ShowInformation;
    // The factory reset question: No (the default button), Yes, or save a parameter file first and
    // then reset. Defaults to FactoryResetQuestionBox.
    enum class ResetAnswer { No, Yes, SaveFirst };
    std::function<ResetAnswer(const QString &text, const QString &title)> AskFactoryReset;
    // The help window (Dodatki > Pomoc, Ctrl+H); null until it is first opened.
    HelpWindow *Help() const { return helpWindow_; }
    // Set before the first activation to answer the autodetection question without asking.
    std::optional<bool> AutodetectAnswer;

    session::ControllerSession &Session() { return *session_; }
    library::WorkshopRecorder &Workshop() { return workshop_; }
    // The Workshop window (Dodatki > Warsztat), made at its first opening; null until then.
    library::ui::WorkshopWindow *WorkshopWindow() const { return workshopWindow_; }
    void ShowWorkshop();
    // The map proposal window (Dodatki > "Propozycja mapy z jazd..."), made at its first opening.
    analysis::ui::MapProposalWindow *MapProposal() const { return mapProposal_; }
    void ShowMapProposal();
    // The workshop library's trouble, shown in the status bar ("LabelWorkshopStatus"); empty when none.
    QLabel *WorkshopStatusLabel() const { return workshopLabel_; }
    // Tries the events that wait for a locked library again and shows the library's state.
    void CheckWorkshopLibrary();
    QTabWidget *MainPage() const { return mainPage_; }
    QAction *MenuItem(const char *name) const;
    // A menu of the menu bar or a submenu, by its name ("Port1").
    QMenu *Menu(const char *name) const;
    live::ui::ReadingsPage *Readings() const { return readings_; }
    live::ui::StatusPanel *Panel1() const { return panel_; }
    live::ui::OscilloscopePage *Oscilloscope() const { return oscilloscope_; }
    service::ui::InjectorDiagnosticsPage *InjectorDiagnostics() const { return diagnostics_; }
    link::ui::ConnectWindow *ConnectWindow() const { return connectWindow_; }
    // The parameter pages (TabSheet3, TabSheet4, TabSheet8) with their dialogs, the "Plik" menu
    // commands and the car data dialog (TForm5).
    params::ui::ParameterPages *ParameterPagesUi() const { return parameterPages_; }
    params::ui::ParameterFileCommands *ParameterFiles() const { return parameterFiles_; }
    service::ui::CarDataDialog *CarDataDialog() const { return carDataDialog_; }
    // The map pages (TabSheet6, TabSheet7) and their dialogs (TForm7, TForm8, TForm9).
    maps::ui::MapScreens *MapScreensUi() const { return mapScreens_; }
    // The "Datalog" menu: recording the live frames, and replaying a recorded file.
    datalog::ui::DatalogRecorder *Recorder() const { return recorder_; }
    datalog::ui::ReplayController *Replay() const { return replay_; }
    adapt::ui::AdaptationPage *Adaptation() const { return adaptation_; }
    // The Edit menu's history of the changes made to the controller.
    EditHistory *History() const { return history_; }
    // The language files and the window-size layouts.
    locale::ui::LanguageSwitcher *Languages() const { return languages_; }
    locale::ui::WindowLayouts *Layouts() const { return layouts_; }
    // Makes the page current when its tab is shown; by object name as the command line gives it.
    void ShowPage(locale::PageId id) { pages_->show(id); }
    void ShowPage(const QString &pageName) { pages_->show(pageName); }
    const live::DashboardView &Dashboard() const { return dashboard_; }
    const live::TTraceSet &Traces() const { return traces_; }
    // Live ticks by outcome since start (the run statistics read them).
    struct LiveTickCounts {
        long long Accepted = 0;
        long long ChecksumFailures = 0;
        long long Rejected = 0;  // wrong letter, end mark or length, or no reply in time
        long long NotPolled = 0; // port closed or no controller identified: no exchange
    };
    const LiveTickCounts &LiveCounts() const { return liveCounts_; }
    // The status bar's connection field: the port and whether the controller answers.
    QLabel *ConnectionLabel() const { return connectionLabel_; }
    // The lamp beside it: its "state" property is answering, searching, silent or closed.
    QLabel *ConnectionLamp() const { return connectionLamp_; }
    // The status bar's warning while injectors are switched off on the diagnostics page.
    QLabel *InjectorsOffLabel() const { return injectorsOffLabel_; }
    // The recently used files, newest first (File > Ostatnie pliki).
    QStringList RecentFiles() const;

    QTimer TimerVizualizacja;
    QTimer TimerAutoconnect;
    // Looks at the ports' devices: an adapter plugged or pulled, a path given by hand appearing.
    QTimer TimerPorts;
    static constexpr int kPortWatchIntervalMs = 250;

public slots:
    // Timers.
    void LivePollTick();
    void TimerAutoconnectTimer();
    // One look at the ports (TimerPorts, and at once when the system announces a device):
    // `announced` lists the devices again.
    void WatchPorts(bool announced = false);
    // Menu "Port".
    void StartAutodetection();
    void ChoosePort(int index);
    // Menu "Komenda" and the fuel buttons.
    // Sends the fuel mode; `trigger` tells the menu item from the panel's button.
    void SwitchFuel(live::FuelMode mode, live::FuelTrigger trigger);
    void ResetToFactorySettings();
    void ShowErrorReport();
    void ClearErrorCodes();
    // Menu "Dodatki".
    void ShowWorkingTime();
    // The full parameter read after a connection (the hidden ButtonOdczytajParam).
    void ButtonOdczytajParamClick();
    // Help.
    void OpenHelp();
    void ShowAbout();
    // Opens a parameter file for viewing or a datalog for replay, by its name; false (and a message)
    // when it is neither or cannot be read.
    bool OpenFile(const QString &path);
    // The questions of the first activation (runs once).
    void FormActivate();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildWindow();
    void buildPages();
    void buildMenu();
    void buildConnectWindow();
    // The device watcher, TimerPorts and the adapters remembered for each COM name
    // (main_window_ports.cpp).
    void buildPortWatch();
    void rememberPortAdapters();
    void buildLocale();
    void MainPageChanged(int index);
    void showAutoconnectState();
    void runRequestedRead(const session::ConnectStep &step);
    void ShowLiveData();
    void applyLambdaRanges();
    bool ask(text::MessageKey text, text::MessageKey title);
    bool askUser(const QString &text, const QString &title);
    void putConnectWindowAway();
    // The questions asked on leaving a page (the adaptation's, the injectors still off).
    bool leaveNeedsQuestion(std::optional<locale::PageId> page) const;
    bool confirmLeave(std::optional<locale::PageId> page);
    void handBackFromAdaptation();
    void showInjectorsOff();
    bool leaveConfirmed_ = false;
    // Parameter pages, parameter files, car data and working time.
    void buildParameterPages();
    void buildMapScreens();
    void buildDatalog();
    // The adaptation page's signals (main_window_adaptation.cpp).
    void connectAdaptationPage();
    void showUnansweredItems();
    std::string parameterCaption(int word) const;
    void showOpenFailure(int index);

    // SessionDisplay: what the full read and the transfers show.
    void ShowStatus(std::string_view text) override;
    void SetProgressMaximum(int maximum) override;
    void SetProgressPosition(int position) override;
    void StepProgress() override;
    bool StopRequested() override;
    void ShowParametersThird(const params::TParameterImage &image) override;
    void MapsChanged() override;
    void SetInjectionBarScale() override;
    bool Ask(text::MessageKey question, text::MessageKey caption) override;
    bool resetConfirmed_ = false; // the reset question was answered before the session asks it

    // The workshop library keeps what the session reads and writes; it outlives the session.
    library::WorkshopRecorder workshop_;
    library::ui::WorkshopWindow *workshopWindow_ = nullptr;
    analysis::ui::MapProposalWindow *mapProposal_ = nullptr;
    // The cell test of the map proposal window takes every live poll; it stops, back to gas, when
    // the program closes (main_window_proposal.cpp).
    void feedCellTest(bool accepted);
    void stopCellTest();
    // The library shared with the workshop's other PCs: synced while the link is idle, its status
    // in the status bar (main_window_workshop.cpp).
    library::ui::SharingDriver *sharing_ = nullptr;
    QLabel *sharingLabel_ = nullptr;
    void buildSharing();
    std::unique_ptr<session::ControllerSession> session_;
    session::ui::SessionNotifier *notifier_ = nullptr;
    live::DashboardView dashboard_;
    live::TTraceSet traces_;
    LiveTickCounts liveCounts_;
    platform::PortMap *portMap_ = nullptr;
    std::unique_ptr<platform::DeviceWatcher> deviceWatcher_;
    int portLooks_ = 0;
    bool watchingPorts_ = false; // a look (and the full read it may run) is under way
    QTabWidget *mainPage_ = nullptr;
    std::unique_ptr<PageRegistry> pages_;
    // Every page in tab order: the live frames go to the current one where its row says so, and
    // each retranslates its own texts after a language switch.
    std::vector<session::ui::Page *> pageViews_;
    bool dashboardBuilt_ = false;
    void showDashboard();
    // Minimised, or hidden after it was shown: the live displays are left alone (nothing laid out
    // or painted) and show the latest frame once the window is back.
    bool windowAway_ = false;
    bool tracesBehind_ = false; // the traces took frames the oscilloscope has not been given
    bool liveInView() const { return !windowAway_ && !isMinimized(); }
    void showLatestFrame();
    live::ui::ReadingsPage *readings_ = nullptr;
    live::ui::StatusPanel *panel_ = nullptr;
    // Repaints and hears Escape between the exchanges of a long transfer.
    TransferPump *transferPump_ = nullptr;
    live::ui::OscilloscopePage *oscilloscope_ = nullptr;
    service::ui::InjectorDiagnosticsPage *diagnostics_ = nullptr;
    link::ui::ConnectWindow *connectWindow_ = nullptr;
    params::ui::ParameterPages *parameterPages_ = nullptr;
    std::unique_ptr<params::ui::ParameterDisplayAdapter> parameterDisplay_;
    params::ui::ParameterFileCommands *parameterFiles_ = nullptr;
    service::ui::CarDataDialog *carDataDialog_ = nullptr;
    maps::ui::MapScreens *mapScreens_ = nullptr;
    datalog::ui::DatalogRecorder *recorder_ = nullptr;
    datalog::ui::ReplayController *replay_ = nullptr;
    adapt::ui::AdaptationPage *adaptation_ = nullptr;
    EditHistory *history_ = nullptr;
    QLabel *connectionLabel_ = nullptr;
    QLabel *connectionLamp_ = nullptr;
    HelpWindow *helpWindow_ = nullptr;
    QLabel *injectorsOffLabel_ = nullptr;
    link::TSearchRounds searchRounds_;
    void showSearchProgress();
    QLabel *workshopLabel_ = nullptr;
    void watchWorkshopLibrary();
    bool lastFrameAccepted_ = false;
    void showConnectionState();
    void showTitle(const QString &base);
    QString titleBase_;
    QString viewedFile_; // the parameter file shown without a controller, by its name
    // The undo and redo items' captions, with the name of the change each would take back or repeat.
    void showEditCaptions();
    QPointer<QMenu> editMenu_; // the Edit menu: its captions change with the history
    void buildEditHistory();
    // Remembered between runs (main_window_files.cpp).
    void buildRememberedSettings();
    void fillRecentFiles(QMenu &menu);
    void rememberWindow();
    void rememberPort(int index);
    locale::ui::LanguageSwitcher *languages_ = nullptr;
    locale::ui::WindowLayouts *layouts_ = nullptr;
    std::array<QAction *, 8> portItems_{};
    bool firstActivationDone_ = false;
    int lastPage_ = 0;
    bool revertingPage_ = false;
};

} // namespace orventa::shell::ui
