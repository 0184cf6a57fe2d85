// The guided cell test on the simulator's tuning car (no fuel pairs of its own): it switches to petrol
// only at a steady untested cell and with consent, comes back to gas after the petrol half or at once
// when the steadiness is lost, and its recording holds a fuel pair for each completed cell.

#include "analysis/cell_test.h"
#include "sim/drive_cycle.h"
#include "support/tuning_car.h"

#include <gtest/gtest.h>

#include <set>

namespace orventa::analysis {
namespace {

using Car = testsupport::TuningCar;

struct Run {
    std::vector<TFuelSample> samples;
    std::vector<std::pair<TCellTestEvent, std::pair<int, int>>> events;
    bool endsOnGas = false;
};

Run drive(Car &car, double seconds, bool consent) {
    TCellTest test(car.axis());
    Run run;
    auto act = [&](TCellTestAction action) {
        if (action != TCellTestAction::None)
            car.engine.setFuelMode(action == TCellTestAction::SwitchToPetrol ? sim::FuelMode::Petrol
                                                                             : sim::FuelMode::Gas,
                                   car.nowUs, car.memory);
        if (test.LastEvent() != TCellTestEvent::None)
            run.events.push_back({test.LastEvent(), test.Cell()});
    };
    run.samples = car.drive(seconds, [&](const TFuelSample &s) { act(test.Feed(s, consent)); });
    act(test.Stop());
    run.endsOnGas = car.engine.gasAt(car.nowUs);
    return run;
}

TEST(CellTest, TestsEachSteadyCellAndLeavesTheCarOnGas) {
    Car car(false);
    const auto run = drive(car, Car::cycleSeconds(), true);
    EXPECT_TRUE(run.endsOnGas);
    std::set<std::pair<int, int>> completed, lost;
    bool running = false;
    for (const auto &[event, cell] : run.events) {
        // Every test that starts ends, one at a time.
        EXPECT_EQ(running, event != TCellTestEvent::Started);
        running = event == TCellTestEvent::Started;
        if (event == TCellTestEvent::Completed)
            completed.insert(cell);
        if (event == TCellTestEvent::SteadinessLost)
            lost.insert(cell);
    }
    // The probe dropout and the hold driven at another speed break their tests off, and so does the
    // end of the cold first hold.
    for (int hold : {0, 6, 8}) {
        const auto h = sim::DriveCycle::hold(hold);
        std::pair<int, int> cell;
        sim::EngineModel::cellAt(h.rpm, sim::msToTimeTicks(h.petrolMs, false), car.memory, cell.first,
                                 cell.second);
        EXPECT_TRUE(lost.count(cell)) << "hold " << hold;
        EXPECT_FALSE(completed.count(cell)) << "hold " << hold;
    }
    EXPECT_EQ(completed.size(), std::size_t(sim::DriveCycle::holdCount() - 3));
    const auto estimate = EstimateCorrections(run.samples, car.axis());
    EXPECT_EQ(estimate.Cells.size(), completed.size());
    for (const auto &e : estimate.Cells) {
        EXPECT_TRUE(completed.count({e.Row, e.Column}));
        const double needed = 100.0 * sim::DriveCycle::NeededFactor(e.Row, e.Column);
        EXPECT_NEAR(car.memory.cell(e.Row, e.Column) * e.Ratio, needed, 0.01 * needed);
    }
}

TEST(CellTest, WithoutConsentNothingIsSwitched) {
    Car car(false);
    const auto run = drive(car, Car::cycleSeconds(), false);
    EXPECT_TRUE(run.events.empty());
    for (const auto &s : run.samples)
        ASSERT_TRUE(s.OnGas) << s.Seconds;
}

TEST(CellTest, StoppingDuringATestReturnsToGas) {
    Car car(false);
    TCellTest test(car.axis());
    bool stopped = false;
    car.drive(60, [&](const TFuelSample &) {});
    car.drive(20, [&](const TFuelSample &s) {
        if (stopped)
            return;
        if (test.Feed(s, true) == TCellTestAction::SwitchToPetrol)
            car.engine.setFuelMode(sim::FuelMode::Petrol, car.nowUs, car.memory);
        if (test.OnPetrol() && !stopped) {
            EXPECT_EQ(test.Stop(), TCellTestAction::ReturnToGas);
            EXPECT_EQ(test.LastEvent(), TCellTestEvent::Stopped);
            stopped = true;
        }
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(test.Stop(), TCellTestAction::None);
}

} // namespace
} // namespace orventa::analysis
