#include "library/workshop_recorder.h"

#include "library/car_facts.h"

#include <algorithm>

namespace orventa::library {

bool SameSettings(const SnapshotBytes &a, const SnapshotBytes &b) {
    constexpr std::size_t counters = 2 * 35, countersEnd = 2 * 39;
    return std::equal(a.begin() + 2, a.begin() + counters, b.begin() + 2) &&
           std::equal(a.begin() + countersEnd, a.end(), b.begin() + countersEnd);
}

namespace {

// "words 1, 22 and 3 map bytes changed", or "nothing changed".
std::string changedItems(const SnapshotBytes &before, const SnapshotBytes &after) {
    std::string words;
    int count = 0;
    for (std::size_t i = 0; i < 64; ++i) {
        if (before[2 * i] != after[2 * i] || before[2 * i + 1] != after[2 * i + 1]) {
            words += (count++ ? ", " : "") + std::to_string(i);
        }
    }
    int mapBytes = 0;
    for (std::size_t k = 128; k < before.size(); ++k) {
        mapBytes += before[k] != after[k] ? 1 : 0;
    }
    std::string text = count ? (count == 1 ? "word " : "words ") + words : std::string();
    if (mapBytes) {
        text += (text.empty() ? "" : " and ") + std::to_string(mapBytes) + " map byte" +
                (mapBytes == 1 ? "" : "s");
    }
    return text.empty() ? "nothing changed" : text + " changed";
}

} // namespace

WorkshopLibrary &WorkshopRecorder::Library() {
    if (!library_) {
        library_ = std::make_unique<WorkshopLibrary>(options_);
    }
    return *library_;
}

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
    event.Summary = what + ": " + changedItems(before, now.Image) +
                    (confirmed                                                        ? ", read back as sent"
                     : kind == EventKind::ParameterEdit || kind == EventKind::MapEdit ? ", not read back"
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
