// The main window's watch over the ports: adapters plugged and pulled, COM names kept with their
// adapters, a pulled cable and its return.
#include "shell/ui/main_window.h"

#include "link/ui/connect_window.h"
#include "platform/device_watcher.h"
#include "platform/port_map.h"
#include "platform/serial_devices.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/remembered_settings.h"
#include "text/product_texts.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStatusBar>

namespace orventa::shell::ui {

namespace {

QString productText(locale::ProductMessage message) {
    return QString::fromStdString(locale::ProductMessageText(message));
}

// The devices are listed again every this many looks: 1 s without the system's announcements, and
// 2 s with them (a system without a running udev daemon has a monitor that never speaks).
constexpr int kListEveryLooks = 4;
constexpr int kListEveryLooksAnnounced = 8;

} // namespace

void MainWindow::buildPortWatch() {
    TimerPorts.setObjectName(QStringLiteral("TimerPorts"));
    TimerPorts.setInterval(kPortWatchIntervalMs);
    connect(&TimerPorts, &QTimer::timeout, this, [this] { WatchPorts(); });
    if (!portMap_)
        return;
    // The adapters remembered for each COM name take their names before the menu is shown.
    RememberedSettings settings;
    for (int i = 0; i < platform::PortMap::kPortCount; ++i) {
        const QString key = settings.PortAdapter(i);
        if (!key.isEmpty())
            portMap_->setPin(i, key.toStdString());
    }
    RefreshPortItems(*this, portMap_);
    rememberPortAdapters();
    session_->SetDevicePresence(
        [map = portMap_](int port) { return platform::DeviceExists(map->path(port)); });
    deviceWatcher_ = platform::MakeSystemDeviceWatcher();
    if (deviceWatcher_) {
        auto *notifier = new QSocketNotifier(deviceWatcher_->Fd(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            if (deviceWatcher_->TakeEvents())
                WatchPorts(true);
        });
    }
    TimerPorts.start();
}

void MainWindow::rememberPortAdapters() {
    if (!portMap_)
        return;
    RememberedSettings settings;
    for (int i = 0; i < platform::PortMap::kPortCount; ++i)
        settings.SetPortAdapter(i, QString::fromStdString(portMap_->pin(i)));
}

void MainWindow::WatchPorts(bool announced) {
    // A question or message box of a running command (a full read asks whether to reset an
    // unprogrammed controller) turns the event loop inside that command: the port is not touched
    // until it is over; the next look sees what changed meanwhile.
    if (QApplication::activeModalWidget() || watchingPorts_)
        return;
    watchingPorts_ = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{watchingPorts_};
    const int listEvery = deviceWatcher_ ? kListEveryLooksAnnounced : kListEveryLooks;
    if (portMap_ && (announced || ++portLooks_ % listEvery == 0) && portMap_->refresh()) {
        RefreshPortItems(*this, portMap_);
        rememberPortAdapters();
    }
    const session::DeviceWatchStep step = session_->WatchDevices();
    const QString port =
        step.Port >= 0 ? QString::fromStdString(link::PortNameForIndex(step.Port)) : QString();
    using locale::ProductMessage;
    QString title;
    switch (step.Event) {
    case session::DeviceEvent::None:
        return;
    case session::DeviceEvent::Pulled:
        statusBar()->showMessage(productText(ProductMessage::ConnectionCablePulled).arg(port));
        break;
    case session::DeviceEvent::Resumed:
        statusBar()->showMessage(
            productText(ProductMessage::CableBackSameController).arg(port).arg(step.SerialNumber), 15000);
        break;
    case session::DeviceEvent::OtherController: {
        statusBar()->showMessage(
            productText(ProductMessage::CableBackOtherController).arg(port).arg(step.SerialNumber));
        // The title names the controller on the cable now.
        const link::TConnectionState &c = session_->Connection();
        title = QString::fromStdString(
            link::ManualConnectionTitle(session_->Messages().MessageText(text::MessageKey::MsgProgramTitle),
                                        {c.HardwareVersion, c.SoftwareVersion}));
        break;
    }
    case session::DeviceEvent::Appeared:
        if (!step.SearchStarted)
            return;
        statusBar()->showMessage(productText(ProductMessage::AdapterPluggedIn).arg(port), 15000);
        TimerAutoconnect.start();
        connectWindow_->showCentredOn(this);
        break;
    }
    showAutoconnectState();
    if (!title.isEmpty())
        setWindowTitle(title);
    if (step.ReadRequested)
        ButtonOdczytajParamClick();
}

} // namespace orventa::shell::ui
