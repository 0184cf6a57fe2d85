// A cable pulled and plugged back, as a fitter meets it: the desktop program starts with COM1 given
// as a path where nothing is yet, and a controller appears there (a simulator on a pseudo-terminal
// linked at that path), goes away and comes back. The window's own timers run in real time; the
// waits below are bounds, not measurements.

#include "window_rig.h"

#include "platform/port_map.h"
#include "platform/posix_serial_port.h"
#include "platform/sleeper.h"
#include "sim/pty_runner.h"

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
    void controllerAppearsIsPulledAndComesBack();
};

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
