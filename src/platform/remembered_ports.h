#pragma once
// The adapter each COM name belongs to, as the desktop program remembers it in its settings file
// ($XDG_CONFIG_HOME/orventa/orventa.conf, section [port], keys adapterCOM1 .. adapterCOM8), read by
// the terminal tool so that both give an adapter the same COM name. Only read here, never written.

#include "platform/data_paths.h"

#include <array>
#include <filesystem>
#include <string>

namespace orventa::platform {

// The desktop program's settings file for this environment; empty without a home folder.
std::filesystem::path DesktopSettingsFile(const TDataEnvironment &env);

// The adapter keys for COM1 .. COM8 from `settingsFile`; empty entries where none is kept, all
// empty when the file cannot be read.
std::array<std::string, 8> ReadRememberedPortAdapters(const std::filesystem::path &settingsFile);

} // namespace orventa::platform
