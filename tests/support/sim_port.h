#pragma once
// The in-memory serial port joined to the virtual controller, for unit tests of everything that
// talks to a controller. Typical use:
//
//     orventa::sim::SimRig rig;                       // clock, port "COM1", controller, wiring
//     orventa::link::TSerialLink link(rig.port, rig.clock);   // whatever the code under test is
//     ... open "COM1", exchange frames; the clock only moves when the code sleeps ...
//     EXPECT_EQ(rig.ctl.memory.params[5], 40);        // what the controller stored
//     EXPECT_EQ(rig.ctl.protocolErrors, 0);           // every write group was complete
//
// Each chunk the link writes goes to the controller at the clock's present time; the reply is
// delivered starting `replyLatencyUs` (1 ms) later, one byte every 173.6 us (57600 baud, 8N1)
// when `baudPacing` is on (the default), or all at once when it is off. A FaultInjector can be
// attached with setFaults(); its extra delay is added to the latency.
//
// Options before the rig exists: SimRig rig{options} with a sim::ControllerOptions
// (hardware/software version, unprogrammed, car record unsaved, cylinders, error bits).

#include "platform/memory_port.h"
#include "platform/sleeper.h"
#include "sim/controller.h"
#include "sim/faults.h"

#include <cstdint>

namespace orventa::sim {

class SimulatedPort {
public:
    SimulatedPort(platform::MemoryPort &port, const platform::Sleeper &clock, VirtualController &controller);

    void setFaults(FaultInjector *faults) { faults_ = faults; }
    bool baudPacing = true;
    std::int64_t replyLatencyUs = 1000;

    // Bytes the controller sent back so far (after faults), for assertions.
    std::size_t bytesSent = 0;

private:
    void onWrite(const std::uint8_t *data, std::size_t n);

    platform::MemoryPort &port_;
    const platform::Sleeper &clock_;
    VirtualController &controller_;
    FaultInjector *faults_ = nullptr;
    std::int64_t lineFreeUs_ = 0; // when the controller's transmitter is free again
};

// Time of one byte at 57600 baud with a start and a stop bit, in microseconds.
inline constexpr double kByteTimeUs = 10.0 * 1e6 / 57600.0;

struct SimRig {
    SimRig() : SimRig(ControllerOptions{}) {}
    explicit SimRig(const ControllerOptions &options) : ctl(options) { port.addDevice("COM1"); }

    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    VirtualController ctl;
    SimulatedPort sim{port, clock, ctl};
};

} // namespace orventa::sim
