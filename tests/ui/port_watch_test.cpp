// A cable pulled and plugged back, as a fitter meets it: the desktop program starts with COM1 given
// as a path where nothing is yet, and a controller appears there (a simulator on a pseudo-terminal
// linked at that path), goes away and comes back. The window's own timers run in real time; the
// waits below are bounds, not measurements.

#include "window_rig.h"

#include "platform/port_map.h"
#include "platform/posix_serial_port.h"
#include "platform/serial_devices.h"
#include "platform/sleeper.h"
#include "sim/pty_runner.h"
#include "support/sim_port.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace orventa;

namespace {

constexpr int kWaitMs = 30000;

std::unique_ptr<sim::PtySimulator> startController(const std::string &path, std::uint16_t serial = 266) {
    sim::PtySimulatorOptions options;
    options.linkPath = path;
    options.controller.memory.serialNumber = serial;
    auto simulator = std::make_unique<sim::PtySimulator>(options);
    if (!simulator->start())
        return nullptr;
    return simulator;
}

std::string lettersOf(sim::PtySimulator &simulator) {
    std::string letters;
    simulator.withController([&](sim::VirtualController &c) {
        for (const auto &entry : c.frameLog)
            letters += entry.letter;
    });
    return letters;
}

} // namespace

class PortWatchTest : public QObject {
    Q_OBJECT
private slots:
    void portMenuNamesTheAdaptersAndFollowsThem();
    void controllerAppearsIsPulledAndComesBack();
};

void PortWatchTest::portMenuNamesTheAdaptersAndFollowsThem() {
    uitest::IsolatedSettingsFolder(true);
    platform::SerialDeviceInfo ftdi;
    ftdi.path = "/dev/ttyUSB0";
    ftdi.name = "ttyUSB0";
    ftdi.usb = true;
    ftdi.vendorId = "0403";
    ftdi.productId = "6001";
    ftdi.manufacturer = "FTDI";
    ftdi.product = "FT232R USB UART";
    ftdi.serial = "A1B2C3D4";
    platform::SerialDeviceInfo builtIn;
    builtIn.path = "/dev/ttyS0";
    builtIn.name = "ttyS0";
    std::vector<platform::SerialDeviceInfo> devices{builtIn, ftdi};
    platform::PortMap map(platform::DeviceInfoLister([&devices] { return devices; }));
    sim::SimRig rig;
    shell::ui::MainWindow window(rig.port, rig.clock, &map);
    window.TimerPorts.stop();
    QCOMPARE(window.MenuItem("COM1CTRL11")->text(),
             QStringLiteral("COM1 — FTDI FT232R USB UART, A1B2C3D4 (/dev/ttyUSB0)"));
    QCOMPARE(window.MenuItem("COM2CTRL21")->text(), QStringLiteral("COM2"));
    QCOMPARE(window.MenuItem("COM2CTRL21")->statusTip(), QStringLiteral("COM2: /dev/ttyS0"));

    // The adapter pulled: its item says so; the built-in port keeps its name, COM1 stays the
    // adapter's.
    devices = {builtIn};
    window.WatchPorts(true);
    QCOMPARE(window.MenuItem("COM1CTRL11")->text(), QStringLiteral("COM1"));
    QCOMPARE(window.MenuItem("COM1CTRL11")->statusTip(), QStringLiteral("COM1: brak urządzenia"));
    QCOMPARE(window.MenuItem("COM2CTRL21")->statusTip(), QStringLiteral("COM2: /dev/ttyS0"));

    // Back in another socket, under its own name again; a restart finds it there too.
    ftdi.path = "/dev/ttyUSB3";
    ftdi.name = "ttyUSB3";
    devices = {builtIn, ftdi};
    window.WatchPorts(true);
    QCOMPARE(window.MenuItem("COM1CTRL11")->text(),
             QStringLiteral("COM1 — FTDI FT232R USB UART, A1B2C3D4 (/dev/ttyUSB3)"));
    platform::PortMap later(platform::DeviceInfoLister([&devices] {
        return std::vector<platform::SerialDeviceInfo>{devices[0]}; // only the built-in port so far
    }));
    shell::ui::MainWindow restarted(rig.port, rig.clock, &later);
    QCOMPARE(later.path(0), std::string()); // kept free for the adapter
    QCOMPARE(later.path(1), std::string("/dev/ttyS0"));
    QCOMPARE(later.pin(0), ftdi.AdapterKey());
}

void PortWatchTest::controllerAppearsIsPulledAndComesBack() {
    uitest::IsolatedSettingsFolder(true);
    QTemporaryDir work;
    const std::string path = work.filePath(QStringLiteral("port")).toStdString();
    platform::PortMap map(platform::DeviceLister([] { return std::vector<std::string>{}; }));
    QVERIFY(map.set("COM1", path));
    platform::PosixSerialPort port(map);
    shell::ui::MainWindow window(port, platform::realSleeper(), &map);
    window.AskYesNo = [](const QString &, const QString &) { return false; };
    window.ShowInformation = [](const QString &, const QString &) {};
    window.AutodetectAnswer = true;
    window.show();
    QTRY_VERIFY(window.TimerAutoconnect.isActive());
    const QLabel *state = window.ConnectionLabel();

    // Nothing at COM1 yet: it counts as unplugged, the search finds nothing.
    QTest::qWait(500);
    QVERIFY(!window.Session().Connection().ControllerAnswered);

    // A controller appears at the path: found, read and live without a click.
    auto controller = startController(path);
    QVERIFY(controller);
    QTRY_VERIFY_WITH_TIMEOUT(window.Session().Connection().ControllerAnswered, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.LiveCounts().Accepted > 10, kWaitMs);
    QVERIFY(lettersOf(*controller).find('d') != std::string::npos);

    // Pulled: the unplugged state, everything shown as it was.
    controller->stop();
    controller.reset();
    QTRY_VERIFY_WITH_TIMEOUT(window.Session().CablePulled(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(state->text().contains(QStringLiteral("kabel odłączony")), kWaitMs);
    const auto words = window.Session().Live().Words;
    const auto image = window.Session().Image();
    QTest::qWait(300);
    QCOMPARE(window.Session().Live().Words, words);
    QVERIFY(window.Session().Image() == image);

    // The same controller back: live again, without a new full read.
    controller = startController(path);
    QVERIFY(controller);
    const long long accepted = window.LiveCounts().Accepted;
    QTRY_VERIFY_WITH_TIMEOUT(window.LiveCounts().Accepted > accepted + 10, kWaitMs);
    QVERIFY(!window.Session().CablePulled());
    const std::string letters = lettersOf(*controller);
    QVERIFY2(letters.find('d') == std::string::npos, letters.c_str());
    QCOMPARE(letters.substr(0, 2), std::string("IP"));

    // Another controller on the cable: it says so and reads.
    controller->stop();
    controller.reset();
    QTRY_VERIFY_WITH_TIMEOUT(window.Session().CablePulled(), kWaitMs);
    controller = startController(path, 4321);
    QVERIFY(controller);
    QTRY_VERIFY_WITH_TIMEOUT(window.Session().SerialNumber() == 4321, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(lettersOf(*controller).find('d') != std::string::npos, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        !window.Session().CablePulled() && window.Session().Connection().ControllerAnswered, kWaitMs);

    window.AskYesNo = [](const QString &, const QString &) { return false; };
    window.close();
}

QTEST_MAIN(PortWatchTest)
#include "port_watch_test.moc"
