#pragma once
// The workshop library from the terminal: what the commands record by themselves (a confirmed read,
// a write, a report, error codes, a datalog) and the `history` command that shows, compares,
// exports, restores and imports what was recorded.

#include "cli_connection.h"
#include "cli_snapshot.h"
#include "library/workshop_library.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orventa::cli {

// The library of this run, opened at its first use. Trouble with it is said once on stderr; the
// command then goes on without it.
library::WorkshopLibrary &CliLibrary();

// Records an event of the connected controller: its identity (the serial number read when no full
// read has yet), and the car of the last full read.
void RecordControllerEvent(CliConnection &connection, library::NewEvent event);
// The same for an event without images.
void RecordControllerEvent(CliConnection &connection, library::EventKind kind, std::string summary,
                           std::string details = {}, std::string path = {}, bool confirmed = true);
// The full read just confirmed: the image and maps the controller holds.
void RecordConfirmedRead(CliConnection &connection);
// A write from `before` to `after` (nullptr: nothing usable was read back) with the items that
// changed; `confirmed` when everything was read back as sent. `notes` add what did not take.
void RecordWrite(CliConnection &connection, library::EventKind kind, const std::string &what,
                 const Snapshot &before, const Snapshot *after, bool confirmed,
                 const std::vector<std::string> &notes = {});
// A datalog written or opened, with no controller attached.
void RecordDatalog(library::EventKind kind, const std::filesystem::path &file, const std::string &summary);

int RunHistory(const GlobalOptions &global, CommandArgs args);

// cli_history_sync.cpp: `history sync`, `history server`, and the note at a confirmed read that
// another PC wrote to this controller or car after this PC last saw it (on stderr).
int RunHistorySync(CommandArgs &args);
int RunHistoryServer(CommandArgs &args);
void NoteOtherPcWrites(library::WorkshopLibrary &lib, const library::NewEvent &event);
// "pc NAME (on the server | waiting to be sent)" for `history show`.
void PrintEventOrigin(const library::EventRow &event);

} // namespace orventa::cli
