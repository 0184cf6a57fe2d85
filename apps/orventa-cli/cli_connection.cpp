/*
 * Turns the command line's port choices into an open, identified controller session, and runs the
 * two commands that need little more than that. prepare() fills the port map and settles the
 * chosen name; connect() calls it, then opens that port and keeps the identity. `identify` goes
 * through connect(), while `autodetect` stops at prepare() and lets the session search the ports
 * itself. Both steps report their own failures on stderr, so a caller only has to return an exit
 * code.
 */
#include "cli_connection.h"

#include "cli_commands.h"
#include "cli_live_view.h"
#include "link/connection.h"
#include "platform/port_traps.h"
#include "platform/remembered_ports.h"
#include "platform/serial_devices.h"
#include "platform/sleeper.h"
#include "sim/pty_runner.h"

#include <chrono>
#include <cstdio>

namespace orventa::cli {

// Opens nothing yet. Members are built in the order the class declares them, so map_ exists before
// port_ takes it and port_ before session_ takes it; keep that order in the header.
CliConnection::CliConnection(const GlobalOptions &global)
    : global_(global), port_(map_), session_(port_, platform::realSleeper()) {}

// The port is closed while the simulator is still there. Left to member destruction, the simulator
// would go before port_, taking the other end of an open pseudo-terminal away.
CliConnection::~CliConnection() {
    session_.ClosePort();
    simulator_.reset();
}

bool CliConnection::prepare() {
    // The flag is set only at the very end, so a call after a failure starts again from the top,
    // and a call after a success does nothing.
    if (prepared_) {
        return true;
    }
    if (global_.simulate) {
        simulator_ = std::make_unique<sim::PtySimulator>();
        if (!simulator_->start()) {
            PrintError("cannot start the built-in simulator: " + simulator_->lastError());
            return false;
        }
        // The path is known only once start() has succeeded, so this cannot move above it.
        map_.set("COM1", simulator_->slavePath());
    }
    // The adapters the desktop program keeps for each COM name: both tools give one the same name.
    const auto remembered = platform::ReadRememberedPortAdapters(
        platform::DesktopSettingsFile(platform::ProcessDataEnvironment()));
    for (int i = 0; i < platform::PortMap::kPortCount; ++i)
        if (!remembered[static_cast<std::size_t>(i)].empty())
            map_.setPin(i, remembered[static_cast<std::size_t>(i)]);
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
        // An '=' marks an assignment. With "--port COM3=/dev/ttyUSB0" alone COM3 is used; with a
        // further "--port COM2" it is COM2, whichever comes first. Among several plain choices the
        // last one wins.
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
    // Tested before opening, so that a name without a device gets advice on --port instead of an
    // open error.
    if (map_.path(chosen_).empty()) {
        PrintError("cannot open " + chosen_ + ": no device is assigned to it (use --port " + chosen_ +
                   "=PATH)");
        return false;
    }
    // The full read the step asks for is left to the command: most commands read only part.
    const session::ConnectStep step = session_.ConnectToPort(chosen_, kIdentifyAttempts);
    if (step.Connected) {
        identity_ = {session_.Connection().HardwareVersion, session_.Connection().SoftwareVersion};
        return true;
    }
    // A recorded open failure means the device could not be opened. Without one the port did open
    // but nothing answered, which is the message further down.
    if (port_.lastOpenFailure() != platform::OpenFailure::None) {
        // ModemManager, brltty or another program in the way is named with its fix.
        const platform::PortTrapFound trap =
            platform::FindPortTrap(port_.lastOpenFailure(), port_.lastOpenDevice());
        PrintError("cannot open " + chosen_ + ": " +
                   (trap.Trap == platform::PortTrap::None
                        ? platform::OpenFailureText(port_.lastOpenFailure(), port_.lastOpenDevice(), false)
                        : port_.lastOpenDevice() + ": " + platform::PortTrapText(trap, false)));
        return false;
    }
    PrintError("no controller answered on " + describePort(chosen_) + " (" +
               std::string(link::kNoControllerText) + ")");
    return false;
}

bool CliConnection::followReplugs() {
    if (!session_.ReadSerialNumber())
        return false;
    // The path is looked up at each call, not stored. The lambda keeps `this`, which stays valid
    // because the class can be neither copied nor moved.
    session_.SetDevicePresence([this](int port) { return platform::DeviceExists(map_.path(port)); });
    session_.WatchDevices(); // what is there now
    return true;
}

int RunIdentify(const GlobalOptions &global, CommandArgs args) {
    // Arguments are checked before the connection is made, so a usage error touches no port.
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

namespace orventa::cli {

int RunAutodetect(const GlobalOptions &global, CommandArgs args) {
    bool missing = false;
    const auto timeoutText = args.takeValue("--timeout", missing);
    if (missing || !args.rest().empty()) {
        PrintError("usage: autodetect [--timeout SECONDS]");
        return kExitUsage;
    }
    std::uint32_t timeoutS = 60;
    if (timeoutText) {
        const auto value = ParseUnsigned(*timeoutText, 24 * 3600);
        if (!value || *value == 0) {
            PrintError("autodetect: --timeout needs a whole number of seconds above 0");
            return kExitUsage;
        }
        timeoutS = *value;
    }
    CliConnection connection(global);
    if (!connection.prepare()) {
        return kExitFailure;
    }
    auto &session = connection.session();
    // The search starts on the chosen port (COM1 unless --port says otherwise).
    session.SetPortName(connection.chosenPort());
    session.ToggleAutodetection();
    // The steady clock keeps the limit right when the system time is changed during the search.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutS);
    PollPacer pacer{std::chrono::milliseconds(link::kAutoconnectIntervalMs)};
    // Matches no port index, so the first port tried is announced too.
    int shownPort = -1;
    while (!session.Connection().ControllerAnswered) {
        // The limit is tested before the wait, so an answer in the tick that crosses it still
        // counts as found.
        if (std::chrono::steady_clock::now() >= deadline) {
            session.StopAutodetection();
            PrintError("autodetect: no controller answered on COM1 .. COM8 within " +
                       std::to_string(timeoutS) + " s (" + std::string(link::kNoControllerText) + ")");
            return kExitFailure;
        }
        pacer.waitForNext();
        session.AutoconnectTick(); // the search alone: the read it asks for is not wanted here
        // A port is named once when the search moves to it, and not when it has answered, as the
        // result line names it then. Progress goes to stderr and leaves stdout to the result.
        if (session.Connection().PortIndex != shownPort && !session.Connection().ControllerAnswered) {
            shownPort = session.Connection().PortIndex;
            std::fprintf(stderr, "  trying %s\n",
                         connection.describePort(link::PortNameForIndex(shownPort)).c_str());
        }
    }
    const auto &state = session.Connection();
    std::printf("found on %s hardware %u software %u\n", connection.describePort(session.PortName()).c_str(),
                state.HardwareVersion, state.SoftwareVersion);
    return kExitOk;
}

} // namespace orventa::cli
