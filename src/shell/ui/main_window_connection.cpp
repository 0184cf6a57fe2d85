// The main window's connection: the port menu, autodetection with its connect window, and the
// full parameter read that follows a connection.
#include "shell/ui/main_window.h"

#include "text/product_texts.h"

#include "link/ui/connect_window.h"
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
                                                 },
                                                 this);
}

void MainWindow::StartAutodetection() {
    const bool running = session_->ToggleAutodetection();
    if (running)
        TimerAutoconnect.start();
    else
        TimerAutoconnect.stop();
    connectWindow_->setStatusText(
        qs(link::AutoconnectStatusText(session_->Connection().PortIndex, session_->Connection().AutoTries)));
    connectWindow_->showCentredOn(this);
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
    showAutoconnectState();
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
    if (session_->CablePulled())
        text =
            QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::ConnectionCablePulled))
                .arg(port);
    else if (!c.PortOpen)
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
    if (!a.TimerEnabled)
        TimerAutoconnect.stop();
    if (!a.EditStatus2.empty())
        connectWindow_->setStatusText(qs(a.EditStatus2));
    if (!a.Title.empty())
        setWindowTitle(qs(a.Title));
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
