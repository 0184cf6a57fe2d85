#pragma once
// A drive for map tuning: the simulated car, on its RPM+load map, holds one operating point after another for
// half a minute each, so that every visited map cell gets a steady stretch, with a short ramp between holds.
// This car needs a different gas correction in every cell (`NeededFactor`), and its petrol computer trims the
// petrol time towards what the engine needs with a time constant of seconds.
//
// With fuel pairs on, the car also leaves gas for petrol in the middle of each hold and comes back,
// as a fitter does for a cell test, so a recording of the drive holds a gas and a petrol
// measurement of each visited cell.
//
// The drive also carries what an honest estimate has to reject: a cold reducer during the first
// minute, a fuel cut on one ramp, a lambda probe that drops out during one hold, and one hold whose
// petrol half is driven at another speed.
//
// Every reading is a function of the time alone, like the ordinary drive cycle.

#include <cstdint>

namespace orventa::sim {

struct EngineConditions;

struct DriveHold {
    double rpm;
    double petrolMs; // what the engine needs on petrol, untrimmed
};

class DriveCycle {
public:
    static constexpr double kHoldS = 30.0;
    static constexpr double kRampS = 4.0;
    static constexpr double kSlotS = kHoldS + kRampS;
    // Within a hold, with fuel pairs on: petrol from here ...
    static constexpr double kPetrolFromS = 12.0;
    // ... until here, then gas again.
    static constexpr double kPetrolUntilS = 24.0;
    // Time constant of the petrol computer's trim.
    static constexpr double kTrimTimeConstantS = 1.5;

    static int holdCount();
    static DriveHold hold(int index);
    // The hold in progress at `seconds` (-1 on a ramp) and the time into it.
    static int holdAt(double seconds, double *intoHoldS = nullptr);

    static EngineConditions conditionsAt(std::int64_t nowUs);
    // True while the car runs on petrol for the petrol half of a fuel pair.
    static bool petrolHalfAt(std::int64_t nowUs);

    // Gas time the engine needs relative to petrol in map cell (row, column), 1.08 .. 1.25.
    static double NeededFactor(int row, int column);
};

} // namespace orventa::sim
