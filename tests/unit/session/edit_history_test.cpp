#include "maps/map_edit.h"
#include "params/parameter_image.h"
#include "params/word_write.h"
#include "session/controller_session.h"
#include "sim/faults.h"
#include "support/session_connect.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

#include <cctype>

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
        ASSERT_TRUE(session.SetMapCellsValue(s, value).Applied);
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
    ASSERT_TRUE(h.session.SetBandsValue({.First = 4, .Last = 4}, "20").Applied);
    h.setCells({.Left = 1, .Top = 1, .Right = 1, .Bottom = 1}, "-10");
    const auto point = static_cast<std::int32_t>(h.session.Maps().Axis.Points[8]);
    ASSERT_TRUE(h.session.RedoEdits({{EditTarget::AxisPoint, 8, point, point + 3}}).Ok());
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

// The controller falls silent part way through a step. Whatever the step reached, every target then
// holds the value the read-back confirmed, which is the controller's, or is marked unconfirmed (the
// views show "—") and named for the fitter; the step is reached for exactly the confirmed targets.
namespace {

struct SilenceCase {
    const char *what;
    bool block;        // a 3 x 3 block of map cells, else one parameter word
    bool undo;         // taking the step back, else making it again after an undo
    int answeredReads; // read-back replies the controller still gives (-1: it answers throughout)
};

class SilentPartWay : public ::testing::TestWithParam<SilenceCase> {};

// Mutes the controller once `reads` more reading frames of `letter` have come in, while `armed`.
void muteAfter(HistoryRig &h, sim::FaultInjector &mute, const bool &armed, char letter, int reads) {
    const std::size_t from = h.rig.ctl.frameLog.size();
    h.rig.clock.onAdvance([&h, &mute, &armed, letter, reads, from] {
        if (!armed)
            return;
        int seen = 0;
        for (std::size_t i = from; i < h.rig.ctl.frameLog.size(); ++i)
            seen += h.rig.ctl.frameLog[i].letter == letter;
        if (seen >= reads)
            h.rig.sim.setFaults(&mute);
    });
}

} // namespace

TEST_P(SilentPartWay, EveryTargetShowsTheControllersValueOrIsUnconfirmed) {
    const SilenceCase &c = GetParam();
    HistoryRig h;
    if (c.block)
        h.setCells({.Left = 2, .Top = 2, .Right = 4, .Bottom = 4}, "+9");
    else
        h.session.ApplyWordWrites({{.Index = params::word::LevelRefresh, .Value = 1250}});
    const session::TEditGroup group = h.session.TakeEdits();
    ASSERT_EQ(group.size(), c.block ? 9u : 1u);
    if (!c.undo) {
        ASSERT_TRUE(h.session.UndoEdits(group).Ok());
    }

    sim::FaultInjector mute({.drop = 1.0});
    bool armed = c.answeredReads >= 0;
    muteAfter(h, mute, armed, c.block ? 'L' : 'd', c.answeredReads);
    const session::TEditOutcome outcome = c.undo ? h.session.UndoEdits(group) : h.session.RedoEdits(group);
    armed = false;
    h.rig.sim.setFaults(nullptr);

    std::size_t confirmed = 0;
    for (const session::TEditChange &change : group) {
        SCOPED_TRACE(session::EditTargetName(change));
        const auto kind = c.block ? session::ItemKind::MapCell : session::ItemKind::ParameterWord;
        const session::ItemKnowledge known = h.session.Items().Knowledge(kind, change.Index);
        const int row = change.Index / maps::kMapColumns, column = change.Index % maps::kMapColumns;
        const std::int32_t shown =
            c.block ? h.session.Maps().Map.cell(row, column) : h.session.Image()[change.Index];
        const std::int32_t controller = c.block
                                            ? h.controllerCell(row, column)
                                            : h.rig.ctl.memory.params[static_cast<std::size_t>(change.Index)];
        if (known == session::ItemKnowledge::Confirmed) {
            EXPECT_EQ(shown, controller);
            ++confirmed;
        } else {
            EXPECT_EQ(known, session::ItemKnowledge::Unconfirmed);
        }
    }
    EXPECT_EQ(outcome.Reached.size(), confirmed);
    EXPECT_EQ(outcome.Unconfirmed.size(), group.size() - confirmed);
    if (c.answeredReads < 0) {
        EXPECT_TRUE(outcome.Ok());
    } else {
        EXPECT_FALSE(outcome.Ok());
        // Named as the screens name them: the cell by its speed and time, the word by its field.
        EXPECT_NE(outcome.Unconfirmed.front().find(c.block ? "obr./min" : "Odswiezanie oczka"),
                  std::string::npos)
            << outcome.Unconfirmed.front();
    }
    if (c.block && c.answeredReads > 0 && c.answeredReads < 18) {
        EXPECT_GT(confirmed, 0u);
        EXPECT_LT(confirmed, group.size());
    }
    // A full read afterwards finds every target confirmed again.
    h.session.ReadAllParameters();
    EXPECT_TRUE(h.session.Unconfirmed().Empty());
}

INSTANTIATE_TEST_SUITE_P(EditHistory, SilentPartWay,
                         ::testing::Values(SilenceCase{"block undo, clean line", true, true, -1},
                                           SilenceCase{"block undo, silent after 7 reads", true, true, 7},
                                           SilenceCase{"block redo, silent after 7 reads", true, false, 7},
                                           SilenceCase{"block undo, silent after the writes", true, true, 0},
                                           SilenceCase{"word undo, silent after the write", false, true, 0},
                                           SilenceCase{"word redo, silent after the write", false, false, 0}),
                         [](const auto &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
