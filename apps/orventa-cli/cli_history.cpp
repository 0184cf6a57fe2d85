// `history`: the workshop library's cars, controllers and events; and the recording the other
// commands do by themselves.

#include "cli_history.h"

#include "cli_commands.h"
#include "cli_json.h"
#include "cli_session_display.h"
#include "library/car_facts.h"
#include "library/folder_import.h"
#include "library/snapshot_diff.h"
#include "params/parameter_file.h"
#include "service/identity.h"
#include "text/safe_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace orventa::cli {

namespace {

// A text of the library (from a controller's car record, a file name, a summary) as the terminal
// may show it.
std::string shown(std::string_view text) {
    return text::TerminalSafe(text);
}
// Hands out C strings for printf from a ring of eight static buffers. A pointer stays good only
// until the eighth later call reuses its buffer, so it must be printed at once and not kept. One
// printf may hold at most eight results; the car heading in runList takes up to five.
const char *shownC(std::string_view text) {
    static std::string buffers[8];
    static int next = 0;
    auto &b = buffers[next++ % 8];
    b = shown(text);
    return b.c_str();
}

// Set by `history restore` for the write it hands to write-params.
struct PendingOrigin {
    // Replaces the kind that the write command passes to RecordWrite, so a restore is not listed
    // as an ordinary file write.
    library::EventKind Kind = library::EventKind::FileWrite;
    // Replaces the caller's label at the start of the event's summary.
    std::string What;
};
// One slot for the whole run: runRestore fills it and RecordWrite takes it and empties it, so it
// marks only the next recorded write. It carries the origin past RunWriteParams, whose arguments
// have no place for it.
std::optional<PendingOrigin> &nextWriteOrigin() {
    static std::optional<PendingOrigin> origin;
    return origin;
}

// Puts the line break before a line, and only once there is text, so the result never gets a
// trailing break from here: {"a", "b"} becomes "a\nb". Empty lines at the start therefore leave no
// trace. RecordWrite stores this form as Details, and eventJson splits it again.
std::string joinLines(const std::vector<std::string> &lines) {
    std::string text;
    for (const auto &line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

// A library time (milliseconds since the epoch) as the fitter's local time, or as UTC for scripts.
std::string formatTime(std::int64_t ms, bool utc) {
    // Whole seconds only: 1999 ms becomes second 1. Scripts that need the milliseconds get them
    // from time_ms in eventJson.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (utc)
        gmtime_r(&seconds, &tm);
    else
        localtime_r(&seconds, &tm);
    // With a four-digit year the UTC form takes 20 characters and the local form 19, which is also
    // the width of the TIME column in printEvents.
    char text[32];
    std::strftime(text, sizeof text, utc ? "%Y-%m-%dT%H:%M:%SZ" : "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::string localTime(std::int64_t ms) {
    return formatTime(ms, false);
}

std::string utcTime(std::int64_t ms) {
    return formatTime(ms, true);
}

// Hardware is shown in hexadecimal and software in decimal: serial 1234, hardware 18, software 42
// reads "serial 1234 hw 0x12 sw 42". An event without controller facts shows "-", so the column is
// never blank.
std::string controllerText(const std::optional<library::ControllerFacts> &c) {
    if (!c) {
        return "-";
    }
    char text[48];
    std::snprintf(text, sizeof text, "serial %u hw 0x%02X sw %d", static_cast<unsigned>(c->Serial),
                  static_cast<unsigned>(c->Hardware), c->Software);
    return text;
}

// The same facts for scripts, with hardware as a plain decimal number (18, not 0x12) because JSON
// has no hexadecimal numbers. No controller is null rather than a missing key.
std::string controllerJson(const std::optional<library::ControllerFacts> &c) {
    if (!c) {
        return "null";
    }
    return "{\"serial\": " + std::to_string(c->Serial) + ", \"hardware\": " + std::to_string(c->Hardware) +
           ", \"software\": " + std::to_string(c->Software) + "}";
}

// Builds one JSON object for both the list and `history show`. The texts go through JsonString,
// not through the terminal filter that the printed forms use. The images are reported only as
// has_before and has_after; their bytes are not part of the output.
std::string eventJson(const library::EventRow &e, bool withDetails) {
    std::string out = "{\"id\": " + std::to_string(e.Id) + ", \"time\": " + JsonString(utcTime(e.TimeMs)) +
                      ", \"time_ms\": " + std::to_string(e.TimeMs) +
                      ", \"kind\": " + JsonString(library::EventKindName(e.Kind)) +
                      ", \"confirmed\": " + (e.Confirmed ? "true" : "false") +
                      ", \"controller\": " + controllerJson(e.Controller) +
                      ", \"registration\": " + JsonString(e.Registration) +
                      ", \"summary\": " + JsonString(e.Summary) + ", \"path\": " + JsonString(e.Path) +
                      ", \"has_before\": " + (e.HasBefore ? "true" : "false") +
                      ", \"has_after\": " + (e.HasAfter ? "true" : "false") +
                      ", \"pc\": " + JsonString(e.Pc) + ", \"sent\": " + (e.Sent ? "true" : "false");
    // Only runShow asks for the details; the list leaves the key out altogether, so a script can
    // tell "not given" from an empty array.
    if (withDetails) {
        out += ", \"details\": [";
        std::size_t start = 0;
        bool first = true;
        // Cuts Details at each line break. For "a\nb" the first round takes "a" and moves start to
        // 2; the second finds no break, takes "b" and sets start to the size, which ends the loop.
        // Empty lines in the middle are kept as "", a final break adds no item, and empty Details
        // give [].
        while (start < e.Details.size()) {
            const auto end = e.Details.find('\n', start);
            const auto line =
                e.Details.substr(start, end == std::string::npos ? std::string::npos : end - start);
            out += (first ? "" : ", ") + JsonString(line);
            first = false;
            start = end == std::string::npos ? e.Details.size() : end + 1;
        }
        out += "]";
    }
    return out + "}";
}

// A page or map edit is written without a read-back by design: that is no failed confirmation.
bool writtenWithoutReadBack(const library::EventRow &e) {
    return !e.Confirmed &&
           (e.Kind == library::EventKind::ParameterEdit || e.Kind == library::EventKind::MapEdit);
}

// The kind is tested first, so an unconfirmed event that is no write gets no tag. The texts begin
// with a blank because printEvents appends them directly to the summary.
const char *checkTag(const library::EventRow &e) {
    if (!library::IsWrite(e.Kind) || e.Confirmed) {
        return "";
    }
    return writtenWithoutReadBack(e) ? " [not read back]" : " [NOT CONFIRMED]";
}

// The widths pad but do not cut: a longer registration or kind pushes the rest of its row to the
// right instead of losing characters.
void printEvents(const std::vector<library::EventRow> &events) {
    std::printf("%6s  %-19s  %-16s  %-30s  %-12s  %s\n", "ID", "TIME", "KIND", "CONTROLLER", "CAR",
                "SUMMARY");
    for (const auto &e : events) {
        // The temporary strings behind each c_str() live until the end of this statement, so
        // printf may read them; storing such a pointer for later would leave it dangling.
        std::printf("%6lld  %-19s  %-16s  %-30s  %-12s  %s%s\n", static_cast<long long>(e.Id),
                    localTime(e.TimeMs).c_str(), std::string(library::EventKindName(e.Kind)).c_str(),
                    controllerText(e.Controller).c_str(),
                    e.Registration.empty() ? "-" : shownC(e.Registration), shownC(e.Summary), checkTag(e));
    }
    std::printf("%zu event%s\n", events.size(), events.size() == 1 ? "" : "s");
}

// `head` is pasted in straight after the opening brace, so it must be empty or end in a comma and
// blank, as the "car" member built in runList does.
void printEventsJson(const std::vector<library::EventRow> &events, const std::string &head) {
    std::string out = "{" + head + "\"events\": [\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        // JSON allows no comma after the last item: with two events only index 0 gets one.
        out += "  " + eventJson(events[i], false) + (i + 1 < events.size() ? ",\n" : "\n");
    }
    // Written with fputs, so a percent sign in a summary or path is not taken for a printf format.
    std::fputs((out + "]}\n").c_str(), stdout);
}

std::string carJson(const library::CarRow &car) {
    return "{\"registration\": " + JsonString(car.Facts.Registration) +
           ", \"make\": " + JsonString(car.Facts.Make) + ", \"model\": " + JsonString(car.Facts.Model) +
           ", \"installed\": " + JsonString(car.Facts.InstallDate) +
           ", \"installer\": " + JsonString(car.Facts.Installer) +
           ", \"first_seen\": " + JsonString(utcTime(car.FirstSeenMs)) +
           ", \"last_seen\": " + JsonString(utcTime(car.LastSeenMs)) + "}";
}

// The library for `history`: a library that cannot even be read is an error of the command.
library::WorkshopLibrary *readableLibrary() {
    // Gives a pointer to the library that CliLibrary owns; callers must not delete it. On nullptr
    // the error is already printed, so they only choose an exit code.
    auto &lib = CliLibrary();
    if (!lib.Readable()) {
        PrintError("the workshop library cannot be read: " + lib.Problem());
        return nullptr;
    }
    return &lib;
}

// A read that ended on an error: what came back is not the whole history and is not shown as if it
// were.
bool readBroken(const library::WorkshopLibrary &lib) {
    // To be asked after a query and before its result is used: an empty answer alone does not tell
    // "nothing recorded" from "the read failed". It prints the error itself, so callers just
    // return.
    if (!lib.ReadFailed()) {
        return false;
    }
    PrintError("the workshop library cannot be read in full: " +
               (lib.Problem().empty() ? std::string("a read failed") : lib.Problem()) +
               "; its history is not shown");
    return true;
}

// Takes 1 to 2147483647 and refuses 0. It prints its own message for bad text, which is why the
// callers return kExitUsage without another one.
std::optional<std::int64_t> parseId(const std::string &text) {
    const auto id = ParseUnsigned(text, 0x7FFFFFFF);
    if (!id || *id == 0) {
        PrintError("'" + text + "' is no event id (the ID column of `history`)");
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*id);
}

// The image an event holds: what a read found, or what a write left (else what it found before).
std::optional<library::EventRow> eventWithImage(library::WorkshopLibrary &lib, std::int64_t id) {
    auto event = lib.EventById(id);
    // Comes before the test for a missing event, or a failed read would be reported as an id that
    // does not exist.
    if (readBroken(lib)) {
        return std::nullopt;
    }
    if (!event) {
        PrintError("no event " + std::to_string(id) + " in the workshop library");
        return std::nullopt;
    }
    // From here on at least one of the two images is present, which is what imageOf needs.
    if (!event->After && !event->Before) {
        PrintError("event " + std::to_string(id) + " (" + std::string(library::EventKindName(event->Kind)) +
                   ") holds no parameter image");
        return std::nullopt;
    }
    return event;
}

// The event must hold an image, as eventWithImage ensures; with neither, the second branch would
// dereference an empty optional. The reference points into the event, so the event has to outlive
// it.
const library::SnapshotBytes &imageOf(const library::EventRow &event) {
    return event.After ? *event.After : *event.Before;
}

// A temporary parameter file, removed with this object.
class TempParameterFile {
public:
    TempParameterFile(const library::SnapshotBytes &bytes, const std::string &name) {
        // mkdtemp writes the chosen name over the X characters, so this has to be a modifiable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/orventa-history.XXXXXX";
        if (const char *made = ::mkdtemp(dir)) {
            dir_ = made;
            path_ = dir_ / name;
            if (!params::WriteWholeFile(path_, bytes)) {
                // An empty path tells runRestore that there is no usable file. dir_ stays set, so
                // the destructor still removes the directory that was already made.
                path_.clear();
            }
        }
    }
    ~TempParameterFile() {
        std::error_code ec;
        if (!dir_.empty()) {
            // The form with an error code is used so that a failed removal does not throw out of
            // the destructor.
            std::filesystem::remove_all(dir_, ec);
        }
    }
    const std::filesystem::path &path() const { return path_; }

private:
    // Two separate states: an empty dir_ means nothing to remove, an empty path_ means no file to
    // hand on.
    std::filesystem::path dir_, path_;
};

// Decodes a stored image into its parameters and maps and keeps the raw bytes beside them, giving
// the same Snapshot type that a connected session yields, so DiffLines can compare either with the
// other.
std::optional<Snapshot> snapshotOfImage(const library::SnapshotBytes &bytes) {
    auto view = library::ViewOfSnapshot(bytes);
    return Snapshot{std::move(view.Image), std::move(view.Maps), bytes};
}

// Takes its options out first, so anything left in rest() is a usage error. Then it goes one of
// three ways: a search over cars and controllers, the events of all controllers with one serial
// number, or the events of one car or of the whole library.
int runList(CommandArgs &args) {
    bool missing = false;
    const auto car = args.takeValue("--car", missing);
    const auto serial = args.takeValue("--serial", missing);
    const auto search = args.takeValue("--search", missing);
    const auto limitText = args.takeValue("--limit", missing);
    const bool json = args.takeFlag("--json");
    // The sum counts the selectors given: --car with --serial makes 2 and is refused, one or none
    // goes on.
    if (missing || !args.rest().empty() || (car ? 1 : 0) + (serial ? 1 : 0) + (search ? 1 : 0) > 1) {
        PrintError("usage: history [--car REG | --serial N | --search TEXT] [--limit N] [--json]");
        return kExitUsage;
    }
    int limit = 50;
    if (limitText) {
        const auto n = ParseUnsigned(*limitText, 100000);
        if (!n || *n == 0) {
            PrintError("--limit wants a number of events from 1 to 100000");
            return kExitUsage;
        }
        limit = static_cast<int>(*n);
    }
    auto *lib = readableLibrary();
    if (!lib) {
        return kExitFailure;
    }
    // Looks for the registration as a whole. If there is no such car, the text given to --car is
    // used as a search text below, so part of a registration still leads somewhere.
    const bool carKnown = car && lib->CarByRegistration(*car);
    // Checked before carKnown is used, since a failed lookup would otherwise pass for an unknown
    // car and start a search.
    if (readBroken(*lib)) {
        return kExitFailure;
    }
    if (search || (car && !carKnown)) {
        // Cars and controllers matching a part of a registration, make, model or a serial number.
        const std::string text = search ? *search : *car;
        const auto cars = lib->FindCars(text, limit);
        // Only text that reads as a number up to 65535 is also tried as a serial number: "1234"
        // looks for cars and controllers, "blue" for cars alone.
        const auto number = ParseUnsigned(text, 0xFFFF);
        if (readBroken(*lib)) {
            return kExitFailure;
        }
        const auto controllers = number ? lib->FindControllers(static_cast<std::uint16_t>(*number))
                                        : std::vector<library::ControllerRow>{};
        if (readBroken(*lib)) {
            return kExitFailure;
        }
        if (json) {
            std::string out = "{\"cars\": [";
            for (std::size_t i = 0; i < cars.size(); ++i) {
                out += (i ? ", " : "") + carJson(cars[i]);
            }
            out += "], \"controllers\": [";
            for (std::size_t i = 0; i < controllers.size(); ++i) {
                out += (i ? ", " : "") + controllerJson(controllers[i].Facts);
            }
            std::fputs((out + "]}\n").c_str(), stdout);
        } else {
            for (const auto &c : cars) {
                std::printf("car %-12s %s %s, last seen %s\n", shownC(c.Facts.Registration),
                            shownC(c.Facts.Make), shownC(c.Facts.Model), localTime(c.LastSeenMs).c_str());
            }
            for (const auto &c : controllers) {
                std::printf("controller %s, last seen %s\n", controllerText(c.Facts).c_str(),
                            localTime(c.LastSeenMs).c_str());
            }
            if (cars.empty() && controllers.empty()) {
                std::printf("nothing in the workshop library matches '%s'\n", shownC(text));
            }
        }
        // For --car, finding no car is a failure even if a controller's serial number matched. A
        // --search that finds nothing still ends with kExitOk.
        return car && cars.empty() ? kExitFailure : kExitOk;
    }
    library::EventFilter filter;
    filter.Limit = limit;
    std::string head;
    if (car) {
        const auto row = lib->CarByRegistration(*car);
        if (!row) {
            // The return value is not needed, as the command fails either way; the call is there
            // to print the error if the lookup broke.
            readBroken(*lib);
            return kExitFailure;
        }
        filter.CarId = row->Id;
        // Ends in a comma and blank because "events" follows directly in printEventsJson.
        head = "\"car\": " + carJson(*row) + ", ";
        if (!json) {
            std::printf("car %s: %s %s, installed %s by %s, first seen %s\n", shownC(row->Facts.Registration),
                        shownC(row->Facts.Make), shownC(row->Facts.Model),
                        row->Facts.InstallDate.empty() ? "-" : shownC(row->Facts.InstallDate),
                        row->Facts.Installer.empty() ? "-" : shownC(row->Facts.Installer),
                        localTime(row->FirstSeenMs).c_str());
        }
    } else if (serial) {
        const auto number = ParseUnsigned(*serial, 0xFFFF);
        if (!number) {
            PrintError("--serial wants a serial number from 0 to 65535");
            return kExitUsage;
        }
        const auto controllers = lib->FindControllers(static_cast<std::uint16_t>(*number));
        if (readBroken(*lib)) {
            return kExitFailure;
        }
        // An unknown serial number is an error here, whereas a known controller without events
        // gives an empty list and kExitOk.
        if (controllers.empty()) {
            PrintError("no controller with serial number " + *serial + " in the workshop library");
            return kExitFailure;
        }
        // Hardware variants sharing a serial number are listed one after the other.
        std::vector<library::EventRow> events;
        for (const auto &c : controllers) {
            // The filter is reused and only the controller changes, so the limit counts for each
            // controller: two of them with --limit 50 can give 100 events. They are appended in
            // the order of the controllers and not sorted together by time.
            filter.ControllerId = c.Id;
            const auto some = lib->Events(filter);
            if (readBroken(*lib)) {
                return kExitFailure;
            }
            events.insert(events.end(), some.begin(), some.end());
        }
        if (json) {
            printEventsJson(events, "");
        } else {
            printEvents(events);
        }
        return kExitOk;
    }
    const auto events = lib->Events(filter);
    if (readBroken(*lib)) {
        return kExitFailure;
    }
    if (json) {
        printEventsJson(events, head);
    } else {
        printEvents(events);
    }
    return kExitOk;
}

int runShow(CommandArgs &args) {
    const bool json = args.takeFlag("--json");
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError("usage: history show ID [--json]");
        return kExitUsage;
    }
    const auto id = parseId(args.rest()[0]);
    // A bad id skips opening the library. Both failures arrive as nullptr, and the id then decides
    // between kExitUsage and kExitFailure; each has already printed its message.
    auto *lib = id ? readableLibrary() : nullptr;
    if (!lib) {
        return id ? kExitFailure : kExitUsage;
    }
    const auto event = lib->EventById(*id);
    if (readBroken(*lib)) {
        return kExitFailure;
    }
    if (!event) {
        PrintError("no event " + args.rest()[0] + " in the workshop library");
        return kExitFailure;
    }
    if (json) {
        std::fputs((eventJson(*event, true) + "\n").c_str(), stdout);
        return kExitOk;
    }
    std::printf("event %lld: %s\n", static_cast<long long>(event->Id),
                std::string(library::EventKindName(event->Kind)).c_str());
    std::printf("time %s\n", localTime(event->TimeMs).c_str());
    std::printf("controller %s\n", controllerText(event->Controller).c_str());
    std::printf("car %s\n", event->Registration.empty() ? "-" : shownC(event->Registration));
    PrintEventOrigin(*event);
    if (library::IsWrite(event->Kind)) {
        std::printf("confirmed %s\n", event->Confirmed                 ? "yes (read back as sent)"
                                      : writtenWithoutReadBack(*event) ? "no (written without a read-back)"
                                                                       : "NO");
    }
    if (!event->Path.empty()) {
        std::printf("file %s\n", shownC(event->Path));
    }
    std::printf("summary %s\n", shownC(event->Summary));
    // Tested from both images down to none, so "yes" means only an after image, as a confirmed
    // read records it.
    std::printf("image %s\n", event->Before && event->After ? "before and after"
                              : event->After                ? "yes"
                              : event->Before               ? "before only"
                                                            : "none");
    if (!event->Details.empty()) {
        std::printf("\n%s\n", text::TerminalSafe(event->Details, true).c_str());
    } else if (event->Before && event->After) {
        // Recorded by the desktop program with its images only: what changed, worked out here.
        const auto before = snapshotOfImage(*event->Before);
        const auto after = snapshotOfImage(*event->After);
        if (before && after) {
            std::printf("\n%s\n", joinLines(DiffLines(*before, *after, "before", "after")).c_str());
        }
    }
    return kExitOk;
}

// Compares two events, one event with the connected controller, or the two images of a single
// event. The exit code is the answer for scripts: kExitOk for no difference, kExitFailure for at
// least one, and kExitUsage for whatever kept the comparison from being made.
int runDiff(const GlobalOptions &global, CommandArgs &args) {
    const bool againstController = args.takeFlag("--controller");
    const auto &rest = args.rest();
    // With --controller the second side is the controller, so one id is the most allowed; without
    // it there may be two.
    if (!args.unknownOption().empty() || rest.empty() || rest.size() > (againstController ? 1u : 2u)) {
        PrintError("usage: history diff ID [ID | --controller]");
        return kExitUsage;
    }
    const auto id = parseId(rest[0]);
    // Stays empty both when no second id was given and when it was bad; the size test on the next
    // line tells the two apart.
    const auto other = rest.size() == 2 ? parseId(rest[1]) : std::optional<std::int64_t>{};
    if (!id || (rest.size() == 2 && !other)) {
        return kExitUsage;
    }
    auto *lib = readableLibrary();
    const auto event = lib ? eventWithImage(*lib, *id) : std::nullopt;
    if (!event) {
        return kExitUsage;
    }
    std::optional<Snapshot> a, b;
    std::string aName = "#" + rest[0], bName;
    CliConnection connection(global);
    CliSessionDisplay display;
    if (againstController) {
        a = snapshotOfImage(imageOf(*event));
        // The connection object exists for each diff, but the controller is contacted only here,
        // after the stored image has been found.
        if (!a || !connection.connect()) {
            return kExitUsage;
        }
        connection.session().SetDisplay(&display);
        if (!ReadControllerChecked(connection)) {
            return kExitUsage;
        }
        // Taken after the checked read, as the session has to hold the controller's present data
        // before it is made into a snapshot.
        b = SnapshotOfSession(connection.session());
        bName = "controller";
    } else if (other) {
        const auto second = eventWithImage(*lib, *other);
        if (!second) {
            return kExitUsage;
        }
        a = snapshotOfImage(imageOf(*event));
        b = snapshotOfImage(imageOf(*second));
        bName = "#" + rest[1];
    } else {
        // eventWithImage promises only one image, but comparing an event with itself needs both. A
        // read, for instance, holds only what it found.
        if (!event->Before || !event->After) {
            PrintError("event " + rest[0] +
                       " holds one image; compare it with another event or --controller");
            return kExitUsage;
        }
        a = snapshotOfImage(*event->Before);
        b = snapshotOfImage(*event->After);
        aName = "before";
        bName = "after";
    }
    if (!a || !b) {
        return kExitUsage;
    }
    const auto lines = DiffLines(*a, *b, aName, bName);
    for (const auto &line : lines) {
        std::printf("%s\n", line.c_str());
    }
    // Counts the lines from DiffLines, so this number and the exit code below agree.
    std::printf("%zu difference%s\n", lines.size(), lines.size() == 1 ? "" : "s");
    return lines.empty() ? kExitOk : kExitFailure;
}

int runExport(CommandArgs &args) {
    if (args.rest().size() != 2 || !args.unknownOption().empty()) {
        PrintError("usage: history export ID FILE");
        return kExitUsage;
    }
    const auto id = parseId(args.rest()[0]);
    auto *lib = id ? readableLibrary() : nullptr;
    const auto event = lib ? eventWithImage(*lib, *id) : std::nullopt;
    if (!event) {
        return id ? kExitFailure : kExitUsage;
    }
    std::string error;
    const std::string file = args.rest()[1];
    // For an event with both images the file gets the after image; the before image is exported
    // only when it is the only one.
    if (!params::WriteWholeFile(file, imageOf(*event), &error)) {
        PrintError(error + "; nothing was saved");
        return kExitFailure;
    }
    std::printf("wrote %s (258 bytes, the image of event %lld)\n", file.c_str(), static_cast<long long>(*id));
    return kExitOk;
}

// Puts the chosen image into a temporary file and runs the ordinary parameter file write on it, so
// a restore takes the same path as that command. For a write event this sends the image left by
// that write, not the one before it; the latter is used only when there is no after image.
int runRestore(const GlobalOptions &global, CommandArgs &args) {
    const bool yes = args.takeFlag("--yes");
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError("usage: history restore ID [--yes]");
        return kExitUsage;
    }
    const auto id = parseId(args.rest()[0]);
    auto *lib = id ? readableLibrary() : nullptr;
    const auto event = lib ? eventWithImage(*lib, *id) : std::nullopt;
    if (!event) {
        return id ? kExitFailure : kExitUsage;
    }
    // Has to live until RunWriteParams has returned, since the destructor deletes the file. As a
    // local of this function it is destroyed only after the return expression has been worked out.
    TempParameterFile file(imageOf(*event), "event-" + args.rest()[0] + ".secp");
    if (file.path().empty()) {
        PrintError("cannot make a temporary file for the snapshot; nothing was sent");
        return kExitFailure;
    }
    // The confirmed write of a parameter file, recorded as this restore.
    nextWriteOrigin() = PendingOrigin{library::EventKind::Restore, "restore of event " + args.rest()[0]};
    std::vector<std::string> writeArgs{file.path().string()};
    if (yes) {
        writeArgs.push_back("--yes");
    }
    return RunWriteParams(global, CommandArgs(std::move(writeArgs)));
}

int runImport(CommandArgs &args) {
    const bool json = args.takeFlag("--json");
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError("usage: history import DIR [--json]");
        return kExitUsage;
    }
    const std::filesystem::path dir = args.rest()[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        PrintError(dir.string() + ": no folder");
        return kExitFailure;
    }
    auto &lib = CliLibrary();
    // Importing has to add events, so it asks for a writable library and not merely a readable one
    // as the other subcommands here do.
    if (!lib.Writable()) {
        PrintError("the workshop library cannot record: " + lib.Problem());
        return kExitFailure;
    }
    const auto result = library::ImportParameterFiles(lib, library::ParameterFilesIn(dir));
    // A failure part of the way through still goes on to the report, so the files already recorded
    // are counted; only a failure with nothing imported ends here.
    if (result.Failed && result.Imported == 0) {
        return kExitFailure;
    }
    const int recorded = result.Imported;
    const int known = result.Known;
    const auto &notFiles = result.NotParameterFiles;
    if (json) {
        std::string out = "{\"imported\": " + std::to_string(recorded) +
                          ", \"already_known\": " + std::to_string(known) + ", \"not_parameter_files\": [";
        for (std::size_t i = 0; i < notFiles.size(); ++i) {
            out += (i ? ", " : "") + JsonString(notFiles[i]);
        }
        std::fputs((out + "]}\n").c_str(), stdout);
    } else {
        std::printf("imported %d parameter file%s from %s", recorded, recorded == 1 ? "" : "s", dir.c_str());
        std::printf("; %d already in the library", known);
        if (!notFiles.empty()) {
            std::printf("; %zu not parameter files (fewer than 258 bytes): %s", notFiles.size(),
                        [&] {
                            // Joined in a string of its own with shown(), because the number of
                            // names has no limit and the eight buffers of shownC would be
                            // overwritten.
                            std::string names;
                            for (const auto &name : notFiles) {
                                names += (names.empty() ? "" : ", ") + shown(name);
                            }
                            return names;
                        }()
                            .c_str());
        }
        std::printf("\n");
    }
    return kExitOk;
}

} // namespace

// Creates the library at the first call and returns the same object afterwards, so the commands
// and the recording functions share it. The static pointer owns it until the program ends.
library::WorkshopLibrary &CliLibrary() {
    static std::unique_ptr<library::WorkshopLibrary> lib;
    if (!lib) {
        library::WorkshopLibrary::Options options;
        options.Report = [](const std::string &text) { PrintError(text); };
        // A one-shot command waits longer at its end for a locked library than for each event: the
        // events it kept are recorded rather than lost.
        options.FinalWaitMs = 30000;
        lib = std::make_unique<library::WorkshopLibrary>(std::move(options));
    }
    return *lib;
}

void RecordControllerEvent(CliConnection &connection, library::NewEvent event) {
    auto &lib = CliLibrary();
    // Left before the controller is asked for anything, so a library that cannot record causes no
    // extra traffic.
    if (!lib.Writable()) {
        return;
    }
    auto &session = connection.session();
    std::uint16_t serial = session.SerialNumber();
    // Without a full read the serial number is the value held before any: ask the controller.
    const std::optional<std::uint16_t> asked =
        session.FactoryTexts().EditSerialNumber.empty() ? session.AskSerialNumber() : serial;
    if (asked)
        serial = *asked;
    if (!asked) {
        // The event is still recorded, but without controller facts, since a wrong serial number
        // would file it under another controller.
        event.Summary += " (serial number not read)";
    } else {
        event.Controller =
            library::ControllerFacts{serial, connection.identity().hardware, connection.identity().software};
    }
    // Car facts that the caller has already set are kept; the session's car data only fills the
    // gap.
    if (!event.Car) {
        event.Car = library::CarFactsOf(session.CarData());
    }
    if (event.Kind == library::EventKind::Read) {
        // Done before Record, so the library does not yet hold this read when writes from other
        // PCs are looked for.
        NoteOtherPcWrites(lib, event);
    }
    lib.Record(event);
}

void RecordControllerEvent(CliConnection &connection, library::EventKind kind, std::string summary,
                           std::string details, std::string path, bool confirmed) {
    library::NewEvent event;
    event.Kind = kind;
    event.Summary = std::move(summary);
    event.Details = std::move(details);
    event.Path = std::move(path);
    event.Confirmed = confirmed;
    RecordControllerEvent(connection, std::move(event));
}

void RecordConfirmedRead(CliConnection &connection) {
    library::NewEvent event;
    event.Kind = library::EventKind::Read;
    // A read sets only the after image, which is the one imageOf prefers for export, diff and
    // restore.
    event.After = connection.session().FileBytes();
    event.Summary = "full read, confirmed";
    RecordControllerEvent(connection, std::move(event));
}

void RecordWrite(CliConnection &connection, library::EventKind kind, const std::string &what,
                 const Snapshot &before, const Snapshot *after, bool confirmed,
                 const std::vector<std::string> &notes) {
    library::NewEvent event;
    event.Kind = kind;
    std::string label = what;
    // A waiting restore replaces the kind and label given by the write command, and the slot is
    // emptied so that a later write keeps its own. After `history restore 12` with three changed
    // items read back as sent, the summary is "restore of event 12: 3 item(s) changed, read back
    // as sent".
    if (auto &origin = nextWriteOrigin()) {
        event.Kind = origin->Kind;
        label = origin->What;
        origin.reset();
    }
    event.Confirmed = confirmed;
    // Stored even if nothing could be read back, so the event still holds an image that `history
    // restore` can use.
    event.Before = before.Bytes;
    std::vector<std::string> lines;
    if (after) {
        event.After = after->Bytes;
        lines = DiffLines(before, *after, "before", "after");
    }
    // Built before the notes are added to the lines, so they appear in the details but are not
    // counted as changed items.
    event.Summary = label + ": " +
                    (after ? std::to_string(lines.size()) + " item(s) changed" : "nothing read back") +
                    (confirmed ? ", read back as sent" : ", NOT confirmed");
    for (const auto &note : notes) {
        lines.push_back(note);
    }
    event.Details = joinLines(lines);
    RecordControllerEvent(connection, std::move(event));
}

void RecordDatalog(library::EventKind kind, const std::filesystem::path &file, const std::string &summary) {
    library::NewEvent event;
    event.Kind = kind;
    std::error_code ec;
    // Made absolute so that the entry still points to the file when `history` is run from another
    // folder. If that fails, the path is stored empty and the event is recorded all the same.
    event.Path = std::filesystem::absolute(file, ec).string();
    event.Summary = summary;
    CliLibrary().Record(event);
}

int RunHistory(const GlobalOptions &global, CommandArgs args) {
    const std::vector<std::string> &words = args.rest();
    // A first word beginning with "--" belongs to the list: `history --car X` keeps its words and
    // goes to runList, while `history show 12` gives "show" with "12" left over.
    const std::string sub = words.empty() || words[0].rfind("--", 0) == 0 ? "" : words[0];
    // A copy, because rest() is only readable here and the subcommand's name has to go before the
    // subcommand counts its own arguments.
    std::vector<std::string> rest = words;
    if (!sub.empty()) {
        rest.erase(rest.begin());
    }
    CommandArgs subArgs(std::move(rest));
    if (sub.empty()) {
        return runList(subArgs);
    }
    if (sub == "show") {
        return runShow(subArgs);
    }
    if (sub == "diff") {
        return runDiff(global, subArgs);
    }
    if (sub == "export") {
        return runExport(subArgs);
    }
    if (sub == "restore") {
        return runRestore(global, subArgs);
    }
    if (sub == "import") {
        return runImport(subArgs);
    }
    if (sub == "sync") {
        return RunHistorySync(subArgs);
    }
    if (sub == "server") {
        return RunHistoryServer(subArgs);
    }
    PrintError("unknown history command '" + sub + "' (show, diff, export, restore, import, sync, server)");
    return kExitUsage;
}

} // namespace orventa::cli
