#pragma once
// The simulator's tuning car on its drive, in memory and on a virtual clock: the car of
// sim/drive_cycle.h with the RPM+load map in use, polled every 25 ms as a recording does.

#include "analysis/correction_estimate.h"
#include "sim/engine_model.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace orventa::testsupport {

struct TuningCar {
    sim::ControllerMemory memory = sim::ControllerMemory::factory();
    sim::EngineModel engine;
    std::int64_t nowUs = 0;

    // On gas from the start, every map cell and band `start`; with `pairs` the drive's petrol
    // halves; `mapKind` 1 the RPM+load map, 2 the injection map's bands.
    explicit TuningCar(bool pairs, std::uint8_t start = 110, int mapKind = 1);

    maps::TMapAxisPoints axis() const;
    maps::TRpmLoadMap map() const;
    void setMap(const maps::TRpmLoadMap &map);

    // The next `seconds` of the drive, one sample per 25 ms poll, timed from the first.
    std::vector<analysis::TFuelSample> drive(double seconds);
    // The same, handing each poll to `eachPoll` as it comes (which may send fuel commands).
    std::vector<analysis::TFuelSample>
    drive(double seconds, const std::function<void(const analysis::TFuelSample &)> &eachPoll);

    // The cells the drive's holds visit, by the factory axis.
    std::set<std::pair<int, int>> holdCells() const;
    // Mean of |held / needed - 1| over `cells`.
    double meanError(const std::set<std::pair<int, int>> &cells) const;

    // One full round of the drive.
    static double cycleSeconds();
};

} // namespace orventa::testsupport
