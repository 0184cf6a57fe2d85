#include "shell/ui/application_start.h"

#include "platform/port_map.h"
#include "platform/posix_serial_port.h"
#include "platform/program_version.h"
#include "platform/sleeper.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_options.h"
#include "shell/ui/run_statistics.h"
#include "shell/ui/splash_window.h"
#include "text/product_texts.h"

#include "sim/pty_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

namespace orventa::shell::ui {

namespace {

// An exception that escapes an event handler is shown and the loop goes on.
class OrventaApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            QMessageBox::critical(nullptr, QStringLiteral("ORVENTA"), QString::fromUtf8(e.what()));
        } catch (...) {
            QMessageBox::critical(
                nullptr, QStringLiteral("ORVENTA"),
                QString::fromStdString(locale::ProductMessageText(locale::ProductMessage::UnknownError)));
        }
        return false;
    }
};

void fail(const QString &text) {
    std::fprintf(stderr, "orventa: %s\n", qPrintable(text));
}

void nameTheProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("orventa"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(platform::ProgramVersion()));
}

// Whether the command line asks for the help text or the version, which are printed without any
// window system (over ssh with no display, say).
bool asksForTextOnly(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--")
            break;
        for (const std::string_view option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (word == option)
                return true;
    }
    return false;
}

} // namespace

int RunDesktopProgram(int argc, char **argv) {
    if (asksForTextOnly(argc, argv)) {
        // The parser prints the text and ends the program; a wrong line is reported as below.
        QCoreApplication textOnly(argc, argv);
        nameTheProgram();
        QString error;
        if (!ParseProgramOptions(textOnly, &error)) {
            fail(error);
            return 2;
        }
        return 0;
    }
    OrventaApplication app(argc, argv);
    nameTheProgram();
    // The desktop entry's name: the desktop shows its icon and name for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.orventa.Service"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QString error;
    const auto options = ParseProgramOptions(app, &error);
    if (!options) {
        fail(error);
        return 2;
    }

    try {
        platform::PortMap portMap;
        std::unique_ptr<sim::PtySimulator> simulator;
        if (options->simulate) {
            sim::PtySimulatorOptions simulatorOptions;
            // Replies at the pace of a real controller, each written whole when its last byte is
            // due: the simulator's thread spends this program's processor time.
            simulatorOptions.baudTiming = true;
            simulatorOptions.wholeReplyOnTime = true;
            if (options->simulateDrive) {
                simulatorOptions.controller.engine.drive = true;
                simulatorOptions.controller.engine.drivePairs = true;
            }
            simulator = std::make_unique<sim::PtySimulator>(simulatorOptions);
            if (!simulator->start()) {
                fail(QStringLiteral("cannot start the built-in simulator: %1")
                         .arg(QString::fromStdString(simulator->lastError())));
                return 1;
            }
            portMap.set("COM1", simulator->slavePath());
        }
        for (const QString &assignment : options->portAssignments) {
            std::string why;
            if (!portMap.parseAssignment(assignment.toStdString(), &why)) {
                fail(QStringLiteral("--port %1: %2").arg(assignment, QString::fromStdString(why)));
                return 2;
            }
        }
        platform::PosixSerialPort port(portMap);

        // Splash first, painted at once; then the windows.
        auto splash = std::make_unique<SplashWindow>();
        splash->show();
        splash->repaint();
        QApplication::processEvents(); // start-up only: no exchange is running yet
        const double splashShownMs = options->statsAfterMs > 0 ? MsSinceProcessStart() : -1;
        // The splash's time runs from its appearance: the main window is built meanwhile.
        QElapsedTimer splashClock;
        splashClock.start();

        MainWindow mainWindow(port, platform::realSleeper(), &portMap);
        mainWindow.AutodetectAnswer = options->autodetect;
        // A file to look at needs no controller: no search unless asked for.
        if (!options->file.isEmpty() && !options->autodetect)
            mainWindow.AutodetectAnswer = false;
        if (!options->showPage.isEmpty())
            mainWindow.ShowPage(options->showPage);
        std::unique_ptr<RunStatistics> statistics;
        if (options->statsAfterMs > 0)
            statistics = std::make_unique<RunStatistics>(mainWindow, options->statsAfterMs, splashShownMs);

        const int splashLeftMs = std::max(0, SplashWindow::kShowMs - int(splashClock.elapsed()));
        QTimer::singleShot(splashLeftMs, Qt::PreciseTimer, &mainWindow, [&] {
            splash.reset();
            if (options->minimized)
                mainWindow.showMinimized();
            else
                mainWindow.show();
            if (!options->file.isEmpty()) // after the first activation, which the show schedules
                QTimer::singleShot(0, &mainWindow,
                                   [&mainWindow, file = options->file] { mainWindow.OpenFile(file); });
            if (statistics)
                statistics->WindowShown();
        });

        if (options->quitAfterMs >= 0) {
            const QString shot = options->screenshotFile;
            QTimer::singleShot(
                SplashWindow::kShowMs + options->quitAfterMs, &mainWindow, [&mainWindow, shot] {
                    if (!shot.isEmpty() && !mainWindow.grab().save(shot, "PNG"))
                        fail(QStringLiteral("cannot write %1").arg(shot));
                    // Leave without the closing question: nothing was changed by a scripted run.
                    mainWindow.AskYesNo = [](const QString &, const QString &) { return false; };
                    mainWindow.close();
                    QApplication::quit();
                });
        }
        const int status = QApplication::exec();
        return status;
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("ORVENTA"), QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace orventa::shell::ui
