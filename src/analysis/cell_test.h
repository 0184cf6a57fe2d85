#pragma once
// The guided cell test: while the car holds one map cell steadily on gas, the controller goes to
// petrol for a few seconds and back to gas, so that a recording holds a fuel pair for that cell.
//
// The test is a state machine fed with every accepted live poll. It says when to switch: to petrol
// once the car has held an untested cell steadily for long enough (and only with the fitter's
// consent), back to gas when the petrol half is long enough, and back to gas at once when the
// steadiness is lost (speed leaves its band, another cell, a fuel cut, a dead probe). It never
// leaves the controller on petrol: every switch to petrol is followed by one back.

#include "analysis/correction_estimate.h"

#include <map>
#include <utility>

namespace orventa::analysis {

struct TCellTestSettings {
    double SteadyS = 10.0;    // steady on gas before a test: the trim's settling and a measurement
    double PetrolS = 12.0;    // the petrol half: the trim's settling and a measurement
    int PairsWanted = 2;      // a cell with this many tests is not tested again
    TEstimateSettings Steady; // the bands, the settling and what counts as usable
};

enum class TCellTestAction { None, SwitchToPetrol, ReturnToGas };
enum class TCellTestEvent { None, Started, Completed, SteadinessLost, Stopped };
// "started", "completed", "steadiness lost", "stopped".
const char *CellTestEventName(TCellTestEvent event);

class TCellTest {
public:
    explicit TCellTest(const maps::TMapAxisPoints &axis, const TCellTestSettings &settings = {});

    // One accepted poll. `consent`: the fitter allows a test to start now.
    TCellTestAction Feed(const TFuelSample &sample, bool consent);
    // The fitter stops: back to gas when a test is running.
    TCellTestAction Stop();

    bool OnPetrol() const { return onPetrol_; }
    // What the last Feed or Stop did, and the cell it concerned.
    TCellTestEvent LastEvent() const { return event_; }
    std::pair<int, int> Cell() const { return cell_; }
    // Tests completed per cell (row, column).
    const std::map<std::pair<int, int>, int> &Completed() const { return completed_; }

private:
    void restartWindow(const TFuelSample &s);

    maps::TMapAxisPoints axis_;
    TCellTestSettings settings_;
    bool onPetrol_ = false;
    TCellTestEvent event_ = TCellTestEvent::None;
    std::pair<int, int> cell_{-1, -1};
    double windowFromS_ = 0;
    double rpmLo_ = 0, rpmHi_ = 0, msLo_ = 0, msHi_ = 0;
    double rpmReference_ = 0;
    double msReference_ = 1;
    double petrolFromS_ = 0;
    bool windowOpen_ = false;
    std::map<std::pair<int, int>, int> completed_;
};

} // namespace orventa::analysis
