/*
 * Hands out the ORVENTA_VERSION string fixed at build time; the build stops with an error when it
 * is undefined.
 */
#include "platform/program_version.h"

#ifndef ORVENTA_VERSION
#error "ORVENTA_VERSION is set by the build from the project version"
#endif

namespace orventa::platform {

const char *ProgramVersion() {
    return ORVENTA_VERSION;
}

std::string VersionLine(const std::string &program) {
    return program + " " + ORVENTA_VERSION;
}

} // namespace orventa::platform
