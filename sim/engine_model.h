#pragma once
// The engine behind the virtual controller: a car that idles, drives a repeating cycle up to
// about 3500 rpm and back, warms its reducer, and runs on petrol or gas.
//
// Every reading is a pure function of the time since the controller was switched on (`nowUs`)
// and of the controller's memory, so tests get the same numbers on every run. The only state is
// the fuel in use (set by 'B', 'A', 'G' and the automatic switch-over rule) and the time already
// booked on the working-time counters.
//
// Drive cycle (40 s, repeating): idle 800 rpm for 8 s, up to 2500 rpm, steady 2500 rpm for
// 10 s, up to 3500 rpm, steady 4 s, back down to idle. Load follows speed and acceleration;
// petrol injection times run 2.5 .. 12 ms with the load. Reducer 20 -> 70 degC (time constant
// 30 s), gas 15 -> 30 degC (120 s). Pressure 1.16 .. 1.25 bar, dipping with load on gas (kept
// above the factory return-to-petrol pressure of 1.15 bar). Lambda 1 swings 0.1 .. 0.9 V.
//
// On gas the engine needs 20 % more gas time than petrol time; the car's own electronics trim the
// petrol times so that gas = petrol x correction comes out right, within +-25 %. The correction is
// parameter word 1, or the RPM+load map or the band map when `MapKind` (word 47 bits 2-3) asks.
// Parameter word 3 (idle offset, signed ticks) is added below 1200 rpm. Gas injectors whose bit
// is set in the injector mask show gas time 0.

#include "sim/controller_memory.h"
#include "sim/fitter_scenario.h"

#include <array>
#include <cstdint>

namespace orventa::sim {

enum class FuelMode { Petrol, Automatic, Gas };

// Engine readings in engineering units at one moment.
struct EngineConditions {
    double rpm = 0;
    double load = 0;     // 0..1
    double petrolMs = 0; // petrol injection time the car's electronics command (before trim)
    double reducerC = 0;
    double gasC = 0;
    double lambda1V = 0;
    double lambda2V = 0;
};

struct EngineOptions {
    int cylinders = 4; // 1..8 cylinders with injection times
    FuelMode initialMode = FuelMode::Automatic;
    std::uint16_t currentErrors = 0; // error bits the controller reports as present
    bool fitterScenario = false;     // a fitter doing the guided calibration drives the engine
    bool drive = false;              // the map-tuning drive of drive_cycle.h, with its car
    bool drivePairs = false;         // with `drive`: a petrol half in the middle of every hold
    std::int64_t driveFromUs = 0;    // with `drive`: start this far into the drive (warm, at a hold)
};

class EngineModel {
public:
    explicit EngineModel(const EngineOptions &options = {}) : options_(options), mode_(options.initialMode) {}

    // The drive cycle, the temperatures and the probes.
    static EngineConditions conditionsAt(std::int64_t nowUs);

    // Moves the fuel state and the working-time counters (parameter words 35..38) up to `nowUs`.
    void advance(std::int64_t nowUs, ControllerMemory &memory);
    void setFuelMode(FuelMode mode, std::int64_t nowUs, ControllerMemory &memory);
    bool onGas() const { return onGas_; }

    // The 32 live words at `nowUs` (call advance first).
    std::array<std::uint16_t, 32> liveWords(std::int64_t nowUs, const ControllerMemory &memory) const;

    // Correction at the present operating point, percent + 100 (as stored in the tables), and the
    // map cell the controller looks it up in (row 0..11 by the petrol ticks, column 0..6 by rpm).
    static int correctionAt(double rpm, std::uint32_t petrolTicks, const ControllerMemory &memory);
    static void cellAt(double rpm, std::uint32_t petrolTicks, const ControllerMemory &memory, int &row,
                       int &column);
    // On gas at `nowUs`: the fuel state, less the petrol half of a fuel pair in the tuning drive.
    bool gasAt(std::int64_t nowUs) const;
    // The petrol computer's present trim of the petrol times (1 on petrol once settled).
    double petrolTrim() const { return trim_; }

    const EngineOptions &options() const { return options_; }
    void setCurrentErrors(std::uint16_t bits) { options_.currentErrors = bits; }

private:
    // The drive cycle, or the fitter's driving in the scenario mode.
    EngineConditions conditions(std::int64_t nowUs) const;

    EngineOptions options_;
    FitterScenario scenario_;
    FuelMode mode_;
    bool onGas_ = false;
    std::int64_t lastUs_ = 0;
    std::int64_t petrolRemainderUs_ = 0;
    std::int64_t gasRemainderUs_ = 0;
    std::int64_t gasRunUs_ = 0;
    double trim_ = 1.0; // the tuning drive's petrol trim, which follows its target with a lag
};

// Conversions in the controller's units (the controller's own arithmetic).
double pulsesPerRevolution(int ignitionType);
std::uint16_t rpmToPeriodTicks(double rpm, int ignitionType);
std::uint16_t barToPressureRaw(double bar);
std::uint32_t msToTimeTicks(double ms, bool fastTimeBase);

} // namespace orventa::sim
