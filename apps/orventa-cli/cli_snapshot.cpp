#include "cli_snapshot.h"

#include "cli_history.h"
#include "cli_options.h"
#include "cli_session_display.h"
#include "link/exchanges.h"
#include "maps/map_tables.h"
#include "params/parameter_catalogue.h"
#include "platform/sleeper.h"

#include <cstdio>

namespace orventa::cli {

namespace {

// A session that never opens its port: for files only.
struct OfflineSession {
    platform::PortMap map{[] { return std::vector<std::string>{}; }};
    platform::PosixSerialPort port{map};
    session::ControllerSession session{port, platform::realSleeper()};
};

std::string axisText(const maps::TMapSet &maps, int k) {
    const std::string text = k < maps::kRpmPointCount
                                 ? maps.Headers.Rpm[static_cast<std::size_t>(k)]
                                 : maps.Headers.Time[static_cast<std::size_t>(k - maps::kRpmPointCount)];
    return text + (k < maps::kRpmPointCount ? " rpm" : " ms") + " (" +
           std::to_string(maps.Axis.Points[static_cast<std::size_t>(k)]) + " ticks)";
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadParameterFileChecked(const std::filesystem::path &file,
                                                                  const std::string &consequence) {
    const auto bytes = params::ReadFileBytes(file, params::kParameterFileSize);
    if (!bytes) {
        PrintError(file.string() + ": cannot be read" + consequence);
        return std::nullopt;
    }
    if (bytes->size() < params::kParameterFileSize) {
        PrintError(file.string() + ": holds " + std::to_string(bytes->size()) +
                   " bytes, but a parameter file has 258 (64 parameter words, 17 axis points, 84 map cells, "
                   "12 bands): not a parameter file" +
                   consequence);
        return std::nullopt;
    }
    return bytes;
}

std::optional<Snapshot> SnapshotOfFile(const std::filesystem::path &file) {
    if (!ReadParameterFileChecked(file, "")) {
        return std::nullopt;
    }
    OfflineSession offline;
    if (offline.session.ViewParameterFile(file) != params::FileStatus::Ok) {
        PrintError(file.string() + ": cannot be loaded");
        return std::nullopt;
    }
    return SnapshotOfSession(offline.session);
}

Snapshot SnapshotOfSession(session::ControllerSession &session) {
    return Snapshot{session.Image(), session.Maps(), session.FileBytes()};
}

bool ConfirmRead(CliConnection &connection, session::TReadCheck *check, const session::TReadScope &scope) {
    auto &session = connection.session();
    session::TReadCheck result = session.ConfirmRead(scope);
    const bool confirmed = result.Confirmed();
    if (!confirmed) {
        PrintError(std::string(result.Silent ? "the controller stopped answering; " : "") +
                   std::to_string(result.Unconfirmed.size()) +
                   " item(s) did not give two agreeing replies: " + session::ItemList(result.Unconfirmed));
    }
    if (check) {
        *check = std::move(result);
    }
    return confirmed;
}

bool ReadControllerChecked(CliConnection &connection, session::TReadCheck *check) {
    connection.session().ReadAllParameters();
    std::fprintf(stderr, "  checking every item once more\n");
    const bool confirmed = ConfirmRead(connection, check);
    if (confirmed) {
        RecordConfirmedRead(connection);
    }
    return confirmed;
}

std::string ParameterValueText(const params::TParameterImage &image, int index) {
    const auto &info = params::ParameterCatalogue()[static_cast<std::size_t>(index)];
    std::string value = params::UserValueText(image, index, '.');
    if (!info.Unit.empty() && info.Unit != "item" && info.Unit != "bits" &&
        value.find_first_of("(") == std::string::npos) {
        value += " " + std::string(info.Unit);
    }
    return value;
}

std::vector<std::string> DiffLines(const Snapshot &a, const Snapshot &b, const std::string &aName,
                                   const std::string &bName) {
    std::vector<std::string> lines;
    const auto &catalogue = params::ParameterCatalogue();
    for (int i = 0; i < params::kParameterWordCount; ++i) {
        if (a.Image.WireWord(i) == b.Image.WireWord(i)) {
            continue;
        }
        const auto &info = catalogue[static_cast<std::size_t>(i)];
        const bool counter = i >= params::word::PetrolTimeHigh && i <= params::word::GasTimeLow;
        lines.push_back("word " + std::to_string(i) + " " + std::string(info.Name) + ": " + aName + " " +
                        ParameterValueText(a.Image, i) + ", " + bName + " " + ParameterValueText(b.Image, i) +
                        (counter ? " (working-time counter: runs on while the engine runs)" : ""));
    }
    for (int k = 0; k < maps::kAxisPointCount; ++k) {
        if (a.Maps.Axis.Points[static_cast<std::size_t>(k)] !=
            b.Maps.Axis.Points[static_cast<std::size_t>(k)]) {
            lines.push_back("axis point " + std::to_string(k) + ": " + aName + " " + axisText(a.Maps, k) +
                            ", " + bName + " " + axisText(b.Maps, k));
        }
    }
    for (int r = 0; r < maps::kMapRows; ++r) {
        for (int c = 0; c < maps::kMapColumns; ++c) {
            const auto ca = a.Maps.Map.cell(r, c);
            const auto cb = b.Maps.Map.cell(r, c);
            if (ca != cb) {
                lines.push_back("map cell row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                                ": " + aName + " " + maps::CellText(ca) + " %, " + bName + " " +
                                maps::CellText(cb) + " %");
            }
        }
    }
    for (int k = 0; k < maps::kBandCount; ++k) {
        const auto ba = a.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        const auto bb = b.Maps.Bands.Bands[static_cast<std::size_t>(k)];
        if (ba != bb) {
            lines.push_back("band " + std::to_string(k + 1) + ": " + aName + " " + maps::BandText(ba) +
                            " %, " + bName + " " + maps::BandText(bb) + " %");
        }
    }
    return lines;
}

} // namespace orventa::cli
