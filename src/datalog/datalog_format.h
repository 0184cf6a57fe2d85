#pragma once
// The datalog: a recorded drive as plain CSV that any spreadsheet opens. A few '#' lines name the
// controller, its versions, the parameter words the decoding needs and the time base; then one
// column line and one row per live poll. A row carries the decoded readings for people and
// spreadsheets, and the 32 raw live words from which a replay decodes the frame exactly as it was
// shown live. A poll that brought no valid frame keeps its status and empty readings.
// Version 2 adds what analysis needs: the correction map as the controller held it when recording
// started, a "# map" line between the rows whenever it changed, and "# marker" lines the fitter
// dropped. Version 1 files (no map) still read.

#include "link/exchanges.h"
#include "live/live_data.h"
#include "live/live_poll.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::datalog {

inline constexpr std::string_view kDatalogMagic = "# orventa datalog";
inline constexpr int kDatalogVersion = 2;
inline constexpr int kOldestDatalogVersion = 1;

// The parameter words the decoding reads, as the controller held them when recording started.
struct TDecodingWords {
    std::uint32_t MaxGasInjection = 0; // word 8: trace range of the injection times
    std::uint32_t IgnitionType = 0;    // word 21
    std::uint32_t ConfigFlags = 0;     // word 22: bit 12 selects the fast time base
    std::uint32_t Lambda1Type = 0;     // word 55
    std::uint32_t Lambda2Type = 0;     // word 56
    // Version 2: the switch-over thresholds the data is held against.
    std::optional<std::uint32_t> MinReducerTemp = std::nullopt; // word 5, degC signed: no gas below it
    std::optional<std::uint32_t> PressureOff =
        std::nullopt; // word 18, pressure units: back to petrol below it

    live::LiveSettings Settings() const;
    bool operator==(const TDecodingWords &) const = default;
};

// The correction map as the controller held it: the 17 axis words (6 RPM points in ignition ticks,
// 11 injection-time points in injection ticks), the 84 cells of the RPM+load map (row * 7 + column,
// percent + 100), the 12 bands of the injection map, the map kind in use (0 none, 1 RPM+load,
// 2 injection; bits 2-3 of word 47) and the flat correction (word 1).
inline constexpr int kDatalogAxisPoints = 17;
inline constexpr int kDatalogMapCells = 84;
inline constexpr int kDatalogMapBands = 12;

struct TDatalogMap {
    int Kind = 0;
    std::uint32_t Word1 = 0;
    std::array<std::uint32_t, kDatalogAxisPoints> Axis{};
    std::array<std::uint8_t, kDatalogMapCells> Cells{};
    std::array<std::uint8_t, kDatalogMapBands> Bands{};

    bool operator==(const TDatalogMap &) const = default;
};

// A moment the fitter marked while recording or replaying, with an optional short note.
inline constexpr std::size_t kMaxMarkerNote = 80;
struct TDatalogMarker {
    double Seconds = 0;
    std::string Note;
    bool operator==(const TDatalogMarker &) const = default;
};

// The map from a moment on: the header's at 0, each "# map" line's from its time.
struct TDatalogMapChange {
    double Seconds = 0;
    TDatalogMap Map;
    bool operator==(const TDatalogMapChange &) const = default;
};

struct TDatalogHeader {
    std::string Port; // "COM1", or the device the terminal tool used
    int HardwareVersion = 0;
    int SoftwareVersion = 0;
    TDecodingWords Words;
    int PeriodMs = 25;              // the live poll's period
    std::string StartedUtc;         // "2026-12-15T12:00:00Z"; time_s counts from here
    int Version = kDatalogVersion;  // as read; the writer always writes the newest
    std::optional<TDatalogMap> Map; // version 2: the map when recording started

    bool operator==(const TDatalogHeader &) const = default;
};

// The '#' lines and the column line, each ending in '\n'.
std::string FormatDatalogHeader(const TDatalogHeader &header);
// "# map,time_s,T,kind,K,w1,V,axis,a0;..;a16,cells,c0;..;c83,bands,b0;..;b11\n".
std::string FormatMapLine(double seconds, const TDatalogMap &map);
// "# marker,time_s,T,note,TEXT\n"; the note loses separators and line breaks and is cut to
// kMaxMarkerNote bytes (never inside a UTF-8 character).
std::string FormatMarkerLine(double seconds, std::string_view note);
// The note as a marker line keeps it.
std::string MarkerNote(std::string_view note);

// The column line alone, without '\n'.
std::string DatalogColumns();
// Number of columns of a row.
int DatalogColumnCount();

// "accepted", "checksum", "rejected", "not-identified", "port-closed".
const char *OutcomeName(live::LiveTickOutcome outcome);

// Appends one row and its '\n' to `out`. The readings use '.' whatever the user's separator.
void AppendDatalogRow(std::string &out, std::uint64_t poll, live::LiveTickOutcome outcome, double seconds,
                      const live::TLiveData &data, const live::LiveSettings &settings);

// "2026-12-15T12:00:00Z" for a time in seconds since 1970 (UTC).
std::string UtcTimestamp(std::int64_t secondsSinceEpoch);

} // namespace orventa::datalog
