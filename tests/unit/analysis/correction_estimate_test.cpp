// The correction estimate and the map proposal against the simulated car of the tuning drive, whose
// needed correction differs in every cell and whose petrol computer trims with a lag.

#include "analysis/map_proposal.h"
#include "sim/drive_cycle.h"
#include "support/tuning_car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace orventa::analysis {
namespace {

using sim::DriveCycle;

using Car = testsupport::TuningCar;
// Length of one full drive cycle in seconds. The tests below drive one or two whole cycles, so
// every hold comes up in each drive.
const double kCycleS = Car::cycleSeconds();

// The ratio is relative to the map the car drove on, so cell value times ratio must give the
// needed correction in percent. A cell at 110 with a need of 118 should come out with a ratio near
// 1.073.
TEST(CorrectionEstimate, RecoversEachCellsNeededCorrectionWithinOnePercent) {
    Car car(true);
    const auto samples = car.drive(2 * kCycleS);
    const auto estimate = EstimateCorrections(samples, car.axis());
    // Fatal, because the loop below would pass without checking anything on an empty estimate.
    ASSERT_GE(estimate.Cells.size(), 9u);
    for (const auto &e : estimate.Cells) {
        SCOPED_TRACE("row " + std::to_string(e.Row) + " column " + std::to_string(e.Column));
        EXPECT_TRUE(car.holdCells().count({e.Row, e.Column}));
        const double needed = 100.0 * DriveCycle::NeededFactor(e.Row, e.Column);
        EXPECT_NEAR(car.memory.cell(e.Row, e.Column) * e.Ratio, needed, 0.01 * needed);
        EXPECT_LT(e.SpreadPercent, 1.0);
    }
}

// The same need gives different ratios on different maps: for 118, about 1.093 on a map of 108 and
// 0.967 on one of 122. The pairs can be merged only once each carries the correction that was in
// use when it was driven.
TEST(CorrectionEstimate, DrivesOnDifferentMapsCombineByWhatEachCellNeeds) {
    Car car(true, 108);
    std::vector<TFuelPair> pairs;
    for (std::uint8_t start : {108, 122}) {
        for (int r = 0; r < maps::kMapRows; ++r)
            for (int c = 0; c < maps::kMapColumns; ++c)
                car.memory.setCell(r, c, start);
        auto one = EstimateCorrections(car.drive(kCycleS), car.axis());
        // Taken before the next pass overwrites every cell, since these pairs belong to the map of
        // this drive.
        const auto inUse = car.map();
        CorrectionsInUse(one.Pairs, [&](int r, int c) { return inUse.cell(r, c); });
        pairs.insert(pairs.end(), one.Pairs.begin(), one.Pairs.end());
    }
    const auto cells = CombinePairs(pairs);
    ASSERT_FALSE(cells.empty());
    for (const auto &e : cells) {
        SCOPED_TRACE("row " + std::to_string(e.Row) + " column " + std::to_string(e.Column));
        const double needed = 100.0 * DriveCycle::NeededFactor(e.Row, e.Column);
        EXPECT_NEAR(e.Needed, needed, 0.01 * needed);
    }
}

// Checks both sides of a rejection: the reason is reported, and the cells of the disturbed holds
// get no estimate.
TEST(CorrectionEstimate, EachDisturbanceIsRejectedAndNamed) {
    Car car(true);
    // One cycle: the first hold's cell is only visited while the reducer is cold, the probe drops
    // out through one hold's petrol half, another hold's petrol half runs at another speed.
    const auto estimate = EstimateCorrections(car.drive(kCycleS), car.axis());
    std::set<TRejectReason> reasons;
    for (const auto &r : estimate.Rejected)
        reasons.insert(r.Reason);
    for (auto reason : {TRejectReason::FuelCut, TRejectReason::Transient, TRejectReason::ProbeDropout,
                        TRejectReason::ColdReducer, TRejectReason::SpeedMismatch})
        EXPECT_TRUE(reasons.count(reason)) << RejectReasonName(reason);

    std::set<std::pair<int, int>> estimated;
    for (const auto &e : estimate.Cells)
        estimated.insert({e.Row, e.Column});
    // Holds are given as engine speed and petrol time, so cellAt turns them into the row and
    // column the estimate uses.
    for (int hold : {0, 6, 8}) {
        int r = 0;
        int c = 0;
        const auto h = DriveCycle::hold(hold);
        sim::EngineModel::cellAt(h.rpm, sim::msToTimeTicks(h.petrolMs, false), car.memory, r, c);
        EXPECT_FALSE(estimated.count({r, c})) << "hold " << hold;
    }
    // An exact count also catches a good hold that was dropped. It relies on the remaining holds
    // falling in different cells.
    EXPECT_EQ(estimated.size(), std::size_t(DriveCycle::holdCount() - 3));
}

TEST(CorrectionEstimate, WithoutFuelPairsNothingIsEstimated) {
    Car car(false);
    const auto estimate = EstimateCorrections(car.drive(kCycleS), car.axis());
    EXPECT_TRUE(estimate.Pairs.empty());
    EXPECT_TRUE(estimate.Cells.empty());
}

// Each case feeds one hand-made cell through ProposeMap, without a simulated drive, so the
// expected value can be worked out by hand.
TEST(MapProposal, LimitsLocksAndMinimumPairs) {
    struct Case {
        const char *name;
        int current, first, pairs;
        double ratio;
        bool locked;
        int proposed;
        TCellVerdict verdict;
    };
    // The target is current times ratio, rounded, then held within 5 points of current, 15 of
    // first and the cell's own range. For current 128, first 115 and target 134, the step allows
    // 133 but the first read only 130. For current 148 and first 140, the step allows 153 and the
    // first read 155, so the cell's limit of 150 decides.
    const Case cases[] = {
        {"within the limits", 115, 115, 2, 118.0 / 115, false, 118, TCellVerdict::Changed},
        {"five points a proposal", 115, 115, 2, 125.0 / 115, false, 120, TCellVerdict::Limited},
        {"leaner, five points", 120, 120, 2, 100.0 / 120, false, 115, TCellVerdict::Limited},
        {"fifteen from the first read", 128, 115, 2, 134.0 / 128, false, 130, TCellVerdict::Limited},
        {"already at the limit from first", 130, 115, 2, 140.0 / 130, false, 130, TCellVerdict::Limited},
        {"the cell's own upper limit", 148, 140, 2, 160.0 / 148, false, 150, TCellVerdict::Limited},
        {"too few pairs", 115, 115, 1, 125.0 / 115, false, 115, TCellVerdict::TooFewPairs},
        {"locked", 115, 115, 3, 125.0 / 115, true, 115, TCellVerdict::Locked},
        {"no change needed", 115, 115, 3, 1.001, false, 115, TCellVerdict::Unchanged},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TCorrectionEstimate estimate;
        estimate.Cells.push_back({.Row = 4, .Column = 2, .Pairs = k.pairs, .Ratio = k.ratio});
        maps::TRpmLoadMap current{}, first{};
        current.setCell(4, 2, std::uint8_t(k.current));
        first.setCell(4, 2, std::uint8_t(k.first));
        TProposalLimits limits;
        limits.MinPairs = 2;
        if (k.locked)
            limits.Locked.push_back({4, 2});
        const auto p = ProposeMap(estimate, current, first, limits);
        ASSERT_EQ(p.Cells.size(), 1u);
        EXPECT_EQ(p.Cells[0].Proposed, k.proposed);
        EXPECT_EQ(p.Cells[0].Verdict, k.verdict) << CellVerdictName(p.Cells[0].Verdict);
        // A verdict of Limited does not imply a change: at 130 with first 115 the proposal stays
        // at 130 and must not be listed.
        EXPECT_EQ(p.Changes().size(), k.proposed != k.current ? 1u : 0u);
    }
}

// A band holds one value for a whole row, whose cells may need different corrections, so the test
// accepts a range instead of one number.
TEST(MapProposal, BandsTakeTheNeedOfTheirRowsCells) {
    Car car(true, 110, 2);
    const auto estimate = EstimateCorrections(car.drive(2 * kCycleS), car.axis());
    maps::TInjectionBandMap bands;
    bands.Bands.fill(110);
    TProposalLimits wide;
    // With the tighter limits of the test above, a band at 110 could only reach 115, and the
    // result would show the limit instead of the need.
    wide.MaxChange = wide.MaxFromFirst = 50;
    const auto p = ProposeBands(estimate, bands, bands, false, wide);
    std::set<int> rows;
    for (const auto &[r, c] : car.holdCells())
        rows.insert(r);
    ASSERT_FALSE(p.Cells.empty());
    for (const auto &b : p.Cells) {
        SCOPED_TRACE("band " + std::to_string(b.Row));
        EXPECT_EQ(b.Column, kBandColumn);
        EXPECT_TRUE(rows.count(b.Row));
        // Starting values outside any real need: a band in a row without hold cells would keep
        // them and fail the lower bound too.
        double lo = 10, hi = 0;
        for (const auto &[r, c] : car.holdCells())
            if (r == b.Row)
                lo = std::min(lo, DriveCycle::NeededFactor(r, c)),
                hi = std::max(hi, DriveCycle::NeededFactor(r, c));
        // One percent of slack, widened to whole points. Needs of 1.10 and 1.20 in a row accept
        // 108 to 122.
        EXPECT_GE(b.Proposed, std::floor(100 * lo * 0.99));
        EXPECT_LE(b.Proposed, std::ceil(100 * hi * 1.01));
    }
}

// Drive, propose, write, drive again: the remaining error over the visited cells falls below 2 %
// in three rounds, and no cell without data changes.
TEST(MapProposal, ThreeRoundsOfTuningBringTheVisitedCellsWithinTwoPercent) {
    Car car(true, 108);
    // Read once before the first round, because the total change is measured from here. Rereading
    // it each round would let the map drift past 15 points.
    const auto first = car.map();
    const auto visited = car.holdCells();
    const double before = car.meanError(visited);
    EXPECT_GT(before, 0.05);
    for (int round = 0; round < 3; ++round) {
        const auto samples = car.drive(2 * kCycleS);
        // The current map is read again each round, as the new ratios are relative to the values
        // just driven on.
        const auto proposal = ProposeMap(EstimateCorrections(samples, car.axis()), car.map(), first);
        for (const auto &c : proposal.Changes())
            car.memory.setCell(c.Row, c.Column, c.Proposed);
    }
    EXPECT_LT(car.meanError(visited), 0.02) << "before " << before;
    for (int r = 0; r < maps::kMapRows; ++r)
        for (int c = 0; c < maps::kMapColumns; ++c) {
            if (!visited.count({r, c})) {
                EXPECT_EQ(car.memory.cell(r, c), first.cell(r, c)) << r << ":" << c;
            }
            // Three rounds of at most 5 points can just reach this bound, so from 108 a cell stays
            // within 93 to 123.
            EXPECT_LE(std::abs(car.memory.cell(r, c) - first.cell(r, c)), 15);
        }
}

} // namespace
} // namespace orventa::analysis
