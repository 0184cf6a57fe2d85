// The main window's connection: the port menu, autodetection with its connect window, and the
// full parameter read that follows a connection.
#include "shell/ui/main_window.h"

#include "text/product_texts.h"

#include "link/ui/connect_window.h"
#include "platform/port_map.h"
#include "platform/port_traps.h"
#include "platform/serial_port.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

namespace orventa::shell::ui {

namespace {

QString qs(const std::string &text) {
    return QString::fromStdString(text);
}

// Why the port did not open, in the language chosen; a program known to take serial adapters
// (ModemManager, brltty) or any other that holds the device is named with the fix.
QString openFailureReason(const platform::SerialPort &port) {
    using enum platform::OpenFailure;
    using locale::ProductMessage;
    const platform::PortTrapFound trap =
        platform::FindPortTrap(port.lastOpenFailure(), port.lastOpenDevice());
    switch (trap.Trap) {
    case platform::PortTrap::ModemManager:
        return qs(locale::ProductMessageText(ProductMessage::PortHeldByModemManager));
    case platform::PortTrap::Brltty:
        return qs(locale::ProductMessageText(ProductMessage::PortHeldByBrltty));
    case platform::PortTrap::OtherProgram:
        return qs(locale::ProductMessageText(ProductMessage::PortHeldByProgram)).arg(qs(trap.Program));
    case platform::PortTrap::None:
        break;
    }
    ProductMessage reason = ProductMessage::PortCannotOpen;
    switch (port.lastOpenFailure()) {
    case NotFound:
        reason = ProductMessage::PortNotFound;
        break;
    case Busy:
        reason = ProductMessage::PortBusy;
        break;
    case PermissionDenied:
        reason = ProductMessage::PortPermissionDenied;
        break;
    case NotSerial:
        reason = ProductMessage::PortNotSerial;
        break;
    case None:
    case Other:
        break;
    }
    return qs(locale::ProductMessageText(reason));
}

} // namespace

void MainWindow::buildConnectWindow() {
    connectWindow_ = new link::ui::ConnectWindow([this] { return session_->Connection().ControllerAnswered; },
                                                 [this] {
                                                     session_->StopAutodetection();
                                                     TimerAutoconnect.stop();
                                                     if (connectionLabel_)
                                                         showConnectionState();
                                                 },
                                                 this);
}

void MainWindow::StartAutodetection() {
    const bool running = session_->ToggleAutodetection();
    if (running)
        TimerAutoconnect.start();
    else
        TimerAutoconnect.stop();
    searchRounds_.Start(session_->Connection().PortIndex);
    connectWindow_->setStatusText(
        qs(link::AutoconnectStatusText(session_->Connection().PortIndex, session_->Connection().AutoTries)));
    showSearchProgress();
    showConnectionState();
    connectWindow_->showCentredOn(this);
}

// The connect window's lines under its status: the port being tried with its device and the
// round, and after a whole round without an answer what to check.
void MainWindow::showSearchProgress() {
    if (!TimerAutoconnect.isActive()) {
        connectWindow_->setSearchText({}, {});
        return;
    }
    const int index = session_->Connection().PortIndex;
    QString device = portMap_ ? qs(portMap_->path(index)) : QString();
    if (device.isEmpty())
        device = qs(locale::ProductMessageText(locale::ProductMessage::ConnectNoDevice));
    const QString trying = qs(locale::ProductMessageText(locale::ProductMessage::ConnectTrying))
                               .arg(qs(platform::comName(index)), device)
                               .arg(searchRounds_.Round());
    const QString hint = searchRounds_.WholeRoundPassed()
                             ? qs(locale::ProductMessageText(locale::ProductMessage::ConnectHint))
                             : QString();
    connectWindow_->setSearchText(trying, hint);
}

// A connection step asks for the full read; the window first shows the title, the check marks and
// the closed connect window, then runs the read in the same handler.
void MainWindow::TimerAutoconnectTimer() {
    if (!session_->Autodetection().TimerEnabled) {
        TimerAutoconnect.stop(); // the search ended elsewhere (a calibration started)
        showAutoconnectState();
        return;
    }
    const session::ConnectStep step = session_->AutoconnectTick();
    if (step.Connected)
        rememberPort(session_->Connection().PortIndex);
    searchRounds_.Observe(session_->Connection().PortIndex);
    showAutoconnectState();
    showSearchProgress();
    runRequestedRead(step);
}

void MainWindow::ChoosePort(int index) {
    TimerAutoconnect.stop();
    rememberPort(index);
    const session::ConnectStep step = session_->ChoosePort(index);
    showAutoconnectState();
    if (!step.Connected) {
        showOpenFailure(index);
        // A port that did not open for a reason of its own (not merely busy) says why, as the
        // connection does, in the language chosen; a busy one says who holds it, when that is known.
        const platform::SerialPort &port = session_->Port();
        const platform::OpenFailure failure = port.lastOpenFailure();
        QString text = qs(step.StatusText);
        const bool busy = failure == platform::OpenFailure::Busy;
        const bool holderKnown =
            busy && platform::FindPortTrap(failure, port.lastOpenDevice()).Trap != platform::PortTrap::None;
        if (!session_->Connection().PortOpen && failure != platform::OpenFailure::None &&
            (!busy || holderKnown)) {
            const QString device = qs(port.lastOpenDevice());
            text = (holderKnown ? text + QStringLiteral(" — ") : QString()) + qs(session_->PortName()) +
                   (device.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(device)) +
                   QStringLiteral(": ") + openFailureReason(port);
        }
        ShowInformation(text, QString());
    }
    runRequestedRead(step);
}

// The port menu item's status tip and the status bar say why the port did not open.
void MainWindow::showOpenFailure(int index) {
    const platform::SerialPort &port = session_->Port();
    if (port.lastOpenFailure() == platform::OpenFailure::None)
        return;
    const QString device = qs(port.lastOpenDevice());
    const QString reason =
        (device.isEmpty() ? QString() : device + QStringLiteral(": ")) + openFailureReason(port);
    const QString tip = QStringLiteral("COM%1: %2").arg(index + 1).arg(reason);
    portItems_[index]->setStatusTip(tip);
    portItems_[index]->setToolTip(tip);
    statusBar()->showMessage(tip);
}

// "COM1: sterownik odpowiada" and the like, kept up to date by the live poll and the port commands.
void MainWindow::showConnectionState() {
    const link::TConnectionState &c = session_->Connection();
    const QString port = qs(session_->PortName());
    QString text;
    QString state;
    if (session_->CablePulled()) {
        text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionCablePulled))
                .arg(port);
        state = QStringLiteral("closed"); // grey, as with the port closed
    } else if (TimerAutoconnect.isActive()) {
        text = qs(locale::ProductMessageText(locale::ProductMessage::ConnectionSearching)).arg(port);
        state = QStringLiteral("searching");
    } else if (!c.PortOpen)
        text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionPortClosed))
                .arg(port);
    else if (!c.ControllerAnswered)
        text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionNoController))
                .arg(port);
    else if (lastFrameAccepted_)
        text = QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionAnswering))
                   .arg(port)
                   .arg(c.HardwareVersion)
                   .arg(c.SoftwareVersion);
    else
        text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionNotAnswering))
                .arg(port);
    if (state.isEmpty())
        state = !c.PortOpen             ? QStringLiteral("closed")
                : !c.ControllerAnswered ? QStringLiteral("silent")
                : lastFrameAccepted_    ? QStringLiteral("answering")
                                        : QStringLiteral("silent");
    if (connectionLamp_->property("state").toString() != state) {
        connectionLamp_->setProperty("state", state);
        // Green answering, amber searching, red silent, grey with the port closed (or unplugged).
        const char *colour = state == QLatin1String("answering")   ? "#20b020"
                             : state == QLatin1String("searching") ? "#f0a000"
                             : state == QLatin1String("silent")    ? "#e02020"
                                                                   : "#909090";
        connectionLamp_->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid #303030; border-radius: 7px; }")
                .arg(QLatin1String(colour)));
        connectionLamp_->setToolTip(text);
    }
    if (connectionLabel_->text() != text) {
        connectionLabel_->setText(text);
        // The status bar gives its passing messages the room; the state is never cut.
        connectionLabel_->setMinimumWidth(connectionLabel_->sizeHint().width());
        // Laid out at once: the neighbours never stand over a text that has just grown.
        if (QLayout *layout = statusBar()->layout())
            layout->activate();
    }
}

void MainWindow::showAutoconnectState() {
    showConnectionState();
    const link::TAutoconnect &a = session_->Autodetection();
    for (int i = 0; i < 8; ++i)
        portItems_[i]->setChecked(a.CheckMarks[i]);
    if (!a.TimerEnabled && TimerAutoconnect.isActive()) {
        TimerAutoconnect.stop();
        showConnectionState();
    }
    if (!a.EditStatus2.empty())
        connectWindow_->setStatusText(qs(a.EditStatus2));
    if (!a.Title.empty() && qs(a.Title) != titleBase_) {
        viewedFile_.clear(); // the controller's own settings now
        showTitle(qs(a.Title));
    }
    if (a.CloseConnectWindow) {
        session_->ConnectWindowClosed();
        connectWindow_->close();
    }
}

void MainWindow::runRequestedRead(const session::ConnectStep &step) {
    if (step.ReadRequested)
        ButtonOdczytajParamClick();
}

void MainWindow::ButtonOdczytajParamClick() {
    session_->ReadAllParameters();
    if (!viewedFile_.isEmpty()) {
        viewedFile_.clear(); // the controller's settings are shown now
        showTitle(titleBase_);
    }
    applyLambdaRanges();
    const std::size_t unanswered = session_->UnansweredItems().size();
    statusBar()->showMessage(
        unanswered == 0
            ? QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ParametersRead))
            : QString::fromStdString(
                  locale::ProductMessageText(locale::ProductMessage::ParametersReadIncomplete))
                  .arg(unanswered),
        15000);
    showUnansweredItems();
}

} // namespace orventa::shell::ui
