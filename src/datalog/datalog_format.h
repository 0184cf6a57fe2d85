#pragma once
// The datalog: a recorded drive as plain CSV that any spreadsheet opens. A few '#' lines name the
// controller, its versions, the parameter words the decoding needs and the time base; then one
// column line and one row per live poll. A row carries the decoded readings for people and
// spreadsheets, and the 32 raw live words from which a replay decodes the frame exactly as it was
// shown live. A poll that brought no valid frame keeps its status and empty readings.

#include "link/exchanges.h"
#include "live/live_data.h"
#include "live/live_poll.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orventa::datalog {

inline constexpr std::string_view kDatalogMagic = "# orventa datalog";
inline constexpr int kDatalogVersion = 1;

// The parameter words the decoding reads, as the controller held them when recording started.
struct TDecodingWords {
    std::uint32_t MaxGasInjection = 0; // word 8: trace range of the injection times
    std::uint32_t IgnitionType = 0;    // word 21
    std::uint32_t ConfigFlags = 0;     // word 22: bit 12 selects the fast time base
    std::uint32_t Lambda1Type = 0;     // word 55
    std::uint32_t Lambda2Type = 0;     // word 56

    live::LiveSettings Settings() const;
    bool operator==(const TDecodingWords &) const = default;
};

struct TDatalogHeader {
    std::string Port; // "COM1", or the device the terminal tool used
    int HardwareVersion = 0;
    int SoftwareVersion = 0;
    TDecodingWords Words;
    int PeriodMs = 25;      // the live poll's period
    std::string StartedUtc; // "2026-12-15T12:00:00Z"; time_s counts from here

    bool operator==(const TDatalogHeader &) const = default;
};

// The '#' lines and the column line, each ending in '\n'.
std::string FormatDatalogHeader(const TDatalogHeader &header);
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
