/*
 * Computes engine conditions from the time alone, with no stored state. Time is folded into a
 * repeating cycle of equal slots, each a steady hold followed by a ramp to the next operating
 * point, and holdAt() tells the two apart for the other methods. Small sine waves and warm-up
 * curves are then laid over the result.
 */
#include "sim/drive_cycle.h"

#include "sim/engine_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orventa::sim {

namespace {

// Operating points in the middle of map cells of the factory axis (1000 .. 6000 rpm; 1.5, 2, 3, 4.5,
// 6, 8, 10 .. ms), so that the petrol computer's trim of some percent keeps the cell.
constexpr std::array<DriveHold, 12> kHolds = {{{1500, 3.75},
                                               {2500, 3.75},
                                               {2500, 7.0},
                                               {3500, 7.0},
                                               {3500, 9.0},
                                               {1500, 5.25},
                                               {2500, 2.5},
                                               {3500, 3.75},
                                               {2500, 5.25},
                                               {1500, 7.0},
                                               {4500, 9.0},
                                               {3500, 5.25}}};
constexpr int kFuelCutAfterHold = 4; // the ramp after this hold cuts the fuel for 2 s
constexpr int kProbeDropoutHold = 6; // lambda 1 reads 0 V through this hold's petrol half
constexpr int kOtherSpeedHold = 8;   // this hold's petrol half is driven 400 rpm faster
constexpr double kOtherSpeedRpm = 400;

double smooth(double x) {
    return x * x * (3 - 2 * x);
}
double wave(double t, double periodS) {
    return std::sin(2 * std::numbers::pi * t / periodS);
}
double cycleS() {
    return DriveCycle::kSlotS * double(kHolds.size());
}

} // namespace

int DriveCycle::holdCount() {
    return int(kHolds.size());
}

DriveHold DriveCycle::hold(int index) {
    return kHolds[std::size_t(index) % kHolds.size()];
}

// Returns -1 during a ramp but still reports the time since the slot began, which conditionsAt()
// needs there. Negative time counts as 0.
int DriveCycle::holdAt(double seconds, double *intoHoldS) {
    const double t = std::fmod(std::max(0.0, seconds), cycleS());
    const int slot = int(t / kSlotS);
    const double into = t - slot * kSlotS;
    if (intoHoldS)
        *intoHoldS = into;
    return into < kHoldS ? slot : -1;
}

bool DriveCycle::petrolHalfAt(std::int64_t nowUs) {
    double into = 0;
    return holdAt(double(nowUs) / 1e6, &into) >= 0 && into >= kPetrolFromS && into < kPetrolUntilS;
}

EngineConditions DriveCycle::conditionsAt(std::int64_t nowUs) {
    EngineConditions c;
    const double t = double(nowUs) / 1e6;
    double into = 0;
    const int index = holdAt(t, &into);
    // Needed because index is -1 in a ramp. hold() wraps, so slot 11 ramps back to hold 0.
    const int slot = int(std::fmod(t, cycleS()) / kSlotS);
    if (index >= 0) {
        const DriveHold h = hold(index);
        c.rpm = h.rpm;
        c.petrolMs = h.petrolMs;
        if (index == kOtherSpeedHold && into >= kPetrolFromS && into < kPetrolUntilS)
            c.rpm += kOtherSpeedRpm;
    } else {
        const DriveHold from = hold(slot);
        const DriveHold to = hold(slot + 1);
        const double x = smooth((into - kHoldS) / kRampS);
        c.rpm = from.rpm + (to.rpm - from.rpm) * x;
        c.petrolMs = from.petrolMs + (to.petrolMs - from.petrolMs) * x;
        if (slot == kFuelCutAfterHold && into >= kHoldS + 1 && into < kHoldS + 3)
            c.petrolMs = 0;
    }
    c.rpm += 15 * wave(t, 0.7);
    if (c.petrolMs > 0)
        c.petrolMs *= 1 + 0.004 * wave(t, 2.3);
    // 2.5 ms gives load 0 and 12 ms gives 1; the clamp holds a fuel cut at 0.
    c.load = std::clamp((c.petrolMs - 2.5) / 9.5, 0.0, 1.0);
    // Uses the running time, not the time within the cycle, so the warm-up happens once: about
    // 51.6 after 30 s, approaching 70.
    c.reducerC = 20 + 50 * (1 - std::exp(-t / 30));
    c.gasC = 15 + 15 * (1 - std::exp(-t / 120));
    c.lambda1V = 0.5 + 0.4 * wave(t, 1.3);
    if (index == kProbeDropoutHold && into >= kPetrolFromS && into < kPetrolUntilS)
        c.lambda1V = 0;
    c.lambda2V = 0.65 + 0.05 * wave(t, 7.0);
    return c;
}

double DriveCycle::NeededFactor(int row, int column) {
    return 1.08 + 0.02 * column + 0.012 * ((row * 3 + column) % 5);
}

} // namespace orventa::sim
