// What makes a controller "on the drives' map" (the write is refused otherwise), and drives on the
// injection map proposing bands, not cells.

#include "analysis/drive_proposal.h"
#include "support/tuning_car.h"

#include <gtest/gtest.h>

namespace orventa::analysis {
namespace {

// The kind is the one thing that varies between the maps made here. Flat correction, cells and
// bands all hold 110, so a case that sets one value to 111 or 90 creates exactly one deviation.
TDrivesMap mapOf(int kind) {
    TDrivesMap m;
    m.MapKind = kind;
    m.FlatCorrection = 110;
    m.Map.Cells.fill(110);
    m.Bands.Bands.fill(110);
    return m;
}

// The kind decides which values count. With the rpm-load kind, a band changed from 110 to 90
// leaves the maps equal, while a cell set to 111 or an axis point moved by 1 makes them differ.
TEST(DriveProposal, SameMapComparesWhatTheDrivesRanOn) {
    struct Case {
        const char *what;
        int kind;
        std::function<void(TDrivesMap &)> change;
        bool same;
    };
    const Case cases[] = {
        {"map: a cell", kMapKindRpmLoad, [](TDrivesMap &m) { m.Map.setCell(3, 2, 111); }, false},
        {"map: a band only", kMapKindRpmLoad, [](TDrivesMap &m) { m.Bands.Bands[0] = 90; }, true},
        {"map: an axis point", kMapKindRpmLoad, [](TDrivesMap &m) { m.Axis.Points[7] += 1; }, false},
        {"map: the kind", kMapKindRpmLoad, [](TDrivesMap &m) { m.MapKind = kMapKindBands; }, false},
        {"bands: a band", kMapKindBands, [](TDrivesMap &m) { m.Bands.Bands[4] = 111; }, false},
        {"bands: a cell only", kMapKindBands, [](TDrivesMap &m) { m.Map.setCell(0, 0, 90); }, true},
        {"flat: the correction", kMapKindNone, [](TDrivesMap &m) { m.FlatCorrection = 111; }, false},
        {"flat: a cell only", kMapKindNone, [](TDrivesMap &m) { m.Map.setCell(0, 0, 90); }, true},
    };
    for (const Case &c : cases) {
        const TDrivesMap ran = mapOf(c.kind);
        TDrivesMap held = ran;
        c.change(held);
        EXPECT_EQ(SameDrivesMap(held, ran), c.same) << c.what;
    }
}

TEST(DriveProposal, DrivesOnTheInjectionMapProposeBandsAndPlaceRejections) {
    testsupport::TuningCar car(true, 110, kMapKindBands);
    const std::vector<std::vector<TFuelSample>> drives{car.drive(testsupport::TuningCar::cycleSeconds())};
    TDrivesMap ran = mapOf(kMapKindBands);
    // The axis comes from the car that supplies the samples, so map and drives share the same
    // points.
    ran.Axis = car.axis();
    // One map goes in for both arguments, so no difference between them can get the drives
    // refused.
    const auto out = ProposeFromDrives(drives, ran, ran, {});
    ASSERT_TRUE(out.Bands);
    // Without cells the loop below would pass without checking anything.
    ASSERT_FALSE(out.Proposal.Cells.empty());
    for (const auto &c : out.Proposal.Cells)
        EXPECT_EQ(c.Column, kBandColumn);
    // Every rejection is placed on the map, and found near its own cell.
    ASSERT_EQ(out.Rejected.size(), out.Estimate.Rejected.size());
    ASSERT_FALSE(out.Rejected.empty());
    for (const auto &r : out.Rejected)
        EXPECT_FALSE(RejectedNear(out.Rejected, r.Row, r.Column).empty());
}

} // namespace
} // namespace orventa::analysis
