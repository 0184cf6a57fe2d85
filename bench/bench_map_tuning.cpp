// Map tuning from drives, on the simulator's tuning car (every cell needs its own correction):
// the estimate of a 3-hour drive (432,000 polls) against its goal of 1 s, and the tuning loop:
// drive two rounds of the drive cycle, propose, write, drive again. The loop's counters give the
// mean remaining error over the visited cells after each round (goal: under 2 % after three).

#include "analysis/map_proposal.h"
#include "support/tuning_car.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orventa;

void BM_EstimateThreeHourDrive(benchmark::State &state) {
    testsupport::TuningCar car(true);
    const auto samples = car.drive(3 * 3600.0);
    for (auto _ : state) {
        auto estimate = analysis::EstimateCorrections(samples, car.axis());
        benchmark::DoNotOptimize(estimate);
    }
    state.counters["polls"] = double(samples.size());
    state.counters["goal_s"] = 1.0;
}
BENCHMARK(BM_EstimateThreeHourDrive)->Unit(benchmark::kMillisecond);

void BM_TuningLoop(benchmark::State &state) {
    for (auto _ : state) {
        testsupport::TuningCar car(true, 108);
        const auto first = car.map();
        const auto visited = car.holdCells();
        state.counters["error_pct_0"] = 100 * car.meanError(visited);
        for (int round = 1; round <= 3; ++round) {
            const auto samples = car.drive(2 * testsupport::TuningCar::cycleSeconds());
            const auto proposal =
                analysis::ProposeMap(analysis::EstimateCorrections(samples, car.axis()), car.map(), first);
            for (const auto &c : proposal.Changes())
                car.memory.setCell(c.Row, c.Column, c.Proposed);
            state.counters["error_pct_" + std::to_string(round)] = 100 * car.meanError(visited);
        }
    }
}
BENCHMARK(BM_TuningLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
