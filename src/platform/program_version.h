#pragma once
// The version of the programs (the desktop program, orventa-cli, orventa-sim): the project version
// of the build, one source for all of them.

#include <string>

namespace orventa::platform {

// "0.92".
const char *ProgramVersion();

// "<program> <version>", the line each program prints for --version.
std::string VersionLine(const std::string &program);

} // namespace orventa::platform
