// The check after a full read: under dropped and corrupted replies every item the check confirms is
// what the controller holds, and whatever it cannot confirm it names; a controller falling silent
// halfway leaves named items, never a default reported as read.
#include "session/controller_session.h"
#include "session/read_check.h"
#include "support/sim_port.h"

#include <gtest/gtest.h>

using namespace orventa;

namespace {

struct CheckRig {
    explicit CheckRig(const sim::FaultOptions &o) : faults(o) {
        (void)session.ChoosePort(0); // identified on a clean line; the check runs on the faulty one
        rig.sim.setFaults(&faults);
        rig.clock.advanceUs(5'000'000);
    }
    sim::SimRig rig;
    sim::FaultInjector faults;
    session::ControllerSession session{rig.port, rig.clock};

    session::TReadCheck readAndCheck() {
        session.ReadAllParameters();
        return session.ConfirmRead();
    }

    bool contains(const std::vector<int> &v, int x) const {
        return std::find(v.begin(), v.end(), x) != v.end();
    }

    // Every confirmed item equals the controller's; returns how many differ.
    int wrongConfirmedItems(const session::TReadCheck &check) const {
        int wrong = 0;
        const auto &m = rig.ctl.memory;
        for (int i = 0; i < 64; ++i)
            if (!(i >= 35 && i <= 38) && !contains(check.UnconfirmedWords, i) &&
                session.Image().WireWord(i) != m.params[i])
                ++wrong;
        for (int k = 0; k < 17; ++k)
            if (!contains(check.UnconfirmedAxis, k) && session.Maps().Axis.Points[k] != m.mapWords[k])
                ++wrong;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 7; ++c)
                if (!contains(check.UnconfirmedCells, r * 7 + c) &&
                    session.Maps().Map.cell(r, c) != m.cell(r, c))
                    ++wrong;
        for (int b = 0; b < 12; ++b)
            if (!contains(check.UnconfirmedBands, b) && session.Maps().Bands.Bands[b] != m.bands[b])
                ++wrong;
        return wrong;
    }
};

} // namespace

TEST(ReadCheck, FaultyLinesGiveTheControllersValuesOrNamedItems) {
    struct Setting {
        const char *what;
        sim::FaultOptions options;
    };
    const std::vector<Setting> settings = {
        {"drop 5 %", {.drop = 0.05}},
        {"corrupt 2 %", {.corrupt = 0.02}},
        {"mixed", {.drop = 0.05, .corrupt = 0.05, .wrongEcho = 0.02, .unsolicited = 0.02}},
    };
    for (const bool countFirst : {false, true})
        for (const auto &setting : settings)
            for (std::uint32_t seed = 1; seed <= 5; ++seed) {
                auto options = setting.options;
                options.seed = seed;
                CheckRig r(options);
                r.session.SetCountFirstReplies(countFirst);
                const auto check = r.readAndCheck();
                EXPECT_EQ(r.wrongConfirmedItems(check), 0) << setting.what << " seed " << seed;
                EXPECT_EQ(check.Unconfirmed.size(),
                          check.UnconfirmedWords.size() + check.UnconfirmedAxis.size() +
                              check.UnconfirmedCells.size() + check.UnconfirmedBands.size())
                    << setting.what;
                EXPECT_FALSE(check.Silent);
                // A few bad replies cost asks, not items: bringing the line back in step after each
                // leaves enough asks for every item.
                EXPECT_TRUE(check.Confirmed())
                    << setting.what << " seed " << seed << ": " << session::ItemList(check.Unconfirmed);
                EXPECT_EQ(r.session.SerialNumber(), r.rig.ctl.memory.records[61]) << setting.what;
            }
}

TEST(ReadCheck, AtTenPercentCorruptionNineReadsInTenFinishAndNoneHoldsAWrongValue) {
    // Corruption that passes the tests and agrees with itself (the same bit of the same byte every
    // time), and corruption of any byte in any way.
    struct Setting {
        const char *what;
        sim::FaultOptions options;
    };
    const std::vector<Setting> settings = {
        {"same byte 10 %", {.corruptSame = 0.10}},
        {"random 10 %", {.corrupt = 0.10}},
        {"same byte 5 % with drops, stray bytes and random corruption",
         {.drop = 0.03, .corrupt = 0.03, .corruptSame = 0.05, .unsolicited = 0.02}},
    };
    for (const auto &setting : settings) {
        int finished = 0;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            auto options = setting.options;
            options.seed = seed;
            CheckRig r(options);
            r.session.SetCountFirstReplies(true);
            const auto check = r.readAndCheck();
            EXPECT_EQ(r.wrongConfirmedItems(check), 0) << setting.what << " seed " << seed;
            EXPECT_GT(r.faults.counts().corrupted + r.faults.counts().corruptedSame, 0);
            finished += check.Confirmed() ? 1 : 0;
        }
        EXPECT_GE(finished, 9) << setting.what;
    }
}

TEST(ReadCheck, CorruptedFirstReadIsCorrectedAndNamed) {
    // Corruption only: every reply arrives, so the check confirms everything and repairs what the
    // full read took from a flipped byte.
    int corrected = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        CheckRig r({.corrupt = 0.05, .seed = seed});
        r.session.SetCountFirstReplies(seed > 5);
        const auto check = r.readAndCheck();
        EXPECT_TRUE(check.Confirmed()) << "seed " << seed;
        EXPECT_EQ(r.wrongConfirmedItems(check), 0);
        corrected += static_cast<int>(check.Corrected.size());
    }
    EXPECT_GT(corrected, 0); // the full read alone would have kept wrong values
}

TEST(ReadCheck, OnACleanLineTheFullReadsRepliesCountAndEachItemIsAskedTwiceMore) {
    // 64 words, 17 axis points, 84 cells, 12 bands and 3 record words, three agreeing replies each;
    // the four working-time counters run on and are asked three times even when the full read's
    // replies count.
    for (const bool countFirst : {true, false}) {
        CheckRig r({});
        r.session.SetCountFirstReplies(countFirst);
        const auto check = r.readAndCheck();
        EXPECT_TRUE(check.Confirmed()) << countFirst;
        EXPECT_EQ(check.Asks, countFirst ? 2 * 180 + 4 : 3 * 180);
        EXPECT_EQ(r.wrongConfirmedItems(check), 0) << countFirst;
    }
    // Replies late by more than a wait: the full read's map values are the previous item's, none is kept
    // and nothing wrong is confirmed.
    CheckRig late({.delayMs = 50});
    late.session.SetCountFirstReplies(true);
    const auto check = late.readAndCheck();
    EXPECT_EQ(late.wrongConfirmedItems(check), 0);
    EXPECT_FALSE(check.Confirmed());
}

TEST(ReadCheck, ControllerFallingSilentHalfwayNamesEverythingAfter) {
    CheckRig r({.silentAfterS = 0.5});
    const auto check = r.readAndCheck();
    EXPECT_TRUE(check.Silent);
    EXPECT_FALSE(check.Confirmed());
    EXPECT_EQ(check.UnconfirmedWords.size(), 64u);
    EXPECT_EQ(check.UnconfirmedBands.size(), 12u);
    // The car record was never read: the check names its words instead of trusting the default mark.
    EXPECT_NE(std::find(check.Unconfirmed.begin(), check.Unconfirmed.end(),
                        "record word 63 (engine capacity and car-data saved mark)"),
              check.Unconfirmed.end());
}

TEST(ReadCheck, ItemListIsShortened) {
    EXPECT_EQ(session::ItemList({"a", "b", "c"}, 2), "a, b and 1 more");
    EXPECT_EQ(session::ItemList({"a"}), "a");
}

TEST(ReadCheck, FullReadNamesUnansweredItemsAndCountsTheCarRecordOnTheBar) {
    struct Counting : session::SessionDisplay {
        int maximum = -1, steps = 0;
        void SetProgressMaximum(int m) override {
            maximum = m;
            steps = 0;
        }
        void StepProgress() override { ++steps; }
    } display;
    CheckRig clean({});
    clean.session.SetDisplay(&display);
    clean.session.ReadAllParameters();
    EXPECT_TRUE(clean.session.UnansweredItems().empty());
    EXPECT_EQ(display.maximum, 61); // the car record read is the last to set the bar
    EXPECT_EQ(display.steps, 61);

    CheckRig silent({.silentAfterS = 0.0});
    silent.session.ReadAllParameters();
    const auto &items = silent.session.UnansweredItems();
    for (const char *item : {"parameter word 0", "axis point 16", "map cell row 12 column 7", "band 12",
                             "record word 63 (car data)"})
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;
}

TEST(UnconfirmedItems, NamedInTheScreensWordsAndTheirControlsShowNoValue) {
    const auto maps = maps::InitialMapSet(maps::TAxisEncoding{}, text::ProgramDecimalSeparators());
    session::TUnconfirmedItems items;
    items.Words = {14, 21, 36, 37};
    items.Cells = {2 * maps::kMapColumns + 0};
    items.Bands = {0};
    items.Records = {3, 12, 62, 61};
    const auto names = session::UnconfirmedItemNames(items, maps, [](int word) {
        return word == 14 ? std::string("Obroty przejscia na gaz") : std::string();
    });
    const std::vector<std::string> expected = {
        "parametr: Obroty przejscia na gaz",
        "parametr nr 21",
        "czas pracy sterownika", // the four counter words are one item
        "komórka mapy " + maps.Headers.Rpm[0] + " obr./min / " + maps.Headers.Time[2] + " ms",
        "mapa wtrysku: pasmo " + maps.Headers.Time[0] + " ms",
        "dane samochodu", // texts and engine words are one item
        "numer seryjny sterownika",
    };
    EXPECT_EQ(names, expected);

    // The ignition type turns every engine speed into no value; the serial number its two fields.
    const auto controls = session::UnconfirmedControls(items);
    for (const char *name : {"ComboBoxCewka", "EditRPMprzelNaLPG", "EditMaxRpm", "ComboBoxDeltaRpm",
                             "EditSerialNumber", "EditMulti"})
        EXPECT_NE(std::find(controls.begin(), controls.end(), name), controls.end()) << name;
    EXPECT_EQ(std::find(controls.begin(), controls.end(), "EditMinTempPrzel"), controls.end());
    EXPECT_TRUE(session::UnconfirmedControls({}).empty());

    // A text field is unconfirmed when any word carrying its bytes is: word 3 holds bytes 6 and 7.
    EXPECT_FALSE(items.CarTextConfirmed(0, 12));
    EXPECT_TRUE(items.CarTextConfirmed(12, 12));
    EXPECT_FALSE(items.CarTextConfirmed(12, 13));
}

TEST(ReadCheck, ALineWhoseRepliesAllFailIsGivenUpAndSaidSo) {
    // Every reply comes with stray bytes behind it, so none is clean; the check stops after a run of
    // failed asks instead of trying every item, and names every item.
    for (const bool desktop : {false, true}) {
        CheckRig r({.unsolicited = 1.0});
        r.session.SetCountFirstReplies(true);
        r.session.SetConfirmFullReads(desktop);
        r.session.ReadAllParameters();
        const auto check = desktop ? r.session.LastCheck() : r.session.ConfirmRead();
        EXPECT_TRUE(check.Failing) << desktop;
        EXPECT_FALSE(check.Confirmed());
        EXPECT_LE(check.Asks, 16) << desktop;
        // The session knows every word as unconfirmed, after the desktop's check and the terminal's alike.
        EXPECT_EQ(r.session.Unconfirmed().Words.size(), 64u) << desktop;
    }
}
