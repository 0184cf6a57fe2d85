#pragma once
// One function per command; each returns the process exit code.

#include "cli_options.h"

namespace orventa::cli {

int RunFrame(const GlobalOptions &global, CommandArgs args);    // cli_frame.cpp
int RunIdentify(const GlobalOptions &global, CommandArgs args); // cli_connection.cpp
int RunLive(const GlobalOptions &global, CommandArgs args);     // cli_live.cpp
int RunMonitor(const GlobalOptions &global, CommandArgs args);  // cli_monitor.cpp

} // namespace orventa::cli
