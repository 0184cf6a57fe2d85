#pragma once
// What the workshop library keeps: the controllers met, the cars they are fitted to, and one event
// per thing done to a controller (a confirmed read, a write, a calibration, a report, error codes,
// a datalog) with the parameter images before and after where it has them.

#include "params/parameter_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::library {

using SnapshotBytes = params::TParameterFileBytes;

// A controller as it identifies itself; the serial number and hardware variant name it.
struct ControllerFacts {
    std::uint16_t Serial = 0;
    int Hardware = 0;
    int Software = 0;
    bool operator==(const ControllerFacts &) const = default;
};

// The car record of a controller, as texts (blanks trimmed). A car is known by its registration.
struct CarFacts {
    std::string Registration;
    std::string Make;
    std::string Model;
    std::string InstallDate; // "YYYY-MM-DD" as entered, or empty
    std::string Installer;   // the record's description field ("Montował:")
};

enum class EventKind {
    Read,            // a confirmed full read: the image and maps the controller holds
    FileWrite,       // a parameter file programmed into the controller
    ParameterEdit,   // one or more parameter words written from a page or command
    MapEdit,         // map cells, bands or axis points written
    FactoryReset,    // the factory settings written
    Calibration,     // the guided calibration: its measurements, results and the words it wrote
    Restore,         // a snapshot of this library written back
    Report,          // the configuration report's text
    ErrorsRead,      // the error codes shown
    ErrorsCleared,   // the stored error codes cleared
    DatalogRecorded, // a live recording written
    DatalogOpened,   // a datalog replayed or summarised
    Import,          // a parameter file taken into the library from a folder
};

// The stable name of a kind as stored and printed ("read", "file-write", ...), and back.
std::string_view EventKindName(EventKind kind);
std::optional<EventKind> EventKindFromName(std::string_view name);
// True for the kinds that change the controller.
bool IsWrite(EventKind kind);

// One thing to record. The library fills in the time (when not given), the controller and the car.
struct NewEvent {
    EventKind Kind = EventKind::Read;
    std::optional<ControllerFacts> Controller;
    std::optional<CarFacts> Car;         // taken only when it has a registration
    bool Confirmed = true;               // a write: read back and found as sent
    std::string Summary;                 // one line
    std::string Details;                 // what changed, measurements, the report text: lines
    std::string Path;                    // a file the event concerns
    std::optional<SnapshotBytes> Before; // the image and maps before a write
    std::optional<SnapshotBytes> After;  // after it, or what a read found
    std::optional<std::int64_t> TimeMs;  // Unix time in milliseconds; now when not given
};

struct ControllerRow {
    std::int64_t Id = 0;
    ControllerFacts Facts;
    std::int64_t FirstSeenMs = 0;
    std::int64_t LastSeenMs = 0;
};

struct CarRow {
    std::int64_t Id = 0;
    CarFacts Facts;
    std::int64_t FirstSeenMs = 0;
    std::int64_t LastSeenMs = 0;
    std::vector<std::int64_t> ControllerIds;
};

// A recorded event. Timelines leave the images out (HasBefore/HasAfter say whether there are any);
// EventById fills them.
struct EventRow {
    std::int64_t Id = 0;
    std::int64_t TimeMs = 0;
    EventKind Kind = EventKind::Read;
    bool Confirmed = true;
    std::string Summary;
    std::string Details;
    std::string Path;
    std::optional<ControllerFacts> Controller;
    std::string Registration;
    bool HasBefore = false;
    bool HasAfter = false;
    std::optional<SnapshotBytes> Before;
    std::optional<SnapshotBytes> After;
    std::string Pc;    // the PC that recorded it
    bool Sent = false; // on the workshop's library server (events of other PCs came from there)
};

// Which events a timeline lists, newest first.
struct EventFilter {
    std::optional<std::int64_t> CarId;
    std::optional<std::int64_t> ControllerId;
    int Limit = 200;

    static EventFilter OfCar(std::int64_t id) {
        EventFilter f;
        f.CarId = id;
        return f;
    }
    static EventFilter OfController(std::int64_t id) {
        EventFilter f;
        f.ControllerId = id;
        return f;
    }
};

} // namespace orventa::library
