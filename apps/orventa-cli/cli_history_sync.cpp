// `history sync` and `history server`: the workshop library shared by the workshop's PCs through a
// PostgreSQL server; and the notice, at a confirmed read, that another PC wrote to the controller or
// car since this PC last saw it.

#include "cli_history.h"

#include "library/outbox.h"
#include "library/postgres_store.h"
#include "library/server_uri.h"

#include <cstdio>
#include <ctime>

namespace orventa::cli {

namespace {

// A text from another PC (or the server) on the terminal: control characters are shown as '?'.
std::string printable(const std::string &text) {
    // Each byte is replaced in place, so the text keeps its length: the four bytes of ESC "[2J"
    // come out as "?[2J" and cannot clear the screen. A newline becomes '?' as well, which keeps a
    // foreign text within its line.
    std::string out = text;
    for (char &c : out) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
        // there, count as below 0x20 and turn into '?'. As unsigned, bytes from 0x80 up pass
        // unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = '?';
        }
    }
    return out;
}

// Milliseconds since the epoch as date and time in this PC's own time zone. The division drops the
// fraction, so 1999 ms counts as second 1; the 19 characters of the format fit the buffer with
// room to spare.
std::string localTime(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Names the place the server address came from. A variable that is set but empty counts as not set
// here, so the path of the setting file is given then.
std::string sourceOfUri() {
    if (const char *env = std::getenv("ORVENTA_LIBRARY_SERVER"); env && *env) {
        return "ORVENTA_LIBRARY_SERVER";
    }
    return library::LibraryServerSettingPath().string();
}

const char *const kServerUsage = "usage: history server [URI | --clear | --setup-sql]";

} // namespace

int RunHistorySync(CommandArgs &args) {
    const bool resend = args.takeFlag("--resend");
    // takeFlag has removed the known flag by now, so whatever is left over is a mistake. The
    // checks that follow go from the command line to the setting, the build and the local library,
    // all before a store is made.
    if (!args.rest().empty() || !args.unknownOption().empty()) {
        PrintError("usage: history sync [--resend]");
        return kExitUsage;
    }
    const auto uri = library::LibraryServerUri();
    if (!uri) {
        PrintError("no library server is set (ORVENTA_LIBRARY_SERVER or `history server URI`): the library "
                   "is only on this PC");
        return kExitFailure;
    }
    if (!library::PostgresStore::Available()) {
        PrintError("this orventa-cli was built without the PostgreSQL client library: the library stays on "
                   "this PC");
        return kExitFailure;
    }
    auto &lib = CliLibrary();
    if (!lib.Writable()) {
        PrintError("the workshop library cannot record: " + lib.Problem());
        return kExitFailure;
    }
    library::PostgresStore store({*uri, 5});
    if (resend) {
        // The server was restored from an older backup: this PC's events go again (the server keeps
        // each once) and the server's are read from the start.
        const auto again = lib.ResendToServer(store.Name());
        // An empty result means failure, while 0 is a valid answer and prints "0 events". This has
        // to come before Sync(), so that the events marked here go out in the same run.
        if (!again) {
            PrintError("the workshop library cannot be changed: " + lib.Problem());
            return kExitFailure;
        }
        std::printf("%d event%s of this PC to send again\n", *again, *again == 1 ? "" : "s");
    }
    library::Outbox outbox(lib, store);
    const auto result = outbox.Sync();
    // The counts are printed before the result is judged, so a sync that broke off halfway still
    // shows what got through.
    std::printf("sent %d, received %d, waiting %d\n", result.Sent, result.Received, result.Waiting);
    if (!result.Done) {
        PrintError(store.Name() + ": " + library::StoreProblemText(result.Problem) + " (" +
                   printable(result.ProblemText) + "); the events are kept and go with the next sync");
        return kExitFailure;
    }
    // A sync that ran to its end but left events waiting also exits with failure, so a script can
    // tell "all sent" from "some still here" by the exit code alone.
    return result.Waiting == 0 ? kExitOk : kExitFailure;
}

int RunHistoryServer(CommandArgs &args) {
    const bool clear = args.takeFlag("--clear");
    const bool setupSql = args.takeFlag("--setup-sql");
    const auto &rest = args.rest();
    // The two flags and the URI exclude each other, so their sum may be at most 1: `--clear URI`
    // gives 1 + 0 + 1 = 2 and prints the usage, no argument gives 0 and shows the current state.
    // The test for unknown options comes first because a mistyped flag would otherwise be saved as
    // the URI.
    if (!args.unknownOption().empty() || rest.size() > 1 ||
        (clear ? 1 : 0) + (setupSql ? 1 : 0) + rest.size() > 1) {
        PrintError(kServerUsage);
        return kExitUsage;
    }
    if (setupSql) {
        std::fputs(std::string(library::ServerSetupSql()).c_str(), stdout);
        return kExitOk;
    }
    if (clear || !rest.empty()) {
        std::string error;
        const std::string uri = clear ? std::string() : rest[0];
        if (!library::SaveLibraryServerUri(uri, error)) {
            PrintError(error);
            return kExitFailure;
        }
        if (clear) {
            std::printf("no library server set: the library is only on this PC\n");
        } else {
            std::printf("library server set: %s\n(a password the server asks for is read from ~/.pgpass; "
                        "`history sync` sends and receives now)\n",
                        printable(uri).c_str());
        }
        // The setting is saved even while the variable overrides it; without this note the user
        // would wonder why the new address has no effect.
        if (const char *env = std::getenv("ORVENTA_LIBRARY_SERVER"); env && *env) {
            std::printf("note: ORVENTA_LIBRARY_SERVER is set and is used instead\n");
        }
        return kExitOk;
    }
    const auto uri = library::LibraryServerUri();
    auto &lib = CliLibrary();
    if (!uri) {
        std::printf("no library server set: only on this PC\n");
    } else {
        std::printf("server %s (from %s)\n", printable(library::UriWithoutPassword(*uri)).c_str(),
                    sourceOfUri().c_str());
        // The count comes from the local library and no store is opened here, so the state can be
        // shown while the server is out of reach.
        const int waiting = lib.UnsentCount();
        std::printf("this PC %s: %s\n", printable(lib.Pc()).c_str(),
                    waiting == 0 ? "all sent" : (std::to_string(waiting) + " waiting").c_str());
    }
    return kExitOk;
}

void PrintEventOrigin(const library::EventRow &event) {
    std::printf("pc %s (%s)\n", printable(event.Pc).c_str(), event.Sent ? "on the server" : "not sent");
}

void NoteOtherPcWrites(library::WorkshopLibrary &lib, const library::NewEvent &event) {
    // The note is an extra to the read that caused it: with an unreadable library it is left out
    // silently and the caller carries on.
    if (!lib.Readable()) {
        return;
    }
    // Kept optional so that "no controller in this event" stays distinct from a controller whose
    // serial number is 0.
    const std::optional<std::uint16_t> serial =
        event.Controller ? std::optional<std::uint16_t>(event.Controller->Serial) : std::nullopt;
    const std::string registration = event.Car ? event.Car->Registration : std::string();
    // One more row is asked for than is printed: three are shown, and a fourth only proves that
    // there are more.
    const auto writes = lib.WritesByOtherPcs(serial, registration, 4);
    for (std::size_t i = 0; i < writes.size() && i < 3; ++i) {
        const auto &w = writes[i];
        // The notes go to stderr, so they don't mix with a command's output on stdout. A write is
        // put down to the controller when its serial number matches the one just read; otherwise
        // it was found through the car.
        std::fprintf(stderr, "orventa-cli: note: %s wrote to this %s on %s after this PC last saw it: %s\n",
                     printable(w.Pc).c_str(),
                     serial && w.Controller && w.Controller->Serial == *serial ? "controller" : "car",
                     localTime(w.TimeMs).c_str(), printable(w.Summary).c_str());
    }
    if (writes.size() > 3) {
        std::fprintf(stderr, "orventa-cli: note: and more (`history --serial %u`)\n",
                     serial ? static_cast<unsigned>(*serial) : 0u);
    }
}

} // namespace orventa::cli
