#pragma once
// Which workshop library server this PC shares its events with: a libpq connection URI
// ("postgresql://bay1@server.local/orventa?sslmode=verify-full") from $ORVENTA_LIBRARY_SERVER, or
// else the one setting both programs keep (`orventa-cli history server URI`, the Workshop window).
// The setting never holds a password: libpq reads it from ~/.pgpass (or $PGPASSFILE).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orventa::library {

// $XDG_CONFIG_HOME/orventa/library-server, else ~/.config/orventa/library-server; empty without either.
std::filesystem::path LibraryServerSettingPath();

// $ORVENTA_LIBRARY_SERVER when set and not empty, else the setting; nullopt: none (the library stays
// on this PC).
std::optional<std::string> LibraryServerUri();

// True when the URI or keyword/value text carries a password (user:password@, password=...).
bool UriHasPassword(std::string_view uri);
// The same without its password, as it may be shown or kept.
std::string UriWithoutPassword(std::string_view uri);

// Keeps `uri` as the setting (an empty one clears it). A URI with a password is refused with a
// message that says where the password goes; false with `error` set when nothing was changed.
bool SaveLibraryServerUri(const std::string &uri, std::string &error);

} // namespace orventa::library
