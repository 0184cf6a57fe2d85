/*
 * Joins an engine model and a controller memory on a counted clock, so a long drive takes no real
 * waiting. The constructor fills the memory and puts the engine on gas; each drive then moves the
 * clock on poll by poll and turns the engine's live words into fuel samples. Clock, engine and
 * memory carry over between calls, so a map set in between acts on the next stretch of the same
 * drive.
 */
#include "support/tuning_car.h"

#include "sim/drive_cycle.h"

#include <cmath>

namespace orventa::testsupport {

namespace {
constexpr std::int64_t kPollUs = 25'000;
}

TuningCar::TuningCar(bool pairs, std::uint8_t start, int mapKind)
    : engine(sim::EngineOptions{.initialMode = sim::FuelMode::Gas, .drive = true, .drivePairs = pairs}) {
    // The map kind sits in bits 2 and 3: kind 1 sets 0x04, kind 2 sets 0x08, and the other bits
    // stay.
    memory.params[47] = std::uint16_t((memory.params[47] & ~0x0C) | (mapKind & 3) << 2);
    memory.bands.fill(start);
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            memory.setCell(r, c, start);
    engine.setFuelMode(sim::FuelMode::Gas, 0, memory);
}

double TuningCar::cycleSeconds() {
    return sim::DriveCycle::kSlotS * sim::DriveCycle::holdCount();
}

maps::TMapAxisPoints TuningCar::axis() const {
    maps::TMapAxisPoints a;
    for (int k = 0; k < maps::kAxisPointCount; ++k)
        a.Points[std::size_t(k)] = memory.mapWords[std::size_t(k)];
    return a;
}

maps::TRpmLoadMap TuningCar::map() const {
    maps::TRpmLoadMap m;
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            m.setCell(r, c, memory.cell(r, c));
    return m;
}

void TuningCar::setMap(const maps::TRpmLoadMap &map) {
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c)
            memory.setCell(r, c, map.cell(r, c));
}

std::vector<analysis::TFuelSample> TuningCar::drive(double seconds) {
    return drive(seconds, [](const analysis::TFuelSample &) {});
}

std::vector<analysis::TFuelSample>
TuningCar::drive(double seconds, const std::function<void(const analysis::TFuelSample &)> &eachPoll) {
    live::LiveSettings settings;
    settings.IgnitionType = memory.params[21];
    settings.FastTimeBase = (memory.params[22] >> 12) & 1;
    settings.Lambda1Type = memory.params[55];
    std::vector<analysis::TFuelSample> out;
    // Samples are timed from this call's start, while the clock runs on from the last call.
    const std::int64_t fromUs = nowUs;
    const std::int64_t untilUs = nowUs + std::int64_t(seconds * 1e6);
    // One second gives 40 samples, at 0 to 0.975 s, with room for 41.
    out.reserve(std::size_t((untilUs - fromUs) / kPollUs + 1));
    for (; nowUs < untilUs; nowUs += kPollUs) {
        engine.advance(nowUs, memory);
        const auto raw = engine.liveWords(nowUs, memory);
        link::LiveWords words{};
        for (std::size_t i = 0; i < raw.size(); ++i)
            words[i] = raw[i];
        out.push_back(analysis::FuelSampleOf(words, double(nowUs - fromUs) / 1e6, settings));
        // Called after the sample is stored, so a change made here shows from the next poll on.
        eachPoll(out.back());
    }
    return out;
}

std::set<std::pair<int, int>> TuningCar::holdCells() const {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < sim::DriveCycle::holdCount(); ++i) {
        const auto h = sim::DriveCycle::hold(i);
        int r = 0;
        int c = 0;
        // Holds that fall into the same cell count once, as the set merges them.
        sim::EngineModel::cellAt(h.rpm, sim::msToTimeTicks(h.petrolMs, false), memory, r, c);
        cells.insert({r, c});
    }
    return cells;
}

double TuningCar::meanError(const std::set<std::pair<int, int>> &cells) const {
    double sum = 0;
    // With a needed factor of 1.25, a cell of 110 gives |110 / 125 - 1| = 0.12.
    for (const auto &[r, c] : cells)
        sum += std::abs(memory.cell(r, c) / (100.0 * sim::DriveCycle::NeededFactor(r, c)) - 1);
    return cells.empty() ? 0 : sum / double(cells.size());
}

} // namespace orventa::testsupport
