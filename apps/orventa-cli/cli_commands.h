/*
 * Gives the terminal tool's commands one common signature, so that each function fits the
 * CommandRunner pointer in a CliCommand row and can be started without knowing which command it
 * is. The global options come by const reference, while the arguments come by value, so a runner
 * can take options out of its own object and then check what is left.
 */
#pragma once
// One function per command; each returns the process exit code. The command table
// (cli_command_table.cpp) names the one each command runs.

#include "cli_options.h"

namespace orventa::cli {

int RunFrame(const GlobalOptions &global, CommandArgs args); // cli_frame.cpp
int RunPorts(const GlobalOptions &global, CommandArgs args); // cli_ports.cpp

// cli_connection.cpp
int RunIdentify(const GlobalOptions &global, CommandArgs args);
int RunAutodetect(const GlobalOptions &global, CommandArgs args);

int RunLive(const GlobalOptions &global, CommandArgs args);    // cli_live.cpp
int RunMonitor(const GlobalOptions &global, CommandArgs args); // cli_monitor.cpp

// cli_datalog.cpp
int RunReplay(const GlobalOptions &global, CommandArgs args);
// Works from the recorded file alone. The global options go unused, but the parameter stays
// because the table's pointer type demands it.
int RunDatalogStats(const GlobalOptions &global, CommandArgs args);
// Turns to the global options only when a datalog has no map of its own and --secp was not given.
int RunDatalogCells(const GlobalOptions &global, CommandArgs args);

// cli_params.cpp
int RunReadParams(const GlobalOptions &global, CommandArgs args);
int RunShow(const GlobalOptions &global, CommandArgs args);
int RunDiff(const GlobalOptions &global, CommandArgs args);
int RunWriteParams(const GlobalOptions &global, CommandArgs args);
int RunFactoryReset(const GlobalOptions &global, CommandArgs args);

// cli_service.cpp
int RunErrors(const GlobalOptions &global, CommandArgs args);
int RunClearErrors(const GlobalOptions &global, CommandArgs args);
int RunWorktime(const GlobalOptions &global, CommandArgs args);
int RunCarData(const GlobalOptions &global, CommandArgs args);
int RunFuel(const GlobalOptions &global, CommandArgs args);
int RunInjectors(const GlobalOptions &global, CommandArgs args);

int RunReport(const GlobalOptions &global, CommandArgs args); // cli_report.cpp
int RunAdapt(const GlobalOptions &global, CommandArgs args);  // cli_adapt.cpp

int RunHistory(const GlobalOptions &global, CommandArgs args); // cli_history.cpp

int RunProposeMap(const GlobalOptions &global, CommandArgs args); // cli_propose.cpp
int RunCellTest(const GlobalOptions &global, CommandArgs args);   // cli_cell_test.cpp

} // namespace orventa::cli
