#pragma once
// A parameter table with its maps as a command compares them: taken from a parameter file (offline,
// nothing is sent) or from the connected controller after a full read, and the differences between
// two of them in user units.

#include "cli_connection.h"
#include "maps/map_set.h"
#include "params/parameter_file.h"
#include "params/parameter_image.h"
#include "session/read_check.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orventa::cli {

struct Snapshot {
    params::TParameterImage Image;
    maps::TMapSet Maps;
    params::TParameterFileBytes Bytes{};
};

// The bytes of a parameter file, or nullopt after one line on stderr saying why it is none (cannot
// be read, or fewer than 258 bytes). Bytes beyond the 258th are ignored, as the loader does.
std::optional<std::vector<std::uint8_t>> ReadParameterFileChecked(const std::filesystem::path &file,
                                                                  const std::string &consequence);

// The file shown as the desktop program shows a file loaded for viewing; nullopt after a message.
std::optional<Snapshot> SnapshotOfFile(const std::filesystem::path &file);
// What the session holds now.
Snapshot SnapshotOfSession(session::ControllerSession &session);

// Asks every item of the last full read again until two clean replies agree (session/read_check.h),
// replacing held values the full read got wrong. False after one line on stderr naming the items that
// never agreed; the result goes to `check` when given.
bool ConfirmRead(CliConnection &connection, session::TReadCheck *check = nullptr,
                 const session::TReadScope &scope = {});
// The full read of the parameter table, maps, identity and car data, then ConfirmRead: no table with
// silent holes or unconfirmed values is written, compared or reported.
bool ReadControllerChecked(CliConnection &connection, session::TReadCheck *check = nullptr);

// Word i in user units with its unit ("+15 %", "35 degC", "4 Cyl.").
std::string ParameterValueText(const params::TParameterImage &image, int index);

// One line per differing item: parameter words in user units, axis points, map cells and bands.
std::vector<std::string> DiffLines(const Snapshot &a, const Snapshot &b, const std::string &aName,
                                   const std::string &bName);

} // namespace orventa::cli
