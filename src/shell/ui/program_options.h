#pragma once
// The desktop program's command line.

#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

namespace orventa::shell::ui {

struct ProgramOptions {
    bool simulate = false;          // the embedded virtual controller on COM1
    bool simulateDrive = false;     // its car on the map-tuning drive, with fuel pairs
    QStringList portAssignments;    // "COMn=PATH", in order
    std::optional<bool> autodetect; // answers the start-up question
    QString screenshotFile;         // grab the main window to this PNG ...
    int quitAfterMs = -1;           // ... and/or quit this long after start-up
    QString showPage;               // page to open at start, by its object name (TabSheet2)
    int statsAfterMs = -1;          // print the run statistics over this interval, then quit
    bool minimized = false;         // the main window comes up minimised
    QString file;                   // a parameter file to view or a datalog to replay, made absolute
};

// Parses the application's arguments. On a malformed line returns nullopt with a message in
// `error`; --help and --version print and exit as usual.
std::optional<ProgramOptions> ParseProgramOptions(const QCoreApplication &app, QString *error);

} // namespace orventa::shell::ui
