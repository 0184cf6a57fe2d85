/*
 * Plays a driver whose pedal follows the fuel commands. fuelCommand moves between blipping and
 * steady driving, with steadyFromUs_ at 0 or above meaning steady, and conditionsAt turns that
 * phase and the time into readings. A full round is gas, petrol, gas, petrol: the second command
 * starts the steady part and the fourth ends it.
 */
#include "sim/fitter_scenario.h"

#include "sim/engine_model.h"

#include <cmath>
#include <numbers>

namespace orventa::sim {

namespace {

constexpr double kBlipPeriodS = 1.6;

double wave(double t, double periodS) {
    return std::sin(2 * std::numbers::pi * t / periodS);
}

} // namespace

void FitterScenario::fuelCommand(bool toPetrol, bool toGas, std::int64_t nowUs) {
    if (toGas) {
        sawGas_ = true;
        if (steady())
            gasWhileSteady_ = true;
    } else if (toPetrol && steady() && gasWhileSteady_) {
        // Petrol again after the steady measurements ended on gas: the next calibration begins.
        steadyFromUs_ = -1;
        // Cleared so that another petrol command cannot start the steady part before gas has been
        // seen again.
        sawGas_ = false;
        gasWhileSteady_ = false;
    } else if (toPetrol && sawGas_ && !steady()) {
        steadyFromUs_ = nowUs;
    }
}

EngineConditions FitterScenario::conditionsAt(std::int64_t nowUs, bool onGas) const {
    EngineConditions c;
    const double t = double(nowUs) / 1e6;
    if (steady()) {
        c.rpm = 2600 + 15 * wave(t, 0.7);
        c.load = onGas ? kSteadyLoadGas : kSteadyLoadPetrol;
    } else {
        // A press and release of the pedal every 1.6 s.
        const double pulse =
            0.5 * (1 - std::cos(2 * std::numbers::pi * std::fmod(t, kBlipPeriodS) / kBlipPeriodS));
        // Halfway through a blip pulse is 1, giving 3400 rpm and load 0.95.
        c.rpm = 2200 + 1200 * pulse;
        c.load = 0.25 + 0.7 * pulse;
    }
    c.petrolMs = 2.5 + 9.5 * c.load;
    c.reducerC = 55 + 15 * (1 - std::exp(-t / 30));
    c.gasC = 25 + 10 * (1 - std::exp(-t / 120));
    c.lambda1V = 0.5 + 0.4 * wave(t, 1.3);
    c.lambda2V = 0.65 + 0.05 * wave(t, 7.0);
    return c;
}

double FitterScenario::gasPressureBar(double load, std::int64_t nowUs) {
    return 0.8 + 1.1 * load + 0.005 * wave(double(nowUs) / 1e6, 3.1);
}

} // namespace orventa::sim
