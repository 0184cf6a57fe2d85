// report: the configuration report of the connected controller or of a parameter file, as text on
// standard output, as an HTML file (the coloured lines of the report view) and as a PDF file (the
// printed page). A workshop can archive a report for every car from a script.

#include "cli_commands.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_session_display.h"
#include "cli_snapshot.h"
#include "report/report_lines.h"
#include "report/report_source.h"
#include "text/decimal_separator.h"
#include "text/safe_text.h"

#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#ifdef ORVENTA_CLI_PDF
#include "report/paper/report_paper.h"

#include <QGuiApplication>
#include <QtGlobal>
#endif

namespace orventa::cli {

namespace {

// The user's short date and long time, as the report's time stamp writes them.
std::string nowStamp() {
    std::setlocale(LC_TIME, "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64] = "";
    char time[64] = "";
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%X", &local);
    std::setlocale(LC_TIME, "C");
    return report::TimeStamp("", date, time);
}

bool writeHtml(const std::string &path, const std::vector<report::TReportLine> &lines,
               const std::string &title) {
    const std::string html = report::ReportHtml(lines, title);
    const auto *data = reinterpret_cast<const std::uint8_t *>(html.data());
    std::string error;
    if (!params::WriteWholeFile(path, std::span<const std::uint8_t>(data, html.size()), &error)) {
        PrintError(error + ": no HTML report was saved");
        return false;
    }
    std::printf("wrote %s (HTML, %zu lines)\n", path.c_str(), lines.size());
    return true;
}

bool writePdf(const std::string &path, const std::vector<std::string> &rows, const std::string &title) {
#ifdef ORVENTA_CLI_PDF
    if (!QGuiApplication::instance()) {
        // Fonts and the PDF page need a GUI application, never a display. The tool reports its own
        // failures; Qt's notes about the desktop session it runs without are left out.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "orventa-cli: %s\n", qPrintable(message));
        });
        std::fflush(stdout);
        static int argc = 1;
        static char name[] = "orventa-cli";
        static char *argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
    QString error;
    if (!report::paper::WriteReportPdf(rows, QString::fromStdString(path), QString::fromStdString(title),
                                       error)) {
        PrintError(error.toStdString() + ": no PDF report was saved");
        return false;
    }
    std::printf("wrote %s (PDF, one page, %zu rows)\n", path.c_str(), rows.size());
    return true;
#else
    (void)rows;
    (void)title;
    PrintError("cannot write " + path + ": this orventa-cli was built without Qt, which PDF output needs");
    return false;
#endif
}

} // namespace

int RunReport(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const bool fromController = args.takeFlag("--controller");
    const auto pdf = args.takeValue("--pdf", missing);
    bool missingHtml = false;
    const auto html = args.takeValue("--html", missingHtml);
    const auto &rest = args.rest();
    if (missing || missingHtml || !args.unknownOption().empty() ||
        (fromController ? !rest.empty() : rest.size() != 1)) {
        PrintError("usage: report --controller | FILE  [--pdf OUT] [--html OUT]");
        return kExitUsage;
    }

    const text::TMessageTable &messages = text::ProgramMessages();
    const char separator = text::ProgramDecimalSeparators().UiDecimalSeparator;
    report::TReportSource source = report::DefaultReportSource(messages, separator);

    CliConnection connection(global);
    CliSessionDisplay display;
    if (fromController) {
        if (!connection.connect())
            return kExitFailure;
        connection.session().SetDisplay(&display);
        std::fprintf(stderr, "reading the controller on %s\n",
                     connection.describePort(connection.chosenPort()).c_str());
        if (!ReadControllerChecked(connection))
            return kExitFailure;
        session::ControllerSession &session = connection.session();
        service::TCarDataFields car;
        service::ShowCarTexts(session.CarData(), car);
        service::ShowCarEngineData(session.CarData(), car);
        report::FillReportIdentity(source, session.FactoryTexts());
        report::FillReportCarData(source, car, messages);
        report::FillReportParameters(source, session.Image(), session.Connection().HardwareVersion,
                                     session.Connection().SoftwareVersion, separator);
    } else {
        // A file carries no identity and no car data: those show what the screens show before a
        // read, as when the desktop program opens a file without a controller.
        const auto snap = SnapshotOfFile(rest.front());
        if (!snap)
            return kExitFailure;
        report::FillReportParameters(source, snap->Image, 0, 0, separator);
    }
    source.Stamp = nowStamp();

    const auto lines = report::ReportLines(source);
    const std::string title = source.MsgReportHardware + " " + source.Stamp;
    if (fromController) {
        RecordControllerEvent(connection, library::EventKind::Report, "configuration report " + source.Stamp,
                              report::ReportPlainText(lines));
    }
    if (!pdf && !html) {
        // The car record's texts come from the controller: no control character reaches the terminal.
        std::printf("%s\n", text::TerminalSafe(report::ReportPlainText(lines), true).c_str());
        return kExitOk;
    }
    bool ok = true;
    if (html)
        ok = writeHtml(*html, lines, title) && ok;
    if (pdf)
        ok = writePdf(*pdf, report::PrintRows(source), title) && ok;
    return ok ? kExitOk : kExitFailure;
}

} // namespace orventa::cli
