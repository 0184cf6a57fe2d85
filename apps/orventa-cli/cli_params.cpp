// The parameter table and maps: read-params, show, diff, write-params, factory-reset.

#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_json.h"
#include "cli_session_display.h"
#include "cli_snapshot.h"
#include "maps/map_tables.h"
#include "maps/map_text.h"
#include "params/parameter_catalogue.h"
#include "params/parameter_file.h"
#include "platform/atomic_file.h"
#include "service/car_data.h"
#include "session/read_check.h"

#include <chrono>
#include <cstdio>

namespace orventa::cli {

namespace {

// Notes from the confirmed values (never from a value held before any reply).
void printNotes(session::ControllerSession &session) {
    // The session's own image, held by reference and not copied. Both callers get here only after
    // the read was confirmed, which is what lets the notes speak for the controller. A new caller
    // has to keep to that order.
    const params::TParameterImage &image = session.Image();
    if (params::NeedsProgramming(image)) {
        std::printf("note: word 0 holds %d, not the programmed marker 43690: the controller was never "
                    "programmed (factory-reset loads the factory settings)\n",
                    image[0]);
    }
    // Independent of the check above, so one run can print both notes, one of them or neither.
    if (service::CarDataNotSaved(session.CarData())) {
        std::printf("note: the car data in the controller was never saved\n");
    }
}

// Connects, reads everything and checks the table; prints its own errors.
bool connectAndRead(CliConnection &connection, CliSessionDisplay &display) {
    // Connecting comes first because the session, the chosen port and its description are all used
    // right after it. On false the callers simply return their exit code and add no message.
    if (!connection.connect()) {
        return false;
    }
    // Attached before the read starts, so the display is in place for everything the session does
    // from here on.
    connection.session().SetDisplay(&display);
    // Progress goes to stderr. RunDiff prints its result on stdout, and that output stays free of
    // this line when it is piped or saved.
    std::fprintf(stderr, "reading the controller on %s\n",
                 connection.describePort(connection.chosenPort()).c_str());
    return ReadControllerChecked(connection);
}

// One line per parameter word, then the map lines as MapSetLines lays them out. The value column
// and the raw column come from the same image: the first through ParameterValueText, the second as
// the unsigned word that WireWord gives.
void printShowText(const std::string &file, const Snapshot &snap) {
    const auto &catalogue = params::ParameterCatalogue();
    std::printf("Parameter file %s\n\nParameters (word, name, value in user units, raw word, meaning)\n",
                file.c_str());
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        const auto &info = catalogue[static_cast<std::size_t>(i)];
        const std::string value = ParameterValueText(snap.Image, i);
        std::printf("%3d  %-22s %-28s %6u  %s\n", i, std::string(info.Name).c_str(), value.c_str(),
                    static_cast<unsigned>(snap.Image.WireWord(i)), std::string(info.Meaning).c_str());
    }
    std::printf("\n");
    for (const auto &line : maps::MapSetLines(snap.Maps)) {
        std::printf("%s\n", line.c_str());
    }
}

// Builds the whole JSON text by hand and prints it in one call at the end. Text goes through
// JsonString, which supplies the quotes, while numbers are added bare. Two comma styles are in
// use: the lists with one entry per line add a comma after every entry but the last, the inline
// lists put one before every entry but the first. A new field must fit the style of its list.
void printShowJson(const std::string &file, const Snapshot &snap) {
    const auto &catalogue = params::ParameterCatalogue();
    std::string out = "{\n  \"file\": " + JsonString(file) + ",\n  \"parameters\": [\n";
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        const auto &info = catalogue[static_cast<std::size_t>(i)];
        // "raw" is the word as WireWord gives it and "held" is the element of the image itself.
        // Both are written because they are two different views of one word. "value" is the text
        // in user units with a point as the decimal separator.
        out += "    {\"index\": " + std::to_string(i) + ", \"name\": " + JsonString(info.Name) +
               ", \"raw\": " + std::to_string(snap.Image.WireWord(i)) +
               ", \"held\": " + std::to_string(snap.Image[i]) +
               ", \"value\": " + JsonString(params::UserValueText(snap.Image, i, '.')) +
               ", \"unit\": " + JsonString(info.Unit) + ", \"meaning\": " + JsonString(info.Meaning) +
               ", \"editor\": " + JsonString(info.Editor) + "}" +
               (i + 1 < params::kParameterWordCount ? "," : "") + "\n";
    }
    out += "  ],\n  \"axis\": {\n    \"words\": [";
    for (int k = 0; k < maps::kAxisPointCount; ++k) {
        // The comma hangs on k being non-zero, so the first point gets none and the list needs no
        // trimming at its end.
        out += (k ? ", " : "") + std::to_string(snap.Maps.Axis.Points[static_cast<std::size_t>(k)]);
    }
    out += "],\n    \"rpm\": [";
    for (std::size_t k = 0; k < snap.Maps.Headers.Rpm.size(); ++k) {
        out += (k ? ", " : "") + JsonString(snap.Maps.Headers.Rpm[k]);
    }
    out += "],\n    \"injection_ms\": [";
    for (std::size_t k = 0; k < snap.Maps.Headers.Time.size(); ++k) {
        out += (k ? ", " : "") + JsonString(snap.Maps.Headers.Time[k]);
    }
    out += "]\n  },\n  \"map_percent\": [\n";
    for (int r = 0; r < maps::kMapRows; ++r) {
        out += "    [";
        for (int c = 0; c < maps::kMapColumns; ++c) {
            // Map cells and bands are stored as bytes and are written here as the correction
            // ByteToCorrection gives, in line with the "percent" in the key names. The axis words
            // above are written as they are held.
            out += (c ? ", " : "") + std::to_string(maps::ByteToCorrection(snap.Maps.Map.cell(r, c)));
        }
        out += std::string("]") + (r + 1 < maps::kMapRows ? "," : "") + "\n";
    }
    out += "  ],\n  \"bands_percent\": [";
    for (int k = 0; k < maps::kBandCount; ++k) {
        out += (k ? ", " : "") +
               std::to_string(maps::ByteToCorrection(snap.Maps.Bands.Bands[static_cast<std::size_t>(k)]));
    }
    out += "]\n}\n";
    std::fputs(out.c_str(), stdout);
}

// The working-time counters run on while the controller works: a read-back may find them further on
// than the file had them, by at most the seconds that passed.
bool counterMovedOn(const params::TParameterImage &expected, const params::TParameterImage &found, int high,
                    std::uint32_t seconds) {
    // A counter takes two words, the high half first. Words 1 and 4 together make 1 * 65536 + 4 =
    // 65540. The cast to 32 bits comes before the shift so that the high half is moved within an
    // unsigned 32-bit value.
    const std::uint32_t want = (std::uint32_t{expected.WireWord(high)} << 16) | expected.WireWord(high + 1);
    const std::uint32_t got = (std::uint32_t{found.WireWord(high)} << 16) | found.WireWord(high + 1);
    // The order of the two tests matters: the subtraction is unsigned and would wrap to a huge
    // number if the counter had gone back. With 65535 expected and 65540 found the difference is
    // 5, accepted when at least 5 seconds passed. The low word alone would have seemed to fall
    // from 65535 to 4, which is why the halves are joined first.
    return got >= want && got - want <= seconds;
}

// The write groups of a long transfer in the order they go out, with the frames each takes (every group
// is three frames per item).
struct WriteStage {
    // Put into the message as it stands and followed by "(N of them sent)", so it has to be a
    // plural phrase.
    const char *what;
    // Items times three, for example 17 axis points * 3 = 51. reportBrokenWrite divides by three
    // to get back to items, so a count that is not a multiple of three would shift its report.
    std::uint64_t frames;
};
// A parameter file into the controller: axis, bands, cells backwards, axis again, words 63..1 and 0.
const std::vector<WriteStage> kFileLoadGroups = {{"the 17 axis points", 51},
                                                 {"the 12 bands", 36},
                                                 {"the 84 map cells", 252},
                                                 {"the 17 axis points (second time)", 51},
                                                 {"the 64 parameter words (63 down to 0)", 192}};
// The factory reset: the whole table, the cells, the axis, the bands.
const std::vector<WriteStage> kFactoryResetGroups = {{"the 64 parameter words (63 down to 0)", 192},
                                                     {"the 84 map cells", 252},
                                                     {"the 17 axis points", 51},
                                                     {"the 12 bands", 36}};

// When the port refused a frame during the write, says how far the write got and returns true: the
// controller then holds a mix of old and new settings.
bool reportBrokenWrite(CliConnection &connection, std::uint64_t sentBefore,
                       const std::vector<WriteStage> &stages) {
    // The number of the first send that failed, on the same running count as sentBefore, with 0
    // for none. A failure at or below sentBefore happened before this write began and is not
    // blamed on it.
    const std::uint64_t failed = connection.session().FirstFailedSend();
    if (failed == 0 || failed <= sentBefore) {
        return false;
    }
    // With 1000 frames sent before the write and number 1061 failing, 60 frames of the write went
    // out. The axis takes 51 of them and 9 remain for the bands, so the message says the axis is
    // done and 3 bands were sent.
    std::uint64_t frame = failed - sentBefore - 1; // frames of the write that went out before it
    std::string done, broken;
    for (const auto &stage : stages) {
        // The first group that was cut short ends the search, because the groups after it were not
        // started.
        if (!broken.empty()) {
            break;
        }
        // Equality counts as complete: with exactly 51 frames out, all 17 axis points were sent
        // and the break lies at the start of the next group, with 0 of its items sent.
        if (frame >= stage.frames) {
            done += (done.empty() ? "" : ", ") + std::string(stage.what);
            frame -= stage.frames;
        } else {
            // Whole items only. With 10 frames left over, 10 / 3 gives 3, and the item that had
            // just one of its three frames sent is not counted.
            broken = std::string(stage.what) + " (" + std::to_string(frame / 3) + " of them sent)";
        }
    }
    PrintError(
        "the port failed while writing (" + connection.port().lastError() +
        "): the controller is now PARTLY PROGRAMMED. Written: " + (done.empty() ? "nothing complete" : done) +
        (broken.empty() ? "" : "; broken off in " + broken) + ". Reconnect and write the whole file again.");
    return true;
}

} // namespace

// Reads the controller into a parameter file. FILE itself is written only from a confirmed read.
// An unconfirmed read ends in failure and leaves at most FILE.partial behind, so whoever finds
// FILE need not ask how the read went.
int RunReadParams(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const auto out = args.takeValue("--out", missing);
    const bool partial = args.takeFlag("--partial");
    // Options this command does not know also stay in rest(), so the test for an empty rest()
    // turns away both stray words and unknown flags.
    if (missing || !out || !args.rest().empty()) {
        PrintError("usage: read-params --out FILE [--partial]");
        return kExitUsage;
    }
    // A file that cannot be saved is found out before the controller is read.
    std::string error;
    if (!platform::CanSaveTo(*out, &error)) {
        PrintError("cannot save to " + *out + ": " + error + "; the controller was not read");
        return kExitFailure;
    }
    CliConnection connection(global);
    CliSessionDisplay display;
    session::TReadCheck check;
    // The steps of connectAndRead are spelled out here because this command needs the TReadCheck,
    // which names the items corrected on the way.
    if (!connection.connect()) {
        return kExitFailure;
    }
    connection.session().SetDisplay(&display);
    std::fprintf(stderr, "reading the controller on %s\n",
                 connection.describePort(connection.chosenPort()).c_str());
    const bool confirmed = ReadControllerChecked(connection, &check);
    auto &session = connection.session();
    // Taken before the outcome is looked at, since the confirmed file and the .partial file are
    // both written from these bytes.
    const auto bytes = session.FileBytes();
    if (!confirmed) {
        if (!partial) {
            PrintError("nothing was written to " + *out + " (--partial writes what was read to " + *out +
                       ".partial)");
            return kExitFailure;
        }
        // A name of its own keeps an existing FILE untouched by unconfirmed values.
        const std::string partialName = *out + ".partial";
        if (!params::WriteWholeFile(partialName, bytes, &error)) {
            PrintError(error + "; nothing was saved");
        } else {
            PrintError("wrote " + partialName + ": the items named above are NOT what the controller holds");
        }
        // Still a failure after the partial file was saved, so a script cannot take it for a
        // complete read.
        return kExitFailure;
    }
    if (!params::WriteWholeFile(*out, bytes, &error)) {
        PrintError(error + "; nothing was saved");
        return kExitFailure;
    }
    std::printf("hardware %u software %u serial %u\n", connection.identity().hardware,
                connection.identity().software, session.SerialNumber());
    std::printf("read and confirmed 64 parameter words, 17 axis points, 84 map cells, 12 bands and the car "
                "data\n");
    // Corrected items do not make the read fail. They are listed because they show that the first
    // read brought wrong values, even though the file holds the confirmed ones.
    if (!check.Corrected.empty()) {
        std::printf("%zu item(s) came in wrong on the first read and were corrected: %s\n",
                    check.Corrected.size(), session::ItemList(check.Corrected).c_str());
    }
    std::printf("wrote %s (%zu bytes)\n", out->c_str(), bytes.size());
    printNotes(session);
    return kExitOk;
}

// Works on a file alone: the global options are ignored and no connection is made.
int RunShow(const GlobalOptions &, CommandArgs args) {
    const bool json = args.takeFlag("--json");
    // Both tests are needed. In "show --foo" exactly one word is left, so the count alone would
    // take "--foo" for a file name.
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError("usage: show FILE [--json]");
        return kExitUsage;
    }
    const std::string file = args.rest().front();
    const auto snap = SnapshotOfFile(file);
    if (!snap) {
        return kExitFailure;
    }
    if (json) {
        printShowJson(file, *snap);
    } else {
        printShowText(file, *snap);
    }
    return kExitOk;
}

// Compares two files, or the controller with a file. The exit code is 0 for no difference, 1 for
// differences and 2 for any trouble. This is why the failures below return 2 and not kExitFailure,
// whose value 1 already means "they differ" here.
int RunDiff(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const auto controllerFile = args.takeValue("--controller", missing);
    const auto &rest = args.rest();
    const bool againstController = controllerFile.has_value();
    // With --controller the file is the value of the option, so no other word may follow. Without
    // it exactly two names are needed.
    if (missing || !args.unknownOption().empty() || (againstController ? !rest.empty() : rest.size() != 2)) {
        PrintError("usage: diff A B | diff --controller FILE");
        return 2;
    }
    std::optional<Snapshot> a, b;
    std::string aName, bName;
    // Set up for both forms but connected only in the controller branch, so comparing two files
    // needs no controller.
    CliConnection connection(global);
    CliSessionDisplay display;
    if (againstController) {
        // The file is read first, so an unusable one ends the command before the controller is
        // contacted.
        b = SnapshotOfFile(*controllerFile);
        if (!b) {
            return 2;
        }
        if (!connectAndRead(connection, display)) {
            return 2;
        }
        a = SnapshotOfSession(connection.session());
        aName = "controller";
        bName = "file";
    } else {
        a = SnapshotOfFile(rest[0]);
        b = SnapshotOfFile(rest[1]);
        if (!a || !b) {
            return 2;
        }
        aName = "A";
        bName = "B";
    }
    const auto lines = DiffLines(*a, *b, aName, bName);
    for (const auto &line : lines) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%zu difference%s\n", lines.size(), lines.size() == 1 ? "" : "s");
    return lines.empty() ? 0 : 1;
}

// Writes a parameter file in a fixed order: check the file, read the controller, show the plan and
// ask, send, read back, compare, record. Every way out before LoadParameterFile leaves the
// controller's settings as they were. From there on, a broken transfer and a finished one are both
// entered in the history.
int RunWriteParams(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    if (args.rest().size() != 1 || !args.unknownOption().empty()) {
        PrintError("usage: write-params FILE [--yes]");
        return kExitUsage;
    }
    const std::string file = args.rest().front();
    // Checked before anything is sent: a short file changes nothing.
    const auto bytes = ReadParameterFileChecked(file, "; nothing was sent to the controller");
    if (!bytes) {
        return kExitFailure;
    }
    auto wanted = SnapshotOfFile(file);
    if (!wanted) {
        return kExitFailure;
    }
    // The controller receives word 0 as the programmed marker whatever the file holds there.
    wanted->Image[0] = 43690;

    CliConnection connection(global);
    CliSessionDisplay display;
    if (!connectAndRead(connection, display)) {
        return kExitFailure;
    }
    // The state before anything is sent. It serves the plan and also the history entry, so it has
    // to be taken ahead of LoadParameterFile.
    const Snapshot before = SnapshotOfSession(connection.session());
    const auto changes = DiffLines(before, *wanted, "now", "file");
    std::string plan = "Writing " + file + " into the controller on " +
                       connection.describePort(connection.chosenPort()) +
                       " sends every parameter word (word 0 as the programmed marker), the 17 axis points, "
                       "the 12 bands and the 84 map cells, then reads everything back.\n";
    // An empty list does not end the command: the plan says so and the write still goes ahead once
    // it is agreed to.
    plan += changes.empty() ? "The controller already holds these values.\n"
                            : std::to_string(changes.size()) + " item(s) change:\n";
    for (const auto &line : changes) {
        plan += "  " + line + "\n";
    }
    // A refusal counts as a failure, so a script can tell that nothing was written.
    if (!ConfirmChange(plan, yes)) {
        return kExitFailure;
    }
    // Started before the transfer so that the time covers the write and all reading back, the
    // whole span in which the working-time counters can move.
    const auto started = std::chrono::steady_clock::now();
    // Marks where this write starts on the session's running count. Taken any later,
    // reportBrokenWrite would place the break in the wrong group.
    const std::uint64_t sentBefore = connection.session().SendCount();
    if (connection.session().LoadParameterFile(file) != params::FileStatus::Ok) {
        PrintError(file + ": cannot be loaded; nothing was sent");
        return kExitFailure;
    }
    // A status of Ok speaks for the file, not for the port, so refused frames are looked for
    // separately. The history entry gets no "after" state, because nothing has been confirmed at
    // this point.
    if (reportBrokenWrite(connection, sentBefore, kFileLoadGroups)) {
        RecordWrite(connection, library::EventKind::FileWrite, "file " + file, before, nullptr, false);
        return kExitFailure;
    }
    // LoadParameterFile ends with the full read; every item is confirmed before it is compared.
    session::TReadCheck check;
    const bool confirmed = ConfirmRead(connection, &check);
    // The cast drops the fraction, so 41.9 seconds become 41. The 2 added makes up for that and
    // leaves a little room, giving an allowance of 43.
    const auto seconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count() +
        2);
    Snapshot after = SnapshotOfSession(connection.session());
    // Unconfirmed items are reported as such below, never as a value that did not take.
    for (const int i : check.UnconfirmedWords) {
        // Taking over the wanted value makes DiffLines see these items as equal. They are named
        // from the check's own list further down. The same is done for axis, cells and bands, and
        // it must happen before the comparison.
        after.Image[i] = wanted->Image[i];
    }
    for (const int k : check.UnconfirmedAxis) {
        after.Maps.Axis.Points[static_cast<std::size_t>(k)] =
            wanted->Maps.Axis.Points[static_cast<std::size_t>(k)];
    }
    for (const int at : check.UnconfirmedCells) {
        // Cells are numbered row by row with 7 columns: number 16 is row 16 / 7 = 2, column 16 % 7
        // = 2.
        const int r = at / maps::kMapColumns, c = at % maps::kMapColumns;
        after.Maps.Map.setCell(r, c, wanted->Maps.Map.cell(r, c));
    }
    for (const int b : check.UnconfirmedBands) {
        after.Maps.Bands.Bands[static_cast<std::size_t>(b)] =
            wanted->Maps.Bands.Bands[static_cast<std::size_t>(b)];
    }
    std::vector<std::string> failed;
    for (const auto &line : DiffLines(*wanted, after, "sent", "read back")) {
        // The counters are recognised by the start of the text that DiffLines writes, so a change
        // to its wording would turn a running counter into a failed write. The space after the
        // number ends it, so that a longer number cannot match.
        const bool petrolCounter = line.rfind("word 35 ", 0) == 0 || line.rfind("word 36 ", 0) == 0;
        const bool gasCounter = line.rfind("word 37 ", 0) == 0 || line.rfind("word 38 ", 0) == 0;
        // A line for either half brings in both words of its pair, since a carry can change the
        // high word, the low word or both. A counter that went back or ran further than the
        // allowance stays in the list as a failure.
        if ((petrolCounter && counterMovedOn(wanted->Image, after.Image, 35, seconds)) ||
            (gasCounter && counterMovedOn(wanted->Image, after.Image, 37, seconds))) {
            continue;
        }
        failed.push_back(line);
    }
    // Recorded before the results are printed and whatever they are. It counts as a success only
    // when every item was confirmed and none differs.
    RecordWrite(connection, library::EventKind::FileWrite, "file " + file, before, &after,
                confirmed && failed.empty(), failed);
    // Items that did not take and items that are unverified can occur together. Both are printed
    // before the command leaves with a failure.
    if (!failed.empty()) {
        // Confirmed values only: in each differing item one value led the others clearly.
        std::printf("%zu item(s) did not take (each confirmed by repeated reads):\n", failed.size());
        for (const auto &line : failed) {
            std::printf("  %s\n", line.c_str());
        }
    }
    if (!confirmed) {
        std::printf("%zu item(s) unverified (no value led clearly on the read-back): %s\n",
                    check.Unconfirmed.size(), session::ItemList(check.Unconfirmed, 100).c_str());
        std::printf("every other item was written and read back as in %s\n", file.c_str());
        return kExitFailure;
    }
    if (!failed.empty()) {
        return kExitFailure;
    }
    std::printf("written and read back: every word, axis point, cell and band as in %s\n", file.c_str());
    printNotes(connection.session());
    return kExitOk;
}

// Follows the steps of RunWriteParams without a file: read, plan, ask, send, read back, record. As
// there is no wanted image to compare with, the result is shown as the changes between the two
// reads.
int RunFactoryReset(const GlobalOptions &global, CommandArgs args) {
    const bool yes = args.takeFlag("--yes");
    if (!args.rest().empty()) {
        PrintError("usage: factory-reset [--yes]");
        return kExitUsage;
    }
    CliConnection connection(global);
    CliSessionDisplay display;
    if (!connectAndRead(connection, display)) {
        return kExitFailure;
    }
    // Needed twice later, for the history entry and for the list of changes, and no longer to be
    // had once the reset has run.
    const Snapshot before = SnapshotOfSession(connection.session());
    const std::string plan =
        "Factory reset of the controller on " + connection.describePort(connection.chosenPort()) +
        ": every factory parameter word gets its factory value and the whole table is "
        "written; every map cell and band becomes +15 % and the axis the factory points; "
        "then everything is read back.\n";
    if (!ConfirmChange(plan, yes)) {
        return kExitFailure;
    }
    // Set only after the change was agreed to, and right before the one call it is meant for.
    display.AllowFactoryReset = true;
    const std::uint64_t sentBefore = connection.session().SendCount();
    if (!connection.session().FactoryReset()) {
        PrintError("the factory reset did not run");
        return kExitFailure;
    }
    // The reset sends its groups in another order than a file load, with the words first, so it
    // needs its own table. If the 200th frame fails, 199 went out: 192 for the words and 7 for the
    // cells, which makes 2 whole cells.
    if (reportBrokenWrite(connection, sentBefore, kFactoryResetGroups)) {
        RecordWrite(connection, library::EventKind::FactoryReset, "factory reset", before, nullptr, false);
        return kExitFailure;
    }
    session::TReadCheck check;
    const bool confirmed = ConfirmRead(connection, &check);
    const Snapshot after = SnapshotOfSession(connection.session());
    RecordWrite(connection, library::EventKind::FactoryReset, "factory reset", before, &after, confirmed);
    // Leaves before the list of changes is made, because unconfirmed values could show changes
    // that never took place.
    if (!confirmed) {
        std::printf("factory settings sent, but %zu item(s) are unverified (no value led clearly on the "
                    "read-back): %s\n",
                    check.Unconfirmed.size(), session::ItemList(check.Unconfirmed, 100).c_str());
        return kExitFailure;
    }
    const auto changes = DiffLines(before, after, "before", "now");
    std::printf("factory settings written; %zu item(s) changed:\n", changes.size());
    for (const auto &line : changes) {
        std::printf("  %s\n", line.c_str());
    }
    return kExitOk;
}

} // namespace orventa::cli
