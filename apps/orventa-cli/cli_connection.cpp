#include "cli_connection.h"

#include "cli_commands.h"
#include "link/connection.h"
#include "platform/sleeper.h"
#include "sim/pty_runner.h"

#include <cstdio>

namespace orventa::cli {

CliConnection::CliConnection(const GlobalOptions &global)
    : global_(global), port_(map_), link_(port_, platform::realSleeper()) {}

CliConnection::~CliConnection() {
    link_.ClosePort();
    simulator_.reset();
}

bool CliConnection::prepare() {
    if (prepared_) {
        return true;
    }
    if (global_.simulate) {
        simulator_ = std::make_unique<sim::PtySimulator>();
        if (!simulator_->start()) {
            PrintError("cannot start the built-in simulator: " + simulator_->lastError());
            return false;
        }
        map_.set("COM1", simulator_->slavePath());
    }
    // Plain choices pick the port; "COMn=PATH" entries fill the map. Without a plain choice the
    // last assigned name is used, and without any --port COM1 (the link's initial port).
    std::optional<std::string> lastAssigned;
    std::optional<std::string> plainChoice;
    for (const auto &text : global_.ports) {
        std::string error;
        const auto name = map_.choosePort(text, &error);
        if (!name) {
            PrintError("--port " + text + ": " + error);
            return false;
        }
        if (text.find('=') != std::string::npos) {
            lastAssigned = *name;
        } else {
            plainChoice = *name;
        }
    }
    chosen_ = plainChoice ? *plainChoice : lastAssigned ? *lastAssigned : std::string("COM1");
    prepared_ = true;
    return true;
}

std::string CliConnection::describePort(const std::string &name) const {
    const std::string path = map_.path(name);
    return path.empty() ? name : name + " (" + path + ")";
}

bool CliConnection::connect() {
    if (!prepare()) {
        return false;
    }
    if (map_.path(chosen_).empty()) {
        PrintError("cannot open " + chosen_ + ": no device is assigned to it (use --port " + chosen_ +
                   "=PATH)");
        return false;
    }
    link_.PortName = chosen_;
    link_.ClosePort();
    link_.OpenPort();
    if (!link_.State.PortOpen) {
        PrintError("cannot open " + describePort(chosen_) + ": " + port_.lastError() + " (" +
                   std::string(link::kPortBusyText) + ")");
        return false;
    }
    for (int attempt = 0; attempt < kIdentifyAttempts; ++attempt) {
        if (const auto id = link::Identify(link_)) {
            identity_ = *id;
            link_.State.HardwareVersion = id->hardware;
            link_.State.SoftwareVersion = id->software;
            link_.State.ControllerAnswered = true;
            return true;
        }
    }
    link_.ClosePort();
    PrintError("no controller answered on " + describePort(chosen_) + " (" +
               std::string(link::kNoControllerText) + ")");
    return false;
}

int RunIdentify(const GlobalOptions &global, CommandArgs args) {
    if (!args.rest().empty()) {
        PrintError("usage: identify (takes no arguments)");
        return kExitUsage;
    }
    CliConnection connection(global);
    if (!connection.connect()) {
        return kExitFailure;
    }
    std::printf("hardware %u software %u\n", connection.identity().hardware, connection.identity().software);
    return kExitOk;
}

} // namespace orventa::cli
