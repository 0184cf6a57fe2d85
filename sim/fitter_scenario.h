#pragma once
// A fitter doing the guided calibration on the simulated car: the reducer is warm from the start,
// the fitter blips the pedal under load (2200 .. 3400 rpm, never below 1500) until the controller has
// been switched to gas and back to petrol, and from then on holds the engine steady at about
// 2600 rpm. The reducer's pressure follows the intake vacuum, so it rises with the load.
//
// Like the drive cycle, every reading is a function of the time and of the fuel commands seen, so a
// calibration against the simulator gives the same numbers on every run with the same timing.

#include <cstdint>

namespace orventa::sim {

struct EngineConditions;

class FitterScenario {
public:
    // A fuel command the controller acted on. A switch to petrol after a switch to gas is the
    // fitter's cue to hold the engine steady; a switch to petrol after the steady part has gone on
    // to gas starts the next calibration with pedal blips again.
    void fuelCommand(bool toPetrol, bool toGas, std::int64_t nowUs);
    bool steady() const { return steadyFromUs_ >= 0; }

    EngineConditions conditionsAt(std::int64_t nowUs, bool onGas) const;
    // Gas pressure in bar at the given load.
    static double gasPressureBar(double load, std::int64_t nowUs);

    // Loads the fitter holds at steady speed: the foot settles a little deeper on gas.
    static constexpr double kSteadyLoadPetrol = 0.25;
    static constexpr double kSteadyLoadGas = 0.27;

private:
    bool sawGas_ = false;
    bool gasWhileSteady_ = false;
    std::int64_t steadyFromUs_ = -1;
};

} // namespace orventa::sim
