#pragma once
// The controller as a command uses it: the port map from the command line, the POSIX port, the
// controller session (link, image, maps, car data), and (with --simulate) the virtual controller on
// a pseudo-terminal inside this process, attached as COM1.

#include "cli_options.h"
#include "link/exchanges.h"
#include "link/serial_link.h"
#include "platform/port_map.h"
#include "platform/posix_serial_port.h"
#include "session/controller_session.h"

#include <memory>
#include <string>

namespace orventa::sim {
class PtySimulator;
}

namespace orventa::cli {

class CliConnection {
public:
    explicit CliConnection(const GlobalOptions &global);
    ~CliConnection();
    CliConnection(const CliConnection &) = delete;
    CliConnection &operator=(const CliConnection &) = delete;

    // Applies the port options (and starts the simulator when asked). On failure prints one line
    // on stderr and returns false.
    bool prepare();
    // prepare(), open the chosen port and identify the controller (a few attempts). On failure
    // prints one line on stderr, leaves the port closed and returns false.
    bool connect();

    session::ControllerSession &session() { return session_; }
    platform::PortMap &portMap() { return map_; }
    platform::PosixSerialPort &port() { return port_; }
    const link::Identity &identity() const { return identity_; }
    // "COM1 (/dev/pts/4)", or just the name when it maps to nothing.
    std::string describePort(const std::string &name) const;
    const std::string &chosenPort() const { return chosen_; }
    // After connect(): watch the chosen port's device (the session's WatchDevices) so that a pulled
    // cable and its return are followed; reads the serial number the watch knows the controller by.
    // False when it cannot be read.
    bool followReplugs();

    // Identification attempts when connecting to a named port.
    static constexpr int kIdentifyAttempts = 3;

private:
    GlobalOptions global_;
    platform::PortMap map_;
    platform::PosixSerialPort port_;
    std::unique_ptr<sim::PtySimulator> simulator_;
    session::ControllerSession session_;
    std::string chosen_ = "COM1";
    link::Identity identity_;
    bool prepared_ = false;
};

} // namespace orventa::cli
