/*
 * Works out what the simulated car does at a given time and turns it into the words the controller
 * reports. The operating point picks a correction from the controller's memory, which sets the
 * petrol trim and the gas times. liveWords() only reads the fuel state, the trim and the gas
 * running time that advance() moves, so advance() has to run up to the same time first.
 */
#include "sim/engine_model.h"

#include "sim/drive_cycle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orventa::sim {

namespace {

constexpr double kCycleS = 40.0;
constexpr double kRpmClock = 230400.0;
constexpr double kGasNeed = 1.20; // gas time the engine needs, relative to petrol
constexpr std::int64_t kStepUs = 100'000;

double smooth(double x) {
    return x * x * (3 - 2 * x);
}
double smoothSlope(double x) {
    return 6 * x * (1 - x);
}

// Engine speed and its slope (rpm per second) at `t` seconds into the cycle.
void driveCycle(double t, double &rpm, double &slope) {
    struct Segment {
        double start, end, from, to;
    };
    static constexpr Segment segments[] = {{0, 8, 800, 800},     {8, 14, 800, 2500},   {14, 24, 2500, 2500},
                                           {24, 29, 2500, 3500}, {29, 33, 3500, 3500}, {33, 40, 3500, 800}};
    // The segments follow each other without gaps, so the first end beyond t decides. At t = 11, x
    // is 0.5 in the 8..14 ramp: 1650 rpm, rising at 1700 * 1.5 / 6 = 425 rpm per second.
    for (const auto &s : segments) {
        if (t < s.end) {
            const double x = (t - s.start) / (s.end - s.start);
            rpm = s.from + (s.to - s.from) * smooth(x);
            slope = (s.to - s.from) * smoothSlope(x) / (s.end - s.start);
            return;
        }
    }
    rpm = 800;
    slope = 0;
}

double wave(double t, double periodS) {
    return std::sin(2 * std::numbers::pi * t / periodS);
}

std::uint16_t clampWord(double v) {
    return std::uint16_t(std::clamp(v, 0.0, 65535.0));
}

std::int16_t signedWord(std::uint16_t w) {
    return std::int16_t(w);
}

// The inverse of rpmToPeriodTicks(): 6912 ticks at one pulse per revolution are 2000 rpm. A 0 in
// either value gives 0 rpm, a limit that a turning engine exceeds.
double switchOverRpm(const ControllerMemory &m) {
    const double k = pulsesPerRevolution(m.params[21]);
    const std::uint16_t ticks = m.params[14];
    return ticks == 0 || k == 0 ? 0 : 60.0 * kRpmClock / (ticks * k);
}

} // namespace

double pulsesPerRevolution(int ignitionType) {
    static constexpr double k[] = {0.5, 1, 2, 2.5, 3, 4, 1.5};
    return ignitionType >= 0 && ignitionType < 7 ? k[ignitionType] : 0;
}

std::uint16_t rpmToPeriodTicks(double rpm, int ignitionType) {
    const double k = pulsesPerRevolution(ignitionType);
    if (rpm < 1 || k == 0)
        return 65535; // no pulses: the engine looks stopped
    // The cap keeps a very slow engine apart from 65535, the value for a stopped one. 800 rpm at
    // one pulse per revolution gives 17280.
    return std::uint16_t(std::min(65499.0, kRpmClock * 60.0 / (rpm * k)));
}

std::uint16_t barToPressureRaw(double bar) {
    return clampWord((bar * 1.3438 - 0.202) / 0.00122);
}

std::uint32_t msToTimeTicks(double ms, bool fastTimeBase) {
    return std::uint32_t(std::max(0.0, ms * (fastTimeBase ? 1843.2 : 230.4)));
}

EngineConditions EngineModel::conditionsAt(std::int64_t nowUs) {
    EngineConditions c;
    const double t = double(nowUs) / 1e6;
    double slope = 0;
    driveCycle(std::fmod(t, kCycleS), c.rpm, slope);
    c.rpm += 15 * wave(t, 0.7);
    const double accel = std::clamp(slope / 300.0, -1.0, 1.0);
    double load = 0.6 * (c.rpm - 800) / 2700 + 0.4 * std::max(0.0, accel);
    if (accel < 0)
        load *= 1 + 0.5 * accel; // overrun: the foot is off the pedal
    // The speed ripple can take idle just below 800 rpm and the load below 0, hence the clamp.
    // Steady 2500 rpm gives a load of about 0.38 and 6.1 ms.
    c.load = std::clamp(load, 0.0, 1.0);
    c.petrolMs = std::clamp(2.5 + 9.5 * c.load, 2.5, 12.0);
    c.reducerC = 20 + 50 * (1 - std::exp(-t / 30));
    c.gasC = 15 + 15 * (1 - std::exp(-t / 120));
    c.lambda1V = 0.5 + 0.4 * wave(t, 1.3);
    c.lambda2V = 0.65 + 0.05 * wave(t, 7.0);
    return c;
}

void EngineModel::cellAt(double rpm, std::uint32_t petrolTicks, const ControllerMemory &m, int &row,
                         int &column) {
    // Each limit is an inclusive upper edge and the first one not exceeded wins; the last row and
    // column take the rest. Words 0..5 are column edges as pulse periods, words from 6 on are row
    // edges in petrol ticks.
    row = kMapRows - 1;
    for (int r = 0; r < kMapRows - 1; ++r) {
        if (petrolTicks <= m.mapWords[std::size_t(6 + r)]) {
            row = r;
            break;
        }
    }
    const double k = pulsesPerRevolution(m.params[21]);
    column = kMapColumns - 1;
    for (int c = 0; c < kMapColumns - 1; ++c) {
        const std::uint16_t ticks = m.mapWords[std::size_t(c)];
        const double limit = ticks == 0 || k == 0 ? 0 : 60.0 * kRpmClock / (ticks * k);
        if (rpm <= limit) {
            column = c;
            break;
        }
    }
}

int EngineModel::correctionAt(double rpm, std::uint32_t petrolTicks, const ControllerMemory &m) {
    const int kind = (m.params[47] >> 2) & 3;
    int row = 0;
    int column = 0;
    cellAt(rpm, petrolTicks, m, row, column);
    // Kind 2 uses the row alone and only the low byte of the band word; kinds 0 and 3 both end at
    // parameter word 1.
    if (kind == 2)
        return m.bands[std::size_t(row)] & 0xFF;
    if (kind == 1)
        return m.cell(row, column);
    return m.params[1];
}

bool EngineModel::gasAt(std::int64_t nowUs) const {
    // onGas_ stays set through the petrol half, so gas returns without a command. The time shift
    // must match the one in conditions(), or the petrol half would slip out of its hold.
    return onGas_ &&
           !(options_.drive && options_.drivePairs && DriveCycle::petrolHalfAt(nowUs + options_.driveFromUs));
}

EngineConditions EngineModel::conditions(std::int64_t nowUs) const {
    if (options_.drive)
        return DriveCycle::conditionsAt(nowUs + options_.driveFromUs);
    return options_.fitterScenario ? scenario_.conditionsAt(nowUs, onGas_) : conditionsAt(nowUs);
}

void EngineModel::advance(std::int64_t nowUs, ControllerMemory &m) {
    // Steps of at most 100 ms let the switch-over and the trim be followed across a long gap: 250
    // ms become 100, 100 and 50. A time not later than the last changes nothing.
    while (lastUs_ < nowUs) {
        const std::int64_t step = std::min(kStepUs, nowUs - lastUs_);
        lastUs_ += step;
        // Once on gas, automatic mode does not go back by itself; only a change to petrol clears
        // onGas_.
        if (mode_ == FuelMode::Automatic && !onGas_) {
            const auto c = conditions(lastUs_);
            if (c.reducerC > signedWord(m.params[5]) && c.rpm > switchOverRpm(m))
                onGas_ = true;
        }
        const bool gas = gasAt(lastUs_);
        if (options_.drive) {
            // The petrol computer moves its trim towards what the engine needs on this fuel.
            const auto c = conditions(lastUs_);
            const bool fast = (m.params[22] >> 12) & 1;
            double target = 1.0;
            const int correction = correctionAt(c.rpm, msToTimeTicks(c.petrolMs * trim_, fast), m);
            if (gas && correction > 0) {
                int row = 0;
                int column = 0;
                cellAt(c.rpm, msToTimeTicks(c.petrolMs * trim_, fast), m, row, column);
                target = std::clamp(DriveCycle::NeededFactor(row, column) * 100.0 / correction, 0.75, 1.25);
            }
            // A full 100 ms step closes about 6.4 % of the gap and a shorter one closes less, so
            // the lag depends little on how often advance() is called.
            trim_ += (target - trim_) * (1 - std::exp(-double(step) / 1e6 / DriveCycle::kTrimTimeConstantS));
        }
        // Each fuel keeps its own fraction of a second, so changes of fuel lose no time.
        std::int64_t &remainder = gas ? gasRemainderUs_ : petrolRemainderUs_;
        remainder += step;
        if (gas)
            gasRunUs_ += step;
        while (remainder >= 1'000'000) {
            remainder -= 1'000'000;
            if (gas)
                m.setGasSeconds(m.gasSeconds() + 1);
            else
                m.setPetrolSeconds(m.petrolSeconds() + 1);
        }
    }
}

void EngineModel::setFuelMode(FuelMode mode, std::int64_t nowUs, ControllerMemory &memory) {
    // Time up to now belongs to the old fuel and must be booked before the state changes.
    // Automatic leaves the present fuel as it is.
    advance(nowUs, memory);
    scenario_.fuelCommand(mode == FuelMode::Petrol, mode == FuelMode::Gas, nowUs);
    mode_ = mode;
    if (mode == FuelMode::Petrol)
        onGas_ = false;
    else if (mode == FuelMode::Gas)
        onGas_ = true;
}

std::array<std::uint16_t, 32> EngineModel::liveWords(std::int64_t nowUs, const ControllerMemory &m) const {
    std::array<std::uint16_t, 32> w{};
    const auto c = conditions(nowUs);
    const bool fast = (m.params[22] >> 12) & 1;
    const int cylinders = std::clamp(options_.cylinders, 0, 8);

    const bool gasNow = gasAt(nowUs);
    double trim = 1.0;
    int correction = 0;
    if (options_.drive) {
        // The controller looks its correction up by the petrol time it sees: the trimmed one.
        trim = trim_;
        correction = correctionAt(c.rpm, msToTimeTicks(c.petrolMs * trim, fast), m);
    } else {
        correction = correctionAt(c.rpm, msToTimeTicks(c.petrolMs, fast), m);
        // Here the trim is reached at once: a correction of 110 gives 120 / 110 = 1.09, while 90
        // would need 1.33 and stops at 1.25.
        if (onGas_ && correction > 0)
            trim = std::clamp(kGasNeed * 100.0 / correction, 0.75, 1.25);
    }
    const double idleOffset = c.rpm < 1200 ? signedWord(m.params[3]) : 0;

    for (int n = 0; n < 8; ++n) {
        std::uint16_t petrol = 0;
        std::uint16_t gas = 0;
        if (n < cylinders) {
            const double spread = 1.0 + 0.004 * n; // cylinders are never quite equal
            petrol = clampWord(msToTimeTicks(c.petrolMs * trim * spread, fast));
            const bool masked = (m.injectorMask >> n) & 1;
            if (gasNow && !masked)
                gas = clampWord(petrol * (correction / 100.0) + idleOffset);
        }
        const std::size_t pw = n < 6 ? std::size_t(n) : std::size_t(23 + n - 6);
        const std::size_t gw = n < 6 ? std::size_t(6 + n) : std::size_t(25 + n - 6);
        w[pw] = petrol;
        w[gw] = gas;
    }
    w[12] = w[0];
    w[13] = rpmToPeriodTicks(c.rpm, m.params[21]);
    w[14] = std::uint16_t(std::int16_t(std::lround(c.reducerC)));
    w[15] = std::uint16_t(std::int16_t(std::lround(c.gasC)));
    w[16] = gasNow ? 1 : 0;
    // Gas running time adds up over all stretches on gas: the level is 4 at first, 3 after 10
    // minutes, and stays at 1 from 30 minutes on.
    w[17] = std::uint16_t(std::max<std::int64_t>(1, 4 - gasRunUs_ / 600'000'000)); // a level every 10 min
    const double t = double(nowUs) / 1e6;
    const double bar = options_.fitterScenario && onGas_ ? FitterScenario::gasPressureBar(c.load, nowUs)
                       : gasNow                          ? 1.23 - 0.06 * c.load + 0.01 * wave(t, 3.1)
                                                         : 1.21 + 0.005 * wave(t, 5.3);
    w[18] = barToPressureRaw(bar);
    // 5 V is full scale at 4095, so 0.65 V reads 532.
    w[19] = clampWord(c.lambda2V * 4095 / 5);
    w[20] = clampWord(c.lambda1V * 4095 / 5);
    w[22] = options_.currentErrors;
    w[27] = m.storedErrors;
    w[28] = m.injectorMask;
    return w;
}

} // namespace orventa::sim
