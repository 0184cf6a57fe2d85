/*
 * Gets parameter tables out of files and connected controllers and hands two of them to the
 * library for comparison. A file passes a size check and is then loaded into a temporary session,
 * while a controller is read in full, checked item by item and recorded only when the check
 * succeeds. Both routes leave the table in a session, and SnapshotOfSession takes it from there.
 * Failures are printed where they are found and reach the caller as nullopt or false.
 */
#include "cli_snapshot.h"

#include "cli_history.h"
#include "cli_options.h"
#include "cli_session_display.h"
#include "library/snapshot_diff.h"
#include "link/exchanges.h"
#include "platform/sleeper.h"

#include <cstdio>

namespace orventa::cli {

namespace {

// A session that never opens its port: for files only.
struct OfflineSession {
    // The member order matters: port is built on map and session on port, and members are
    // initialised in the order they are declared. The lister returns an empty list, so the map
    // finds no ports.
    platform::PortMap map{[] { return std::vector<std::string>{}; }};
    platform::PosixSerialPort port{map};
    session::ControllerSession session{port, platform::realSleeper()};
};

} // namespace

std::optional<std::vector<std::uint8_t>> ReadParameterFileChecked(const std::filesystem::path &file,
                                                                  const std::string &consequence) {
    const auto bytes = params::ReadFileBytes(file, params::kParameterFileSize);
    if (!bytes) {
        PrintError(file.string() + ": cannot be read" + consequence);
        return std::nullopt;
    }
    // A longer file passes, but one of 257 bytes is refused with its size in the message. The
    // caller's consequence text ends both messages.
    if (bytes->size() < params::kParameterFileSize) {
        PrintError(file.string() + ": holds " + std::to_string(bytes->size()) +
                   " bytes, but a parameter file has 258 (64 parameter words, 17 axis points, 84 map cells, "
                   "12 bands): not a parameter file" +
                   consequence);
        return std::nullopt;
    }
    return bytes;
}

std::optional<Snapshot> SnapshotOfFile(const std::filesystem::path &file) {
    // The bytes are dropped here: this call only supplies the precise message. ViewParameterFile
    // opens the file again, so its own status still has to be checked.
    if (!ReadParameterFileChecked(file, "")) {
        return std::nullopt;
    }
    OfflineSession offline;
    if (offline.session.ViewParameterFile(file) != params::FileStatus::Ok) {
        PrintError(file.string() + ": cannot be loaded");
        return std::nullopt;
    }
    return SnapshotOfSession(offline.session);
}

Snapshot SnapshotOfSession(session::ControllerSession &session) {
    return Snapshot{session.Image(), session.Maps(), session.FileBytes()};
}

bool ConfirmRead(CliConnection &connection, session::TReadCheck *check, const session::TReadScope &scope) {
    auto &session = connection.session();
    session::TReadCheck result = session.ConfirmRead(scope);
    // Taken before result is moved into check below, since the return value is still needed
    // afterwards.
    const bool confirmed = result.Confirmed();
    if (!confirmed) {
        // The first cause that applies is named, in the order silent, failing, timed out. With
        // none of them set, the message starts at the count of unconfirmed items.
        PrintError(std::string(result.Silent    ? "the controller stopped answering; "
                               : result.Failing ? "the replies kept failing their checks, the check gave up; "
                               : result.TimedOut
                                   ? "the line is too poor: the check gave up after " +
                                         std::to_string(session::kCheckTimeLimitMs / 1000) + " s; "
                                   : "") +
                   std::to_string(result.Unconfirmed.size()) +
                   " item(s) were not confirmed (no value led the others clearly): " +
                   session::ItemList(result.Unconfirmed));
    }
    // Filled on failure too, so a caller can see which items were left unconfirmed.
    if (check) {
        *check = std::move(result);
    }
    return confirmed;
}

bool ReadControllerChecked(CliConnection &connection, session::TReadCheck *check) {
    // Has to be set before the full read, whose replies it concerns.
    connection.session().SetCountFirstReplies(true);
    connection.session().ReadAllParameters();
    std::fprintf(stderr, "  checking every item: each is asked again until one value leads clearly\n");
    const bool confirmed = ConfirmRead(connection, check);
    if (confirmed) {
        RecordConfirmedRead(connection);
    }
    return confirmed;
}

std::string ParameterValueText(const params::TParameterImage &image, int index) {
    return library::ParameterValueText(image, index);
}

std::vector<std::string> DiffLines(const Snapshot &a, const Snapshot &b, const std::string &aName,
                                   const std::string &bName) {
    return library::DiffLines({a.Image, a.Maps}, {b.Image, b.Maps}, aName, bName);
}

} // namespace orventa::cli
