/*
 * Turns what a program does with a controller into library events, with a summary line, images and
 * a confirmed flag. The public methods each fill a NewEvent and hand it to record, which adds the
 * controller and car of the given state and passes it to the one WorkshopLibrary, made at first
 * use. Nothing is returned to the caller, and with a library that cannot be written the event is
 * dropped.
 */
#include "library/workshop_recorder.h"

#include "library/car_facts.h"
#include "library/item_text.h"

#include <algorithm>

namespace orventa::library {

// Compares bytes 2 to 69 and from 78 to the end. Bytes 0 and 1 and the counters in bytes 70 to 77
// are left out, so images that differ only there count as the same.
bool SameSettings(const SnapshotBytes &a, const SnapshotBytes &b) {
    constexpr std::size_t counters = 2 * 35, countersEnd = 2 * 39;
    return std::equal(a.begin() + 2, a.begin() + counters, b.begin() + 2) &&
           std::equal(a.begin() + countersEnd, a.end(), b.begin() + countersEnd);
}

namespace {

// "3 item(s) changed", or "nothing changed": the items as the pages count them (a field, a cell, a
// band, an axis point), the running counters left out. The items themselves are in the images.
std::string changedItems(const SnapshotBytes &before, const SnapshotBytes &after) {
    const std::size_t n = ChangedItems(ViewOfSnapshot(before), ViewOfSnapshot(after), false).size();
    return n == 0 ? "nothing changed" : std::to_string(n) + " item(s) changed";
}

} // namespace

WorkshopLibrary &WorkshopRecorder::Library() {
    if (!library_) {
        library_ = std::make_unique<WorkshopLibrary>(options_);
    }
    return *library_;
}

// Without a state the event keeps the controller and car it came with, which for Noted means none.
void WorkshopRecorder::record(NewEvent event, const ControllerState *now) {
    auto &lib = Library();
    if (!lib.Writable()) {
        return;
    }
    if (now) {
        event.Controller = now->Facts;
        if (now->Car) {
            event.Car = CarFactsOf(*now->Car);
        }
    }
    lib.Record(event);
}

void WorkshopRecorder::FullRead(const ControllerState &now, const std::vector<std::string> &unanswered) {
    // Must come before this read is recorded: WritesByOtherPcs looks only at writes later than
    // this PC's latest event, and the new read would hide them.
    if (OtherPcWrites) {
        const auto car = now.Car ? CarFactsOf(*now.Car) : std::nullopt;
        const auto writes = Library().WritesByOtherPcs(now.Facts.Serial, car ? car->Registration : "");
        if (!writes.empty()) {
            OtherPcWrites(writes);
        }
    }
    NewEvent event;
    event.Kind = EventKind::Read;
    event.After = now.Image;
    event.Confirmed = unanswered.empty();
    event.Summary = unanswered.empty() ? "full read"
                                       : "full read, " + std::to_string(unanswered.size()) +
                                             " item(s) unanswered (earlier values kept)";
    for (const auto &item : unanswered) {
        event.Details += (event.Details.empty() ? "" : "\n") + ("unanswered: " + item);
    }
    record(std::move(event), &now);
}

void WorkshopRecorder::Wrote(EventKind kind, const std::string &what, const SnapshotBytes &before,
                             const ControllerState &now, bool confirmed, const std::string &details) {
    NewEvent event;
    event.Kind = kind;
    event.Before = before;
    event.After = now.Image;
    event.Confirmed = confirmed;
    event.Details = details;
    // An unconfirmed ParameterEdit or MapEdit is worded as written without a read-back; any other
    // unconfirmed kind says NOT confirmed.
    event.Summary =
        what + ": " + changedItems(before, now.Image) +
        (confirmed                                                        ? ", read back as sent"
         : kind == EventKind::ParameterEdit || kind == EventKind::MapEdit ? ", written without a read-back"
                                                                          : ", NOT confirmed");
    record(std::move(event), &now);
}

void WorkshopRecorder::ErrorsCleared(const ControllerState &now) {
    NewEvent event;
    event.Kind = EventKind::ErrorsCleared;
    event.Confirmed = false;
    event.Summary = "stored error codes cleared";
    record(std::move(event), &now);
}

void WorkshopRecorder::Noted(EventKind kind, const std::string &summary, const std::string &details,
                             const std::string &path, const ControllerState *now) {
    NewEvent event;
    event.Kind = kind;
    event.Summary = summary;
    event.Details = details;
    event.Path = path;
    record(std::move(event), now);
}

} // namespace orventa::library
