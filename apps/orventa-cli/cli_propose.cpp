// `propose-map DATALOG...`: map corrections proposed from recorded drives with fuel pairs, shown
// for review, and with --write written cell by cell and read back.

#include "analysis/drive_proposal.h"
#include "analysis/map_proposal.h"
#include "cli_commands.h"
#include "cli_confirm.h"
#include "cli_connection.h"
#include "cli_history.h"
#include "cli_json.h"
#include "cli_session_display.h"
#include "cli_snapshot.h"
#include "datalog/datalog_reader.h"
#include "maps/map_tables.h"
#include "params/parameter_file.h"
#include "session/edit_journal.h"
#include "text/format_fixed.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace orventa::cli {

namespace {

// Printed for a malformed command line as a whole. A bad number or a bad lock list gets a message
// of its own that names the value.
constexpr const char *kUsage = "usage: propose-map DATALOG... [--secp FILE] [--limit PTS] [--max-change PTS] "
                               "[--min-pairs N] [--lock R:C,...] [--json] [--write [--yes] [--force]]";

// Bytes of a parameter file that hold the map cells, row by row.
constexpr std::size_t kFileCellOffset = 162;

// The bands follow straight after the cells: 162 + 84 cells = 246, one byte each.
constexpr std::size_t kFileBandOffset = 246;

// Takes the bands from the raw bytes of a snapshot in the library, which is the form
// firstReadImage returns. mapOfSnapshot does the same job for a parsed Snapshot.
maps::TInjectionBandMap bandsOfImage(const library::SnapshotBytes &bytes) {
    maps::TInjectionBandMap bands;
    for (int i = 0; i < maps::kBandCount; ++i)
        bands.Bands[std::size_t(i)] = bytes[kFileBandOffset + std::size_t(i)];
    return bands;
}

// Bit 14 of word 47: a word of 16384 gives true, 16383 gives false.
bool turboEngine(const params::TParameterImage &image) {
    return (image[47] >> 14) & 1;
}

// The file and the Cells array both run row by row, so one flat index serves both and no row or
// column is needed.
maps::TRpmLoadMap mapOfImage(const library::SnapshotBytes &bytes) {
    maps::TRpmLoadMap map;
    for (int i = 0; i < maps::kMapCellCount; ++i)
        map.Cells[std::size_t(i)] = bytes[kFileCellOffset + std::size_t(i)];
    return map;
}

// Bits 2 and 3 of word 47 as a number from 0 to 3. A word of 8 gives 2, and the other bits have no
// effect.
int mapKindOf(const params::TParameterImage &image) {
    return (image[47] >> 2) & 3;
}

// Reads a numeric option within [lo, hi], or gives the fallback when it is absent. It returns
// nothing only together with `bad` set, which is what lets the caller use the results after a
// single test of `bad`. `bad` is never cleared here, so earlier mistakes survive.
std::optional<int> number(CommandArgs &args, const char *flag, int lo, int hi, int fallback, bool &bad) {
    bool missing = false;
    const auto text = args.takeValue(flag, missing);
    if (missing) {
        bad = true;
        return std::nullopt;
    }
    if (!text)
        return fallback;
    // ParseUnsigned checks only the upper end. For --min-pairs a 0 passes it and is turned away by
    // the test against lo = 1.
    const auto v = ParseUnsigned(*text, std::uint32_t(hi));
    if (!v || int(*v) < lo) {
        PrintError(std::string(flag) + ": '" + *text + "' is not a whole number from " + std::to_string(lo) +
                   " to " + std::to_string(hi));
        bad = true;
        return std::nullopt;
    }
    return int(*v);
}

using analysis::TDrivesMap;

// Brings a file or the controller into the form in which the analysis compares maps, so that both
// can stand beside a map taken from a datalog.
TDrivesMap mapOfSnapshot(const Snapshot &s) {
    TDrivesMap m;
    m.Axis = s.Maps.Axis;
    m.Map = s.Maps.Map;
    m.Bands = s.Maps.Bands;
    m.MapKind = mapKindOf(s.Image);
    // Limited before it is narrowed to a byte. Without that, a word of 256 would turn into 0.
    m.FlatCorrection = std::uint8_t(std::min<std::uint32_t>(s.Image[1], 255));
    m.TurboEngine = turboEngine(s.Image);
    return m;
}

// One recording with its own samples. The log is kept after the samples are taken because mapAt
// asks it which map was in force at a given time.
struct Drive {
    std::string Path;
    datalog::TDatalog Log;
    std::vector<analysis::TFuelSample> Samples;
};

// "4:2,5:3" as (row, column) pairs within the map.
std::optional<std::vector<std::pair<int, int>>> parseLocks(const std::string &text) {
    // One bad item rejects the whole list, so a mistyped cell is never quietly left unlocked.
    // "4:2,5:3" gives (4,2) and (5,3), while "12:0" fails because rows end at 11.
    std::vector<std::pair<int, int>> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto colon = item.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        const auto r = ParseUnsigned(item.substr(0, colon), maps::kMapRows - 1);
        // Takes everything after the first colon, so "4:2:1" leaves "2:1", which is not a number,
        // and is rejected.
        const auto c = ParseUnsigned(item.substr(colon + 1), maps::kMapColumns - 1);
        if (!r || !c)
            return std::nullopt;
        out.push_back({int(*r), int(*c)});
    }
    return out;
}

// The image of the earliest confirmed read of this controller in the workshop library, if any.
std::optional<library::SnapshotBytes> firstReadImage(std::uint16_t serial) {
    // Having no library, no known controller or no usable read is not an error. The caller then
    // counts the limit from the map in use.
    auto &lib = CliLibrary();
    if (!lib.Readable())
        return std::nullopt;
    const auto controllers = lib.FindControllers(serial, 1);
    if (controllers.empty())
        return std::nullopt;
    auto filter = library::EventFilter::OfController(controllers.front().Id);
    // The list comes newest first and the oldest read is wanted, so a small limit would cut off
    // the very entries this looks for.
    filter.Limit = 1'000'000;
    const auto events = lib.Events(filter); // newest first
    // Walked backwards, from the oldest event on. The first confirmed read with an image wins.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->Kind != library::EventKind::Read || !it->Confirmed || !it->HasAfter)
            continue;
        // The image is taken from the event fetched by its id. If that brings none, the search
        // goes on with the next younger read.
        const auto event = lib.EventById(it->Id);
        if (event && event->After)
            return *event->After;
    }
    return std::nullopt;
}

std::string cellName(int row, int column) {
    return std::to_string(row) + ":" + std::to_string(column);
}

// Bands travel in the same type as cells and are marked by a special column value. Row is then the
// band number, so test this before using Column as a map column.
bool isBand(const analysis::TCellProposal &c) {
    return c.Column == analysis::kBandColumn;
}

// "cell 3:2" or "band 4".
std::string itemName(const analysis::TCellProposal &c) {
    return isBand(c) ? "band " + std::to_string(c.Row) : "cell " + cellName(c.Row, c.Column);
}

// The item's index as the edit history counts it.
int itemIndex(const analysis::TCellProposal &c) {
    // Cell 3:2 is 3 * 7 + 2 = 23, and a band is its own number. The edits and the lists of
    // unconfirmed items use the same numbering, so both sides of that lookup have to change
    // together.
    return isBand(c) ? c.Row : c.Row * maps::kMapColumns + c.Column;
}

std::string signedPoints(int byte) {
    return maps::CellText(std::uint8_t(byte));
}

// The cells (or bands) of the proposal, the pairs behind it and what was rejected.
void printText(const analysis::TMapProposal &proposal, const analysis::TCorrectionEstimate &estimate) {
    // The widths in this heading match those of the rows below, where the spread takes 6 places
    // plus its percent sign.
    std::printf("%-8s %8s %9s %7s %6s %7s  %s\n", "item", "current", "proposed", "change", "pairs", "spread",
                "verdict");
    for (const auto &c : proposal.Cells) {
        // The change is worked out in int so that a decrease comes out negative: from 110 to 105
        // prints -5.
        std::printf("%-8s %8s %9s %+7d %6d %6s%%  %s\n", itemName(c).c_str(), signedPoints(c.Current).c_str(),
                    signedPoints(c.Proposed).c_str(), int(c.Proposed) - int(c.Current), c.Pairs,
                    text::FormatFixed(c.SpreadPercent, 18, 1, '.').c_str(),
                    analysis::CellVerdictName(c.Verdict));
    }
    if (proposal.Cells.empty())
        std::printf("no cell has a fuel pair: record drives with fuel switches at steady points\n");
    // The first item decides the wording for all of them. An empty proposal is worded as cells.
    std::printf("%zu fuel pair(s); %zu %s change\n", estimate.Pairs.size(), proposal.Changes().size(),
                !proposal.Cells.empty() && isBand(proposal.Cells.front()) ? "band(s)" : "cell(s)");
    for (const auto &r : estimate.Rejected)
        std::printf("rejected %s .. %s s: %s\n", text::FormatFixed(r.FromS, 18, 1, '.').c_str(),
                    text::FormatFixed(r.ToS, 18, 1, '.').c_str(), analysis::RejectReasonName(r.Reason));
}

// {"row": r, "col": c} of a cell, {"band": b} of a band.
std::string jsonPlace(const analysis::TCellProposal &c) {
    // Gives only the keys, without braces, so that jsonList can add more fields to the same
    // object.
    return isBand(c) ? "\"band\": " + std::to_string(c.Row)
                     : "\"row\": " + std::to_string(c.Row) + ", \"col\": " + std::to_string(c.Column);
}

// Skipped items carry just their place and the reason. The others also get the two corrections,
// the pairs and the spread behind the verdict.
std::string jsonList(const std::vector<analysis::TCellProposal> &items, bool skipped) {
    std::string out;
    for (const auto &c : items) {
        out += out.empty() ? "{" : ", {";
        out += jsonPlace(c);
        if (skipped) {
            out += ", \"reason\": " + JsonString(analysis::CellVerdictName(c.Verdict)) + "}";
            continue;
        }
        out += ", \"current\": " + std::to_string(c.Current) +
               ", \"proposed\": " + std::to_string(c.Proposed) + ", \"pairs\": " + std::to_string(c.Pairs) +
               ", \"spread\": " + text::FormatFixed(c.SpreadPercent, 18, 3, '.') +
               ", \"verdict\": " + JsonString(analysis::CellVerdictName(c.Verdict)) + "}";
    }
    return "[" + out + "]";
}

// {"cells": [...], "skipped": [...], "rejected": [...], "pairs": N}; drives on the injection map
// give "bands" in place of "cells". Corrections in the map's percent + 100 form.
void printJson(const analysis::TMapProposal &proposal, const analysis::TCorrectionEstimate &estimate) {
    // Judged by the first item. With bands the "cells" key stays as an empty list, and an empty
    // proposal gives an empty "cells" list and no "bands" key.
    const bool bands = !proposal.Cells.empty() && isBand(proposal.Cells.front());
    std::string out = bands ? "{\"cells\": [], \"bands\": " : "{\"cells\": ";
    out += jsonList(proposal.Cells, false) + ", \"skipped\": " + jsonList(proposal.Skipped, true) +
           ", \"rejected\": [";
    bool first = true;
    for (const auto &r : estimate.Rejected) {
        out += first ? "" : ", ";
        first = false;
        out += "{\"from\": " + text::FormatFixed(r.FromS, 18, 2, '.') +
               ", \"to\": " + text::FormatFixed(r.ToS, 18, 2, '.') +
               ", \"reason\": " + JsonString(analysis::RejectReasonName(r.Reason)) + "}";
    }
    out += "], \"pairs\": " + std::to_string(estimate.Pairs.size()) + "}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

// Works in stages: read the datalogs, settle which map each drive ran on, turn the fuel pairs into
// the correction each place needs, and propose limited steps towards it. With --write the steps
// are then sent and read back. The controller is contacted only for --write, or when a datalog has
// no map and --secp gives none.
int RunProposeMap(const GlobalOptions &global, CommandArgs args) {
    bool bad = false;
    bool missing = false;
    const bool json = args.takeFlag("--json");
    const bool write = args.takeFlag("--write");
    const bool yes = args.takeFlag("--yes");
    const bool force = args.takeFlag("--force");
    const auto secp = args.takeValue("--secp", missing);
    // `missing` is shared by several options, so its state is gathered into `bad` after each one.
    bad |= missing;
    const auto lockText = args.takeValue("--lock", missing);
    bad |= missing;
    analysis::TProposalLimits limits;
    const auto limit = number(args, "--limit", 0, 75, limits.MaxFromFirst, bad);
    const auto maxChange = number(args, "--max-change", 0, 75, limits.MaxChange, bad);
    const auto minPairs = number(args, "--min-pairs", 1, 1000, limits.MinPairs, bad);
    if (bad || args.rest().empty() || !args.unknownOption().empty()) {
        PrintError(kUsage);
        return kExitUsage;
    }
    // All three hold a value here, since number() returns nothing only with `bad` set and that
    // case has already left.
    limits.MaxFromFirst = *limit;
    limits.MaxChange = *maxChange;
    limits.MinPairs = *minPairs;
    if (lockText) {
        const auto locks = parseLocks(*lockText);
        if (!locks) {
            PrintError("--lock: '" + *lockText +
                       "' is not a list of ROW:COLUMN cells (rows 0..11, columns 0..6)");
            return kExitUsage;
        }
        limits.Locked = *locks;
    }

    // The drives, each on its own so no pair spans two recordings.
    std::vector<Drive> drives;
    for (const auto &path : args.rest()) {
        auto read = datalog::ReadDatalogFile(path);
        // One unreadable datalog ends the command. A proposal from the remaining drives could look
        // complete although it rests on less than was asked for.
        if (!read.Ok()) {
            PrintError(path + ": " + read.Error.Text() + "; nothing was proposed");
            return kExitFailure;
        }
        Drive d;
        d.Path = path;
        // Has to come before the log is moved out of `read` on the next line, as a moved-from log
        // could no longer be relied on for samples.
        d.Samples = analysis::FuelSamples(*read.Log);
        d.Log = std::move(*read.Log);
        drives.push_back(std::move(d));
    }

    // The map each drive ran on: the one --secp names, else the one its datalog carries (version 2),
    // else the controller's.
    std::optional<TDrivesMap> secpMap;
    if (secp) {
        const auto snapshot = SnapshotOfFile(*secp);
        if (!snapshot)
            return kExitFailure;
        secpMap = mapOfSnapshot(*snapshot);
    }
    const bool someWithoutMap = std::any_of(drives.begin(), drives.end(),
                                            [](const Drive &d) { return !d.Log.Header.Map.has_value(); });
    std::unique_ptr<CliConnection> connection;
    CliSessionDisplay display;
    std::optional<TDrivesMap> controller;
    // With every map known from --secp or from the datalogs, a proposal without --write runs
    // without a controller. Code further down relies on this condition: with --write, both
    // `connection` and `controller` are set.
    if (write || (someWithoutMap && !secpMap)) {
        connection = std::make_unique<CliConnection>(global);
        if (!connection->connect())
            return kExitFailure;
        connection->session().SetDisplay(&display);
        std::fprintf(stderr, "reading the controller on %s\n",
                     connection->describePort(connection->chosenPort()).c_str());
        if (!ReadControllerChecked(*connection))
            return kExitFailure;
        // Comes ahead of the firstReadImage call below, which searches the library for confirmed
        // reads of this controller.
        RecordConfirmedRead(*connection);
        controller = mapOfSnapshot(SnapshotOfSession(connection->session()));
        if (someWithoutMap && !secpMap)
            std::fprintf(stderr, "a datalog without its map is taken as recorded with the map the controller "
                                 "holds now\n");
    }
    // The map in force at `seconds` into drive `d` (a map changed during the drive has its own line).
    const auto mapAt = [&](const Drive &d, double seconds) -> TDrivesMap {
        // The order is the rule: --secp overrides the map in the datalog, and the controller's map
        // is the last resort.
        if (secpMap)
            return *secpMap;
        // The turbo setting is passed in separately: the controller's when one was read, otherwise
        // false.
        if (const auto m = d.Log.MapAt(seconds))
            return analysis::DrivesMapOfDatalog(*m, controller ? controller->TurboEngine : false);
        // A drive without a map of its own and without --secp made the code above read the
        // controller, so the value is there.
        return *controller;
    };
    const auto lastSeconds = [](const Drive &d) {
        // A drive without samples counts as ending at 0 seconds, its start.
        return d.Samples.empty() ? 0.0 : d.Samples.back().Seconds;
    };

    // What the drives ran on: the RPM+load map's cells, the injection map's bands, or the flat
    // correction (word 1) in every cell. All of them on one kind.
    const int kind = mapAt(drives.front(), 0).MapKind;
    for (const Drive &d : drives)
        if (mapAt(d, 0).MapKind != kind || mapAt(d, lastSeconds(d)).MapKind != kind) {
            PrintError(d.Path + " ran on another map kind than " + drives.front().Path +
                       ": propose from drives on one map kind; nothing was proposed");
            return kExitFailure;
        }
    const bool bands = kind == analysis::kMapKindBands;
    // The flat correction is no obstacle to a proposal, which then starts from the same value in
    // every cell. It does stop --write, even with --force, because the controller would not be
    // using the cells written.
    if (kind != analysis::kMapKindRpmLoad && !bands) {
        std::fprintf(stderr,
                     "the drives ran on the flat correction (word 1): the proposal is for the RPM+load "
                     "map starting from that correction\n");
        if (write) {
            PrintError(
                "the controller uses no map (map kind " + std::to_string(kind) +
                "): choose \"Mapa Obciazenie + RPM\" on the parameter page first; nothing was written");
            return kExitFailure;
        }
    }
    // Compares the controller with the map in force at the end of each drive, the latest state
    // that recording knows. --force lifts this check only.
    if (write && !force) {
        for (const Drive &d : drives)
            if (!analysis::SameDrivesMap(*controller, mapAt(d, lastSeconds(d)))) {
                PrintError("the controller's map is not the one " + d.Path +
                           " was recorded with; nothing was written (--force writes anyway)");
                return kExitFailure;
            }
    }

    // Each pair against the correction in use where and when it was measured: drives on different
    // maps combine by what each cell needs.
    analysis::TCorrectionEstimate estimate;
    for (const Drive &d : drives) {
        // The pairs are placed in cells by the axis in force at the start of the drive.
        auto one = analysis::EstimateCorrections(d.Samples, mapAt(d, 0).Axis);
        for (auto &pair : one.Pairs)
            pair.Needed =
                analysis::CorrectionInUse(mapAt(d, pair.Gas.FromS), pair.Row, pair.Column) * pair.Ratio;
        estimate.Pairs.insert(estimate.Pairs.end(), one.Pairs.begin(), one.Pairs.end());
        estimate.Rejected.insert(estimate.Rejected.end(), one.Rejected.begin(), one.Rejected.end());
    }
    // Combined once, after the loop: by now every pair has its final Needed value and the pairs of
    // all drives lie together.
    estimate.Cells = analysis::CombinePairs(estimate.Pairs);

    // The proposal moves the map the controller holds now (else the last drive's) towards that need;
    // the 15-point limit counts from the earliest confirmed read of this controller.
    const TDrivesMap current = controller ? *controller : mapAt(drives.back(), lastSeconds(drives.back()));
    // Spelled out cell by cell through CorrectionInUse, so that ProposeMap gets a full table
    // whatever kind of map is in use.
    maps::TRpmLoadMap inUse;
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            inUse.setCell(r, c, std::uint8_t(analysis::CorrectionInUse(current, r, c)));
    // Stays empty without a connection or without a recorded read. The limit from the first state
    // then counts from the map in use now.
    std::optional<library::SnapshotBytes> earliest;
    if (connection)
        earliest = firstReadImage(connection->session().SerialNumber());
    const auto proposal =
        bands ? analysis::ProposeBands(estimate, current.Bands,
                                       earliest ? bandsOfImage(*earliest) : current.Bands,
                                       current.TurboEngine, limits)
              : analysis::ProposeMap(estimate, inUse, earliest ? mapOfImage(*earliest) : inUse, limits);
    // The proposal is printed before anything is written, and without --write the command ends
    // here.
    if (json)
        printJson(proposal, estimate);
    else
        printText(proposal, estimate);
    if (!write)
        return kExitOk;

    // With --json, stdout must hold nothing but the JSON document, so the remarks of the write
    // move to stderr.
    FILE *const said = json ? stderr : stdout;
    const auto changes = proposal.Changes();
    // Having nothing to change counts as success. The user is not asked and nothing is sent.
    if (changes.empty()) {
        std::fprintf(said, "nothing to write: no %s changes\n", bands ? "band" : "cell");
        return kExitOk;
    }
    std::string plan = "Writing " + std::to_string(changes.size()) + (bands ? " band(s)" : " map cell(s)") +
                       " into the controller on " + connection->describePort(connection->chosenPort()) +
                       ", then reading them back:\n";
    for (const auto &c : changes)
        plan +=
            "  " + itemName(c) + ": " + signedPoints(c.Current) + " -> " + signedPoints(c.Proposed) + "\n";
    if (!ConfirmChange(plan, yes))
        return kExitFailure;

    auto &session = connection->session();
    // Taken before the edits go out, as the history entry needs the state they started from.
    const Snapshot before = SnapshotOfSession(session);
    session::TEditGroup group;
    // Each edit carries the old and the new value, as the edit history expects. Redoing a group
    // that was never undone applies its new values.
    for (const auto &c : changes)
        group.push_back({bands ? session::EditTarget::Band : session::EditTarget::MapCell, itemIndex(c),
                         c.Current, c.Proposed});
    session.RedoEdits(group);
    // What the controller holds now, each item confirmed by two agreeing replies.
    session::TReadScope scope;
    // Only map items were written, so the read-back leaves out the parameter and record words.
    scope.Parameters = false;
    scope.RecordWords = false;
    session::TReadCheck check;
    const bool confirmed = ConfirmRead(*connection, &check, scope);
    // Chosen to match what was written, since band 4 and cell number 4 are both just 4 in these
    // lists.
    const auto &unconfirmedList = bands ? check.UnconfirmedBands : check.UnconfirmedCells;
    const std::set<int> unconfirmed(unconfirmedList.begin(), unconfirmedList.end());
    const Snapshot after = SnapshotOfSession(session);
    int written = 0;
    std::vector<std::string> failed;
    for (const auto &c : changes) {
        const std::uint8_t held =
            bands ? after.Maps.Bands.Bands[std::size_t(c.Row)] : after.Maps.Map.cell(c.Row, c.Column);
        // Tested before the value is compared: an unconfirmed item may happen to show the proposed
        // value and would then be counted as written.
        if (unconfirmed.count(itemIndex(c))) {
            failed.push_back(itemName(c) + ": not confirmed (the controller may hold " +
                             signedPoints(c.Current) + " or " + signedPoints(c.Proposed) + ")");
        } else if (held != c.Proposed) {
            failed.push_back(itemName(c) + ": did not take (holds " + signedPoints(held) + ")");
        } else {
            ++written;
            std::fprintf(said, "written and confirmed: %s = %s\n", itemName(c).c_str(),
                         signedPoints(c.Proposed).c_str());
        }
    }
    std::string from;
    for (const auto &path : args.rest())
        from += (from.empty() ? "" : ", ") + path;
    // The "after" state is handed over only when the whole read-back was confirmed. The failed
    // items go in by name in either case.
    RecordWrite(*connection, library::EventKind::MapEdit, "map proposal from " + from, before,
                confirmed ? &after : nullptr, confirmed && failed.empty(), failed);
    for (const auto &line : failed)
        std::fprintf(said, "%s\n", line.c_str());
    std::fprintf(said, "%d of %zu %s written and confirmed\n", written, changes.size(),
                 bands ? "band(s)" : "cell(s)");
    // `failed` covers just the changed items, while `confirmed` covers everything that was read
    // back. An unconfirmed item outside the changes therefore still makes the command fail.
    return failed.empty() && confirmed ? kExitOk : kExitFailure;
}

} // namespace orventa::cli
