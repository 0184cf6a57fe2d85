/*
 * Turns the process's command line into one ProgramOptions value, or into an error text for the
 * caller to show. Options are declared first, then Qt parses the arguments, then each value is
 * checked and copied. The first bad value stops the work, so the caller gets either a complete set
 * or nullopt with `error` filled. One value depends on two options: the quitting time is filled in
 * last, once the screenshot option is known.
 */
#include "shell/ui/program_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace orventa::shell::ui {

// `error` is written without a null check, so the caller must pass a valid pointer. It is left
// untouched on success.
std::optional<ProgramOptions> ParseProgramOptions(const QCoreApplication &app, QString *error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ORVENTA Service: LPG/CNG sequential injection controller"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Start the virtual controller inside the program on COM1."));
    const QCommandLineOption simulateDrive(
        QStringLiteral("simulate-drive"),
        QStringLiteral("With --simulate: the virtual car drives the map-tuning drive, holding one map cell "
                       "after another and going to petrol and back in each (for the map proposal window)."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Assign a device to a port name, e.g. COM2=/dev/ttyUSB0 (repeatable)."),
        QStringLiteral("COMn=PATH"));
    const QCommandLineOption autodetect(
        QStringLiteral("autodetect"),
        QStringLiteral("Answer the start-up autodetection question: yes or no."), QStringLiteral("yes|no"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window to FILE (PNG) and quit."), QStringLiteral("FILE"));
    const QCommandLineOption quitAfter(
        QStringLiteral("quit-after"),
        QStringLiteral("Quit (after the screenshot, if any) MS milliseconds after start."),
        QStringLiteral("MS"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("Open this page at start, by its name (TabSheet1 .. TabSheet10)."),
        QStringLiteral("NAME"));
    const QCommandLineOption statsAfter(
        QStringLiteral("stats-after"),
        QStringLiteral("Print the start-up times, then the live frame rate, processor share and peak "
                       "memory over MS milliseconds from the first live frame, and quit."),
        QStringLiteral("MS"));
    const QCommandLineOption minimized(QStringLiteral("minimized"),
                                       QStringLiteral("Bring the main window up minimised."));
    // Everything must be declared before process() runs, since an option unknown to the parser
    // ends the program there.
    parser.addOptions(
        {simulate, simulateDrive, port, autodetect, screenshot, quitAfter, page, statsAfter, minimized});
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral(
            "A parameter file (.secp) to view without a controller, or a datalog (.csv) to replay."),
        QStringLiteral("[FILE]"));
    // Does not return for --help, --version or an unknown option: Qt prints its text and exits the
    // process. Only the checks below report through `error`.
    parser.process(app);

    ProgramOptions options;
    options.simulate = parser.isSet(simulate);
    options.simulateDrive = parser.isSet(simulateDrive);
    // The drive is a mode of the virtual car, so alone it is refused rather than switching the
    // simulation on.
    if (options.simulateDrive && !options.simulate) {
        *error = QStringLiteral("--simulate-drive needs --simulate");
        return std::nullopt;
    }
    options.portAssignments = parser.values(port);
    // Only the "=" is looked for: "COM2" is refused, "COM2=/dev/ttyUSB0" passes on unsplit.
    for (const QString &assignment : options.portAssignments) {
        if (!assignment.contains(QLatin1Char('='))) {
            *error = QStringLiteral("--port %1: expected COMn=PATH").arg(assignment);
            return std::nullopt;
        }
    }
    // Without the option the optional stays empty, which differs from "no". Case does not matter:
    // "YES" gives true. The message quotes the answer as typed.
    if (parser.isSet(autodetect)) {
        const QString answer = parser.value(autodetect).toLower();
        if (answer == QLatin1String("yes"))
            options.autodetect = true;
        else if (answer == QLatin1String("no"))
            options.autodetect = false;
        else {
            *error = QStringLiteral("--autodetect takes yes or no, not '%1'").arg(parser.value(autodetect));
            return std::nullopt;
        }
    }
    options.screenshotFile = parser.value(screenshot);
    options.showPage = parser.value(page);
    options.minimized = parser.isSet(minimized);
    // Zero is accepted here; -1 stays reserved for "not given", which is why negative numbers are
    // refused.
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        options.quitAfterMs = parser.value(quitAfter).toInt(&ok);
        if (!ok || options.quitAfterMs < 0) {
            *error = QStringLiteral("--quit-after takes a number of milliseconds, not '%1'")
                         .arg(parser.value(quitAfter));
            return std::nullopt;
        }
    }
    // Unlike --quit-after, zero is refused, since the value is the length of a measurement.
    if (parser.isSet(statsAfter)) {
        bool ok = false;
        options.statsAfterMs = parser.value(statsAfter).toInt(&ok);
        if (!ok || options.statsAfterMs <= 0) {
            *error = QStringLiteral("--stats-after takes a positive number of milliseconds, not '%1'")
                         .arg(parser.value(statsAfter));
            return std::nullopt;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        *error = QStringLiteral("one file at a time, not %1").arg(files.size());
        return std::nullopt;
    }
    // Resolved against the working directory at this moment, so a later change of directory does
    // not matter. Whether the file exists is not checked.
    if (!files.isEmpty())
        options.file = QFileInfo(files.front()).absoluteFilePath();
    // A screenshot run must end by itself: "--screenshot a.png" alone gives 3000 ms, while an
    // added "--quit-after 500", or even 0, is kept.
    if (!options.screenshotFile.isEmpty() && options.quitAfterMs < 0)
        options.quitAfterMs = 3000;
    return options;
}

} // namespace orventa::shell::ui
