#pragma once
// What `live` and `monitor` show of an accepted live frame: the decoding settings read from the
// controller, the one-line summary, the CSV row and the full-screen page. The readings themselves
// come from TLiveData; this file only lays them out.

#include "datalog/datalog_format.h"
#include "link/serial_link.h"
#include "live/live_data.h"
#include "live/live_poll.h"
#include "session/controller_session.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace orventa::cli {

// Reads the parameter words the decoding depends on (ignition type, configuration flags, lambda
// probe types, maximum injection time), each confirmed by two agreeing replies. nullopt when any of
// them cannot be confirmed, with `error` naming them: no reading is shown that rests on a guess.
// `words` (when given) gets the words as read, for a datalog header.
std::optional<live::LiveSettings> ReadLiveSettings(session::ControllerSession &session, std::string &error,
                                                   datalog::TDecodingWords *words = nullptr);

// The header of a datalog the terminal tool records now: the port, the controller's versions, the
// decoding words and the live poll's period.
datalog::TDatalogHeader LiveDatalogHeader(const std::string &port, const link::Identity &identity,
                                          const datalog::TDecodingWords &words);

// The correction map (axis, cells, bands) and words 1 and 47 (flat correction, map kind) for a
// datalog header, each confirmed (after ReadLiveSettings, so the axis is in the controller's own
// encoding); nothing when any of them stays unconfirmed.
std::optional<datalog::TDatalogMap> ReadDatalogMap(session::ControllerSession &session);

// "0.025 rpm 800 p 1.20 bar red 45 C gas 20 C l1 0.45 V l2 0.50 V pet 3.20 ms gas 3.84 ms LPG ..."
std::string FormatLiveLine(double seconds, const live::TLiveData &data, const live::LiveSettings &settings);

// The full-screen page of `monitor`.
struct MonitorStatus {
    std::string port;       // "COM1 (/dev/pts/3)"
    std::string statusText; // fuel text, or the link error text of the live poll
    std::uint64_t accepted = 0, rejected = 0, checksum = 0;
    double rate = 0;       // accepted frames per second over the last seconds
    bool anyFrame = false; // false until the first accepted frame
};
std::string FormatMonitorPage(const live::TLiveData &data, const live::LiveSettings &settings,
                              const MonitorStatus &status);

// Steady 25 ms pacing: polls are scheduled on a fixed grid of deadlines, so the time an exchange
// takes does not add to the period. When a poll overran by more than a whole period the grid
// starts again from now instead of firing the missed polls back to back.
class PollPacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit PollPacer(std::chrono::milliseconds period) : period_(period) {}
    // Sleeps until the next deadline (returns at once for the first poll).
    void waitForNext();
    Clock::time_point start() const { return start_; }

private:
    std::chrono::milliseconds period_;
    Clock::time_point start_{};
    Clock::time_point next_{};
    bool started_ = false;
};

inline constexpr std::chrono::milliseconds kLivePeriod{25};

} // namespace orventa::cli
