/*
 * Lays out decoded live data as text and collects what is needed to decode and log it.
 * ReadLiveSettings comes first: it has the session confirm the parameter words and turns them into
 * the settings that both formatters take along with the live data. ReadDatalogMap and
 * LiveDatalogHeader supply the two parts of a datalog's header, which the caller joins before
 * opening the log. The formatters keep no state and do no I/O; PollPacer alone remembers something
 * between calls, the grid of deadlines that paces the caller's loop.
 */
#include "cli_live_view.h"

#include <algorithm>

#include "link/confirmed_read.h"
#include "link/exchanges.h"
#include "maps/map_transfer.h"
#include "params/parameter_image.h"
#include "text/format_fixed.h"
#include "text/message_table.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace orventa::cli {

namespace {

// Machine-readable output always uses '.'.
std::string fixed(double value, int precision, int decimals) {
    return text::FormatFixed(value, precision, decimals, '.');
}

// `digits` is a minimum width, filled with zeros: 0x1F with 4 digits gives "0x001F", and a larger
// value is not cut. Even 8 digits with the prefix and the end mark need only 11 of the 16 bytes.
std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Only the plus has to be added, as a negative number brings its own minus; zero counts as
// positive and gets a plus too.
std::string signedPercent(float value) {
    return (value >= 0 ? "+" : "") + fixed(value, 3, 1);
}

const std::string &fuelText(const live::TLiveData &data) {
    using text::MessageKey;
    return text::ProgramMessages().MessageText(data.OnGas() ? MessageKey::MsgFuelGas
                                                            : MessageKey::MsgFuelPetrol);
}

} // namespace

std::optional<live::LiveSettings> ReadLiveSettings(session::ControllerSession &session, std::string &error,
                                                   datalog::TDecodingWords *words) {
    session::TReadScope scope;
    scope.Maps = false;
    scope.RecordWords = false;
    scope.OnlyWords = {21, 22, 55, 56, 8};
    const session::TReadCheck check = session.ConfirmRead(scope);
    std::string missing;
    // Takes a word from the session's image only if the check did not list it as unconfirmed.
    // Otherwise its number is noted and 0 returned; that 0 never reaches a caller, because a
    // non-empty `missing` ends the function below. Going on after the first failure lets one
    // message name them all, such as "21, 55".
    auto read = [&](int index) -> std::uint32_t {
        if (std::find(check.UnconfirmedWords.begin(), check.UnconfirmedWords.end(), index) ==
            check.UnconfirmedWords.end()) {
            return session.Image().WireWord(index);
        }
        missing += (missing.empty() ? "" : ", ") + std::to_string(index);
        return 0;
    };
    datalog::TDecodingWords read_;
    read_.IgnitionType = read(21);
    read_.ConfigFlags = read(22);
    read_.Lambda1Type = read(55);
    read_.Lambda2Type = read(56);
    read_.MaxGasInjection = read(8);
    if (words) { // a datalog's header also keeps the switch-over thresholds
        read_.MinReducerTemp = read(5);
        read_.PressureOff = read(18);
    }
    if (!missing.empty()) {
        error = "parameter word(s) " + missing +
                " could not be read (engine speed, injection times and lambda readings depend on them)" +
                (check.Silent ? ": the controller stopped answering" : "");
        return std::nullopt;
    }
    // Written only on success, so after a failure the caller's words are still as they were.
    if (words)
        *words = read_;
    return read_.Settings();
}

std::optional<datalog::TDatalogMap> ReadDatalogMap(session::ControllerSession &session) {
    // Every axis point, cell and band, the flat correction (word 1) and the map kind (word 47), each
    // confirmed; a controller that leaves any of them unconfirmed gets no map line: a guess is no map.
    session::TReadScope scope;
    scope.Maps = true;
    scope.RecordWords = false;
    scope.OnlyWords = {params::word::GasEnrichment, params::word::OptionFlags};
    // The whole list of unconfirmed items is tested here, not just the words as in
    // ReadLiveSettings, because one doubtful map cell is enough to drop the map. The copying below
    // relies on this test.
    if (!session.ConfirmRead(scope).Unconfirmed.empty())
        return std::nullopt;
    const maps::TMapSet &set = session.Maps();
    datalog::TDatalogMap map;
    for (std::size_t k = 0; k < map.Axis.size(); ++k)
        map.Axis[k] = set.Axis.Points[k] & 0xFFFFu;
    map.Cells = set.Map.Cells;
    map.Bands = set.Bands.Bands;
    // The map kind sits in bits 2 and 3 of the word: 0x0B is binary 1011, shifted right by two it
    // is 10, so the kind is 2. The other flags are masked off.
    map.Kind = static_cast<int>((session.Image().WireWord(params::word::OptionFlags) >> 2) & 3u);
    map.Word1 = session.Image().WireWord(params::word::GasEnrichment) & 0xFFFFu;
    return map;
}

// Leaves the header's Map unset; RunLive fills it from ReadDatalogMap before it opens the log.
datalog::TDatalogHeader LiveDatalogHeader(const std::string &port, const link::Identity &identity,
                                          const datalog::TDecodingWords &words) {
    datalog::TDatalogHeader header;
    header.Port = port;
    header.HardwareVersion = identity.hardware;
    header.SoftwareVersion = identity.software;
    header.Words = words;
    header.PeriodMs = static_cast<int>(kLivePeriod.count());
    // The start is a calendar time and so needs system_clock; the steady clock of PollPacer has no
    // fixed relation to the date.
    header.StartedUtc = datalog::UtcTimestamp(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    return header;
}

std::string FormatLiveLine(double seconds, const live::TLiveData &data, const live::LiveSettings &settings) {
    std::string line = fixed(seconds, 18, 3);
    line += " rpm " + std::to_string(data.Rpm(settings));
    line += " p " + fixed(data.PressureBar(), 3, 2) + " bar";
    line += " red " + std::to_string(data.ReducerTempC()) + " C";
    line += " gas " + std::to_string(data.GasTempC()) + " C";
    // A probe of type 0 has its field left out, so the number of fields varies with the
    // controller's settings: a script should look for the labels and not count columns.
    if (settings.Lambda1Type != 0) {
        line += " l1 " + fixed(data.Lambda1Volts(), 3, 2) + " V";
    }
    if (settings.Lambda2Type != 0) {
        line += " l2 " + fixed(data.Lambda2Volts(), 3, 2) + " V";
    }
    // Petrol before the slash, gas after it, both for cylinder 1 only; the monitor page shows the
    // others.
    line += " inj " + fixed(data.PetrolInjMs(1, settings), 4, 2) + "/" +
            fixed(data.GasInjMs(1, settings), 4, 2) + " ms";
    line += " " + fuelText(data);
    line += " corr " + signedPercent(data.GasCorrectionPercent()) + "%";
    line += " tank " + std::to_string(data.TankLevel());
    line += " err " + hex(data.CurrentErrors(), 4) + "/" + hex(data.StoredErrors(), 4);
    line += " mask " + hex(data.InjectorMask(), 2);
    return line;
}

std::string FormatMonitorPage(const live::TLiveData &data, const live::LiveSettings &settings,
                              const MonitorStatus &status) {
    std::string page = "ORVENTA live monitor    " + status.port + "    q: quit\n\n";
    // Until a frame is accepted the live data holds no reading from this run, so a waiting line
    // stands in for the values. The status line at the end is added in both cases and shows
    // rejected polls even while waiting.
    if (!status.anyFrame) {
        page += "  waiting for the first live frame...\n";
    } else {
        page += "  RPM          " + std::to_string(data.Rpm(settings)) + " rpm\n";
        page += "  Pressure     " + fixed(data.PressureBar(), 3, 2) + " bar\n";
        page += "  Reducer      " + std::to_string(data.ReducerTempC()) + " °C\n";
        page += "  Gas temp.    " + std::to_string(data.GasTempC()) + " °C\n";
        // Unlike the one-line summary, the page keeps the row of an absent probe and shows "-", so
        // the rows below stay in place.
        page +=
            "  Lambda 1     " + (settings.Lambda1Type ? fixed(data.Lambda1Volts(), 3, 2) + " V" : "-") + "\n";
        page +=
            "  Lambda 2     " + (settings.Lambda2Type ? fixed(data.Lambda2Volts(), 3, 2) + " V" : "-") + "\n";
        page += "  Tank         " + std::to_string(data.TankLevel()) + "\n";
        page += "  Correction   " + signedPercent(data.GasCorrectionPercent()) + " %\n";
        page += "  Errors       now " + hex(data.CurrentErrors(), 4) + "  stored " +
                hex(data.StoredErrors(), 4) + (data.ErrorsPresent() ? "  (!)" : "") + "\n";
        page += "  Injectors    mask " + hex(data.InjectorMask(), 4) + "\n\n";
        // The column titles are written out by hand for eight cylinders, so they have to change
        // together with kCylinderCount. Both row labels below are 12 characters long and each cell
        // is 7 wide, which puts the title digit above the decimal point of a value like 3.20.
        page += "  Cylinder      1      2      3      4      5      6      7      8\n";
        std::string petrol = "  Petrol ms ";
        std::string gas = "  Gas ms    ";
        for (int c = 1; c <= live::kCylinderCount; ++c) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%7s", fixed(data.PetrolInjMs(c, settings), 4, 2).c_str());
            petrol += cell;
            std::snprintf(cell, sizeof cell, "%7s", fixed(data.GasInjMs(c, settings), 4, 2).c_str());
            gas += cell;
        }
        page += petrol + "\n" + gas + "\n";
    }
    page += "\n  Status: " + status.statusText + "    accepted " + std::to_string(status.accepted) +
            " rejected " + std::to_string(status.rejected) + " checksum " + std::to_string(status.checksum) +
            "    " + fixed(status.rate, 3, 1) + " frames/s\n";
    return page;
}

void PollPacer::waitForNext() {
    const auto now = Clock::now();
    // The first call sets the zero point of the grid. RunLive counts its times from start(), which
    // holds no useful value before this call.
    if (!started_) {
        started_ = true;
        start_ = now;
        next_ = now;
        return;
    }
    // The deadline moves on from the previous deadline, not from now, so small delays don't add
    // up. With deadlines at 25 and 50 ms, a call at 60 ms is 10 ms late: it returns at once and
    // the next deadline is still 75.
    next_ += period_;
    if (now < next_) {
        std::this_thread::sleep_until(next_);
    } else if (now - next_ > period_) {
        // More than one period late: a call at 80 ms for the deadline at 50 restarts the grid at
        // 80, and the next deadline is 105. Without this, the missed deadlines would be made up by
        // polls with no pause between them.
        next_ = now;
    }
}

} // namespace orventa::cli
