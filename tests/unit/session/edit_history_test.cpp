#include "maps/map_edit.h"
#include "params/word_write.h"
#include "session/controller_session.h"
#include "sim/faults.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;
using session::EditTarget;

namespace {

struct HistoryRig {
    HistoryRig() {
        session.SetEditHooks([this] { ++recorded; }, [this] { ++resets; });
        EXPECT_TRUE(orventa::testing::ConnectAndRead(session).Connected);
        recorded = 0;
        resets = 0;
    }
    sim::SimRig rig;
    session::ControllerSession session{rig.port, rig.clock};
    int recorded = 0;
    int resets = 0;

    void setCells(const maps::TGridSelection &s, const char *value) {
        ASSERT_TRUE(maps::SetMapCellsValue(session.Link(), session.MutableMaps(), s, value).Applied);
    }
    std::uint8_t controllerCell(int row, int column) const { return rig.ctl.memory.cell(row, column); }
};

} // namespace

// One step of the user (a block of cells, a parameter with two words) is one group; undo puts the
// controller's words back as they were, redo makes them again, both confirmed by reading back.
TEST(EditHistory, UndoAndRedoPutTheControllerBackEachTime) {
    HistoryRig h;
    const std::uint8_t cellBefore = h.controllerCell(2, 3);
    const std::int32_t word5Before = h.session.Image()[5];
    const std::uint16_t word6Before = h.rig.ctl.memory.params[6];

    h.setCells({.Left = 3, .Top = 2, .Right = 4, .Bottom = 3}, "+7"); // grid cells: columns 2..3, rows 1..2
    EXPECT_EQ(h.recorded, 1);
    const session::TEditGroup cells = h.session.TakeEdits();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(h.controllerCell(2, 3), maps::CorrectionToByte(7));

    h.session.ApplyWordWrites(
        {{.Index = 5, .Value = word5Before + 3}, {.Index = 6, .Value = word6Before + 1}});
    const session::TEditGroup words = h.session.TakeEdits();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], (session::TEditChange{EditTarget::ParameterWord, 5, word5Before, word5Before + 3}));

    EXPECT_TRUE(h.session.UndoEdits(words).Ok());
    EXPECT_EQ(h.rig.ctl.memory.params[5], static_cast<std::uint16_t>(word5Before));
    EXPECT_EQ(h.rig.ctl.memory.params[6], word6Before);
    EXPECT_EQ(h.session.Image()[5], word5Before);
    EXPECT_TRUE(h.session.UndoEdits(cells).Ok());
    EXPECT_EQ(h.controllerCell(2, 3), cellBefore);
    EXPECT_EQ(h.session.Maps().Map.cell(2, 3), cellBefore);

    EXPECT_TRUE(h.session.RedoEdits(cells).Ok());
    EXPECT_EQ(h.controllerCell(2, 3), maps::CorrectionToByte(7));
    EXPECT_EQ(h.controllerCell(1, 2), maps::CorrectionToByte(7));
    EXPECT_TRUE(h.session.RedoEdits(words).Ok());
    EXPECT_EQ(h.rig.ctl.memory.params[5], static_cast<std::uint16_t>(word5Before + 3));
    // Taking back and making again are not new edits.
    EXPECT_TRUE(h.session.TakeEdits().empty());
    EXPECT_EQ(h.rig.ctl.protocolErrors, 0);
}

// A band and an axis point come back too, and a revert takes everything since the read in one group.
TEST(EditHistory, RevertToTheLastReadIsOneGroup) {
    HistoryRig h;
    const auto bandsBefore = h.rig.ctl.memory.bands;
    const auto cellsBefore = h.session.Maps().Map.Cells;
    maps::SetBand(h.session.Link(), h.session.MutableMaps(), 4, 20);
    h.setCells({.Left = 1, .Top = 1, .Right = 1, .Bottom = 1}, "-10");
    h.session.MutableMaps().Axis.Points[8] += 3;
    maps::WriteAxisPoint(h.session.Link(), h.session.Maps().Axis, 8);
    h.setCells({.Left = 1, .Top = 1, .Right = 1, .Bottom = 1}, "-12"); // the same cell again
    (void)h.session.TakeEdits();

    const session::TEditGroup revert = h.session.ChangesSinceRead();
    ASSERT_EQ(revert.size(), 3u);
    EXPECT_TRUE(h.session.RedoEdits(revert).Ok());
    EXPECT_EQ(h.rig.ctl.memory.bands, bandsBefore);
    EXPECT_EQ(h.session.Maps().Map.Cells, cellsBefore);
    EXPECT_EQ(h.rig.ctl.memory.mapWords[8], h.session.Maps().Axis.Points[8]);
    EXPECT_TRUE(h.session.ChangesSinceRead().empty());
    // The revert itself can be taken back.
    EXPECT_TRUE(h.session.UndoEdits(revert).Ok());
    EXPECT_EQ(h.controllerCell(0, 0), maps::CorrectionToByte(-12));
}

// Reads and file loads start the history anew; their own writes are never recorded.
TEST(EditHistory, ReadsAndTransfersAreNotEdits) {
    HistoryRig h;
    h.setCells({.Left = 2, .Top = 2, .Right = 2, .Bottom = 2}, "+3");
    h.session.ReadAllParameters();
    EXPECT_EQ(h.resets, 1);
    EXPECT_TRUE(h.session.TakeEdits().empty());
    EXPECT_TRUE(h.session.ChangesSinceRead().empty());
    h.session.WriteAllParameters();
    EXPECT_TRUE(h.session.TakeEdits().empty());
    EXPECT_EQ(h.recorded, 1);
}

// The controller stops answering: the undo says which values it could not confirm, and memory keeps
// the values the history says are in force, so the same undo can be tried again.
TEST(EditHistory, UnconfirmedUndoKeepsTheChangeInForce) {
    HistoryRig h;
    h.setCells({.Left = 5, .Top = 5, .Right = 5, .Bottom = 5}, "+9");
    const session::TEditGroup group = h.session.TakeEdits();
    sim::FaultInjector faults({.drop = 1.0});
    h.rig.sim.setFaults(&faults);
    const session::TEditOutcome outcome = h.session.UndoEdits(group);
    ASSERT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.Unconfirmed, std::vector<std::string>{"komórka mapy 5/5"});
    EXPECT_EQ(h.session.Maps().Map.cell(4, 4), maps::CorrectionToByte(9));
    EXPECT_EQ(h.session.ChangesSinceRead().size(), 1u);

    h.rig.sim.setFaults(nullptr);
    EXPECT_TRUE(h.session.UndoEdits(group).Ok());
    EXPECT_TRUE(h.session.ChangesSinceRead().empty());
}
