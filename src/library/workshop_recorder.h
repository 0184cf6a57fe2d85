#pragma once
// What the controller session hands the workshop library after a full read, a write or a clearing
// of the error codes. The library is opened at the first event, so a program that never reads a
// controller never touches it; trouble with it is reported once and recording stops.

#include "library/workshop_library.h"
#include "service/car_data.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orventa::library {

// The controller as the session holds it at one moment.
struct ControllerState {
    ControllerFacts Facts;
    const service::TCarData *Car = nullptr; // the record of the last full read; nullptr: none yet
    SnapshotBytes Image{};
};

// True when two images hold the same settings: word 0 (the programmed marker a write always sends)
// and the working-time counters (words 35..38, which run on) are left out.
bool SameSettings(const SnapshotBytes &a, const SnapshotBytes &b);

class WorkshopRecorder {
public:
    explicit WorkshopRecorder(WorkshopLibrary::Options options) : options_(std::move(options)) {}

    // The library, opened on first use; nullptr while nothing has used it.
    WorkshopLibrary &Library();
    WorkshopLibrary *Opened() const { return library_.get(); }

    // Told at a full read of the writes other PCs recorded to this controller or car after this PC
    // last saw either (newest first); not called when there are none.
    std::function<void(const std::vector<EventRow> &)> OtherPcWrites;

    // A full read; `unanswered` names the items that kept their earlier values.
    void FullRead(const ControllerState &now, const std::vector<std::string> &unanswered);
    // A write from `before` to `now`; `confirmed` when it was read back as sent.
    // `details`: further lines (a calibration's results).
    void Wrote(EventKind kind, const std::string &what, const SnapshotBytes &before,
               const ControllerState &now, bool confirmed, const std::string &details = {});
    void ErrorsCleared(const ControllerState &now);
    // An event without images (a report's text, a datalog), of the controller `now` or of none.
    void Noted(EventKind kind, const std::string &summary, const std::string &details,
               const std::string &path, const ControllerState *now);

private:
    void record(NewEvent event, const ControllerState *now);

    WorkshopLibrary::Options options_;
    std::unique_ptr<WorkshopLibrary> library_;
};

} // namespace orventa::library
