#pragma once
// The virtual controller served on a pseudo-terminal, in real time, on a thread of its own (the
// controller is a separate device; the system under test still talks to it only through the
// serial port). Used by orventa-sim and by `--simulate` of orventa and orventa-cli:
//
//     sim::PtySimulator simulator(options);
//     if (!simulator.start()) { report simulator.lastError(); }
//     ... open simulator.slavePath() (or the link path) as the serial port ...
//     simulator.stop();   // also done by the destructor
//
// Each frame is answered about `replyLatencyUs` after it came in, plus any delay of the fault
// options. With `baudTiming` the reply leaves byte by byte at 57600 baud 8N1 (one byte per
// 173.6 us), as from a real controller; without it the reply is written in one piece. With
// `baudTiming` and `wholeReplyOnTime` the reply is written in one piece when its last byte would
// be through: a reader sees it complete when it would have, for one wake-up of the simulator.
//
// `cable` also takes each request at the line's pace: a frame counts as received when its last
// byte would have come through at 57600 baud (6 bytes take about 1 ms), not when the program wrote
// it. `usbLatencyMs` holds reply bytes as a USB serial adapter does: they reach the program in
// packets of `usbPacketBytes`, or when the adapter's latency timer runs out (it starts with the
// first byte in an empty buffer); an FTDI chip holds them up to 16 ms by default.

#include "sim/controller.h"
#include "sim/faults.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orventa::platform {
class PseudoTerminal;
}

namespace orventa::sim {

struct PtySimulatorOptions {
    ControllerOptions controller;
    FaultOptions faults;
    bool baudTiming = false;
    bool wholeReplyOnTime = false;
    bool cable = false;
    int usbLatencyMs = 0;    // 0: no adapter between line and program
    int usbPacketBytes = 62; // an FTDI full-speed chip: 64-byte USB packets, 2 of them status
    std::int64_t replyLatencyUs = 500;
    // When not empty, a symbolic link to the slave device is made here (and removed on stop).
    std::string linkPath;
    // Receives protocol-error lines and other notes from the simulator thread; may be empty.
    std::function<void(const std::string &)> log;
};

class PtySimulator {
public:
    explicit PtySimulator(PtySimulatorOptions options = {});
    ~PtySimulator();
    PtySimulator(const PtySimulator &) = delete;
    PtySimulator &operator=(const PtySimulator &) = delete;

    // Opens the pseudo-terminal, makes the link and starts the thread. False with lastError().
    bool start();
    // Stops the thread, removes the link and closes the pseudo-terminal. Safe to call twice.
    void stop();
    // The switch-off fault fired: the simulator takes nothing more and its owner should stop it.
    bool switchedOff() const { return switchedOff_; }

    const std::string &slavePath() const { return slavePath_; }
    const std::string &linkPath() const { return options_.linkPath; }
    const std::string &lastError() const { return lastError_; }

    // What the fault options did so far.
    FaultCounts faultCounts();

    // Runs `f` on the controller while the simulator thread is held off.
    void withController(const std::function<void(VirtualController &)> &f);

private:
    void loop();
    void sendPaced(const std::vector<std::uint8_t> &bytes);
    void sendThroughAdapter(const std::vector<std::uint8_t> &bytes);

    PtySimulatorOptions options_;
    std::unique_ptr<platform::PseudoTerminal> pty_;
    std::unique_ptr<VirtualController> controller_;
    std::unique_ptr<FaultInjector> faults_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> switchedOff_{false};
    std::string slavePath_;
    std::string lastError_;
};

} // namespace orventa::sim
