// The guided calibration against a scripted controller whose live words the test sets (for the exact
// worked examples, the step rules and aborts) and against the virtual controller with a fitter
// driving its engine (a whole run, checked in the controller's memory).

#include "adapt/adaptation.h"
#include "adapt/tick_schedule.h"

#include "live/conversions.h"
#include "maps/map_tables.h"
#include "params/parameter_image.h"
#include "platform/memory_port.h"
#include "platform/sleeper.h"
#include "support/sim_port.h"
#include "text/format_fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace orventa;
using adapt::TAdaptationStep;
using adapt::TResultBox;
using text::MessageKey;

namespace {

const text::TDecimalSeparators kComma{',', '.'};
constexpr int kIgnition = 2; // "4 Cyl."

std::string text(MessageKey key) {
    return text::ProgramMessages().MessageText(key);
}

// What the procedure showed and handed back.
struct Display : adapt::TAdaptationDisplay {
    std::vector<std::string> memos;
    std::string caption;
    int overall = -1;
    int barPosition = -1, barMaximum = -1;
    bool livePoll = true;
    int autoconnectStops = 0;
    // What each parameter field was given, by its row.
    std::map<params::FieldId, std::string> boxes;
    std::map<params::FieldId, int> items;
    int mapCellShows = 0, bandShows = 0;
    std::vector<int> overallSeen;

    void ShowMemo(std::string_view t) override { memos.emplace_back(t); }
    void ShowCaption(std::string_view t) override { caption = t; }
    void ShowOverallProgress(int p) override {
        overall = p;
        overallSeen.push_back(p);
    }
    void ShowStepProgress(int p, int m) override {
        barPosition = p;
        barMaximum = m;
    }
    void SetLivePoll(bool on) override { livePoll = on; }
    void StopAutoconnect() override { ++autoconnectStops; }
    void ShowParameterText(params::FieldId f, std::string_view t) override { boxes[f] = t; }
    void ShowParameterItem(params::FieldId f, int item) override { items[f] = item; }
    void ShowMapCells() override { ++mapCellShows; }
    void ShowBands() override { ++bandShows; }
    std::string memo() const { return memos.empty() ? std::string() : memos.back(); }
};

// A controller that answers 'V' with the words the test sets, follows 'B' and 'G' in its fuel word
// and records every frame, the parameter words written ('D') and the map cells and bands written,
// which it gives back when they are read ('d', 'L', '2').
struct ScriptedRig {
    platform::VirtualClock clock;
    platform::MemoryPort port{clock};
    link::TSerialLink link{port, clock};
    live::TLiveData live;
    params::TParameterImage image;
    maps::TMapSet maps = maps::InitialMapSet({}, kComma);
    adapt::TAdaptation machine{link, live, image, maps, text::ProgramMessages(), kComma};
    Display display;

    std::array<std::uint16_t, 32> words{};
    bool answer = true;
    bool followFuel = true;
    // The port refuses every frame once this many cell writes ('F') have gone out (an unplugged
    // adapter); and the controller stores no cell from this one on (it takes the frames, not the value).
    int unplugAfterCells = -1;
    int ignoreCellsFrom = -1;
    std::map<int, std::uint16_t> memory; // parameter words as the controller holds them
    std::string letters;
    std::map<int, std::vector<std::uint16_t>> written; // parameter word -> values in order
    std::vector<int> wordOrder;
    std::vector<std::pair<int, int>> cellOrder;
    std::map<int, std::uint8_t> cells; // row * 7 + column -> byte
    std::map<int, std::uint8_t> bands;

    ScriptedRig() {
        port.addDevice("COM1");
        link.OpenPort();
        link.MarkControllerAnswered();
        image[params::word::IgnitionType] = kIgnition;
        image[params::word::GasEnrichment] = 115;
        machine.SetDisplay(&display);
        setRpm(2600);
        setReducer(60);
        port.onWrite = [this](const std::uint8_t *d, std::size_t n) { onFrame(d, n); };
    }

    void setRpm(int rpm) {
        words[live::kWordRpmPeriod] = static_cast<std::uint16_t>(live::RpmToTicks(rpm, kIgnition));
    }
    void setReducer(int c) { words[live::kWordReducerTemp] = static_cast<std::uint16_t>(std::int16_t(c)); }
    void setGas(bool gas) { words[live::kWordFuelState] = gas ? 1 : 0; }
    void setInj(std::uint16_t ticks) { words[live::kWordAdaptationInj] = ticks; }
    void setPressureRaw(std::uint16_t raw) { words[live::kWordPressure] = raw; }

    void onFrame(const std::uint8_t *d, std::size_t n) {
        if (n != 6)
            return;
        const char letter = static_cast<char>(d[0]);
        letters += letter;
        if (letter == 'B' && followFuel)
            setGas(false);
        else if (letter == 'G' && followFuel)
            setGas(true);
        else if (letter == 'D') {
            written[d[1]].push_back(static_cast<std::uint16_t>(d[2] << 8 | d[3]));
            memory[d[1]] = written[d[1]].back();
            wordOrder.push_back(d[1]);
        } else if (letter == 'F') {
            if (ignoreCellsFrom < 0 || static_cast<int>(cellOrder.size()) < ignoreCellsFrom)
                cells[d[1] * 7 + d[2]] = d[3];
            cellOrder.emplace_back(d[1], d[2]);
            if (static_cast<int>(cellOrder.size()) == unplugAfterCells)
                port.failWrites(true);
        } else if (letter == '!')
            bands[d[1]] = d[3];
        else if (letter == 'd' && answer)
            reply('d', d[1], static_cast<std::uint8_t>(memory[d[1]] >> 8),
                  static_cast<std::uint8_t>(memory[d[1]] & 0xFF));
        else if (letter == 'L' && answer)
            reply('d', d[1], d[2], cells.count(d[1] * 7 + d[2]) ? cells[d[1] * 7 + d[2]] : 0);
        else if (letter == '2' && answer)
            reply('d', d[1], 0, bands.count(d[1]) ? bands[d[1]] : 0);
        else if (letter == 'V' && answer) {
            std::vector<std::uint8_t> r{'V'};
            for (int i = 31; i >= 0; --i) {
                r.push_back(static_cast<std::uint8_t>(words[i] >> 8));
                r.push_back(static_cast<std::uint8_t>(words[i] & 0xFF));
            }
            unsigned sum = 0;
            for (std::size_t i = 1; i <= 64; ++i)
                sum += r[i];
            r.push_back(static_cast<std::uint8_t>(sum & 0xFF));
            r.push_back(';');
            port.deliver(r, clock.nowUs() + 1000);
        }
    }

    void reply(char letter, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const auto l = static_cast<std::uint8_t>(letter);
        port.deliver({l, b1, b2, b3, static_cast<std::uint8_t>((l + b1 + b2 + b3) & 0xFF), ';'},
                     clock.nowUs() + 1000);
    }

    // One timer firing: the clock moves by the step's interval, then the tick runs.
    void tick() {
        clock.sleepMs(machine.TimerInterval());
        machine.Tick();
    }
    // Ticks until the step changes; returns the ticks it took (0 if it never changed in `limit`).
    int ticksUntilLeaving(int limit = 5000) {
        const TAdaptationStep from = machine.Step();
        for (int n = 1; n <= limit; ++n) {
            tick();
            if (machine.Step() != from)
                return n;
        }
        return 0;
    }
    void start() {
        live.Words = {};
        for (int i = 0; i < 32; ++i)
            live.Words[i] = words[i];
        ASSERT_TRUE(machine.StartClick());
    }
    // From START to the entry of `step`, with the live words as they are.
    void runTo(TAdaptationStep step) {
        start();
        for (int n = 0; n < 10000 && machine.Step() != step && machine.Running(); ++n)
            tick();
        ASSERT_EQ(machine.Step(), step);
    }
    int writes(int word) const {
        auto it = written.find(word);
        return it == written.end() ? 0 : static_cast<int>(it->second.size());
    }
    std::uint16_t lastWritten(int word) const { return written.at(word).back(); }
    // The letters of the frames that change something (write groups and fuel switches).
    std::string writeLetters() const {
        std::string out;
        for (const char l : letters)
            if (std::string_view("KEDF>_!47BG").find(l) != std::string_view::npos)
                out += l;
        return out;
    }
    bool memoStartsWith(std::string_view t) const { return display.memo().rfind(t, 0) == 0; }
};

// ---- The arithmetic of the worked examples ----

TEST(AdaptationArithmetic, NewCorrectionFromLoadRatio) {
    struct Case {
        std::int32_t word1;
        std::uint32_t gas, petrol;
        std::uint32_t expected;
        const char *shown;
    };
    const Case cases[] = {
        {115, 120, 100, 138, "+38"}, // the worked example
        {115, 200, 100, 150, "+50"}, // above 150
        {115, 70, 100, 85, "-15"},   // below 85
        {100, 100, 100, 100, "+0"},   {100, 99, 100, 99, "-1"}, {130, 0, 100, 85, "-15"},
        {65535, 1000, 1, 150, "+50"}, // a word that is no percent cannot wrap round
    };
    for (const Case &c : cases) {
        const auto n = adapt::NewCorrectionFor(c.word1, c.gas, c.petrol);
        EXPECT_EQ(n, c.expected) << c.word1 << " " << c.gas << "/" << c.petrol;
        EXPECT_EQ(adapt::TAdaptation::CorrectionShown(n), c.shown);
    }
}

TEST(AdaptationArithmetic, PressureSettingsFromSpread) {
    struct Case {
        float max, min;
        int item;
        const char *beep, *off;
    };
    const Case cases[] = {
        {1.30f, 0.60f, 1, "0,40", "0,35"}, // spread 0.70: connected, min - 0.2 and min - 0.25
        {1.24f, 0.60f, 0, "0,20", "0,15"}, // spread 0.64: disconnected, min - 0.4 and min - 0.45
        {1.80f, 1.15f, 1, "0,95", "0,90"}, // spread 0.65 exactly
        {0.0f, 4.0f, 1, "3,80", "3,75"},   // nothing measured: the spread is taken unsigned
    };
    for (const Case &c : cases) {
        const auto s = adapt::PressureSettingsFor(c.max, c.min, ',');
        EXPECT_EQ(s.VacuumItem, c.item) << c.max << " " << c.min;
        EXPECT_EQ(s.BeepText, c.beep);
        EXPECT_EQ(s.OffText, c.off);
    }
}

TEST(AdaptationArithmetic, TimersOfTheSteps) {
    struct Case {
        TAdaptationStep step;
        const char *timer;
        int ms;
    };
    const Case cases[] = {
        {TAdaptationStep::WaitReducerTemp, "TimerAutoTemp", 100},
        {TAdaptationStep::SwitchToPetrol1, "TimerNaBenz1", 100},
        {TAdaptationStep::PetrolLoad, "TimerWdepniecieBenzyna", 50},
        {TAdaptationStep::SwitchToGas1, "TimerNaGaz1", 100},
        {TAdaptationStep::GasLoad, "TimerWdepniecieLPG", 50},
        {TAdaptationStep::SwitchToPetrol2, "TimerNaBenz2", 100},
        {TAdaptationStep::HoldRpmPetrol, "TimerOpoznienie1", 100},
        {TAdaptationStep::PetrolSteady, "TimerWolneRpmBenz", 50},
        {TAdaptationStep::SwitchToGas2, "TimerNaGaz2", 100},
        {TAdaptationStep::HoldRpmGas, "TimerOpoznienie2", 100},
        {TAdaptationStep::GasSteady, "TimerWolneRpmLPG", 50},
        {TAdaptationStep::Idle, "", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(adapt::StepTimer(c.step).Name, c.timer);
        EXPECT_EQ(adapt::StepTimer(c.step).IntervalMs, c.ms);
    }
}

// ---- Start and the first steps ----

TEST(Adaptation, StartWithoutAnsweringControllerDoesNothing) {
    ScriptedRig rig;
    rig.link.ForgetController();
    EXPECT_FALSE(rig.machine.StartClick());
    EXPECT_FALSE(rig.machine.Running());
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::Idle);
    EXPECT_TRUE(rig.display.caption.empty());
    EXPECT_TRUE(rig.display.livePoll);
    EXPECT_TRUE(rig.letters.empty());
}

TEST(Adaptation, StartStopsTheLivePollAndWaitsForAWarmReducer) {
    ScriptedRig rig;
    rig.setReducer(49);
    rig.start();
    EXPECT_TRUE(rig.machine.Running());
    EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptAbort));
    EXPECT_FALSE(rig.display.livePoll);
    EXPECT_EQ(rig.display.autoconnectStops, 1);
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptWaitReducer));
    EXPECT_EQ(rig.machine.TimerInterval(), 100);
    for (int i = 0; i < 5; ++i)
        rig.tick();
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::WaitReducerTemp);
    rig.setReducer(50);
    EXPECT_EQ(rig.ticksUntilLeaving(), 2); // the tick that reads 50 degC is the one after the poll
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptTempReached));
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::SwitchToPetrol1);
}

TEST(Adaptation, WarmReducerIsReachedAtOnceAndLeftOnTheFirstTick) {
    ScriptedRig rig;
    rig.setReducer(70);
    rig.start();
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptTempReached));
    EXPECT_EQ(rig.ticksUntilLeaving(), 1);
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::SwitchToPetrol1);
}

TEST(Adaptation, SwitchToPetrolSendsBUntilThePetrolStateIsSeen) {
    ScriptedRig rig;
    rig.setGas(true);
    rig.followFuel = false;
    rig.runTo(TAdaptationStep::SwitchToPetrol1);
    rig.letters.clear();
    for (int i = 0; i < 3; ++i)
        rig.tick();
    EXPECT_EQ(rig.letters, "BVBVBV");
    rig.setGas(false);
    EXPECT_EQ(rig.ticksUntilLeaving(), 2);
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::PetrolLoad);
}

TEST(Adaptation, LoadStepCountsOnlyOnItsFuelAndKeepsThePeak) {
    ScriptedRig rig;
    rig.runTo(TAdaptationStep::PetrolLoad);
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditObciazBenz), "0,00 ms");
    rig.setGas(true);
    for (int i = 0; i < 10; ++i)
        rig.tick();
    // The first tick still decides on the petrol words polled before it.
    EXPECT_EQ(rig.machine.State.PetrolLoadCount, 1u);
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptSwitchToPetrol));
    rig.setGas(false);
    rig.tick();       // decided on the gas words polled before
    rig.setInj(2304); // 10 ms
    rig.tick();
    rig.setInj(1152);
    for (int i = 0; i < 5; ++i)
        rig.tick();
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptPedal));
    EXPECT_EQ(rig.machine.State.PetrolLoadPeak, 2304u);
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditObciazBenz), "10,00 ms");
    EXPECT_EQ(rig.display.barMaximum, 500);
    EXPECT_EQ(rig.display.barPosition, static_cast<int>(rig.machine.State.PetrolLoadCount));
    // 500 counted ticks, then one more that leaves.
    const std::uint32_t counted = rig.machine.State.PetrolLoadCount;
    EXPECT_EQ(rig.ticksUntilLeaving(), static_cast<int>(500 - counted + 1));
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::SwitchToGas1);
    EXPECT_EQ(rig.display.barPosition, 500);
    EXPECT_EQ(rig.display.overall, 20); // 500 steps of 1/25
}

TEST(Adaptation, SwitchToGasNeedsMoreThan1500Rpm) {
    ScriptedRig rig;
    rig.setRpm(1500);
    rig.setInj(100);
    rig.runTo(TAdaptationStep::SwitchToGas1);
    rig.letters.clear();
    rig.tick();
    rig.tick();
    EXPECT_EQ(rig.letters, "VV");
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptRaiseRpm));
    rig.setRpm(1550);
    rig.tick(); // the panel still showed 1500 at the start of this tick
    EXPECT_EQ(rig.letters, "VVV");
    rig.followFuel = false;
    rig.tick();
    EXPECT_EQ(rig.letters, "VVVGV");
}

TEST(Adaptation, HoldStepKeepsItsCountWhenTheSpeedDrops) {
    ScriptedRig rig;
    rig.setInj(1000);
    rig.runTo(TAdaptationStep::HoldRpmPetrol);
    for (int i = 0; i < 30; ++i)
        rig.tick();
    EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptHoldRpm));
    EXPECT_EQ(rig.machine.State.DelayCounter, 20);
    rig.setRpm(2250);
    rig.tick(); // still decided on 2600
    for (int i = 0; i < 40; ++i)
        rig.tick();
    EXPECT_EQ(rig.machine.State.DelayCounter, 19);
    rig.setRpm(2300);
    // 19 more counted ticks to 0 and one that leaves; the first of them reads 2250.
    EXPECT_EQ(rig.ticksUntilLeaving(), 21);
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::PetrolSteady);
}

// ---- A whole run on exact words ----

TEST(Adaptation, WholeRunWritesTheWorkedExampleResults) {
    ScriptedRig rig;
    rig.image[params::word::PetrolInjectionKind] = live::MsToTicks(5.0f, false);
    // Petrol load peak 100 ticks, gas load peak 120 ticks, word 1 = 115.
    rig.setInj(100);
    rig.runTo(TAdaptationStep::SwitchToGas1);
    rig.setInj(120);
    rig.setPressureRaw(static_cast<std::uint16_t>(live::BarToRaw(1.9f)));
    for (int n = 0; n < 2000 && rig.machine.Step() != TAdaptationStep::HoldRpmPetrol; ++n)
        rig.tick();
    ASSERT_EQ(rig.machine.Step(), TAdaptationStep::HoldRpmPetrol);
    EXPECT_EQ(rig.machine.State.NewCorrection, 138u);
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditAutoadapKorekta), "+38");
    EXPECT_EQ(rig.display.boxes[params::FieldId::GasEnrichment], "+38");
    EXPECT_EQ(rig.lastWritten(params::word::GasEnrichment), 138);

    // Steady: petrol 484 ticks (2,10 ms), gas 564 ticks (2,45 ms); pressure down to about 1.1 bar.
    rig.setInj(484);
    for (int n = 0; n < 2000 && rig.machine.Step() != TAdaptationStep::PetrolSteady; ++n)
        rig.tick();
    EXPECT_EQ(rig.display.boxes[params::FieldId::IdleCorrection], "0,00");
    EXPECT_EQ(rig.lastWritten(params::word::IdleCorrection), 0);
    for (int n = 0; n < 2000 && rig.machine.Step() != TAdaptationStep::SwitchToGas2; ++n)
        rig.tick();
    rig.setInj(564);
    rig.setPressureRaw(static_cast<std::uint16_t>(live::BarToRaw(1.1f)));
    for (int n = 0; n < 2000 && rig.machine.Running(); ++n)
        rig.tick();
    ASSERT_FALSE(rig.machine.Running());
    EXPECT_EQ(rig.machine.LastEnd(), adapt::TAdaptationEnd::Finished);

    const float petrolMs = live::TicksToMs(484, false), gasMs = live::TicksToMs(564, false);
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditSredniBenzyna), "2,10 ms");
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditSredniLPG), "2,45 ms");
    EXPECT_EQ(rig.machine.State.PetrolSteadyCount, 301u);
    EXPECT_EQ(rig.machine.State.GasSteadyCount, 301u);
    // Sums of 301 samples in single precision: close to, not exactly, the difference of the samples.
    EXPECT_NEAR(rig.machine.State.IdleOffset, gasMs - petrolMs, 1e-4);
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditRoznicaWolne), "0,35 ms");
    EXPECT_EQ(rig.display.boxes[params::FieldId::IdleCorrection], "0,35");
    EXPECT_EQ(rig.lastWritten(params::word::IdleCorrection), live::MsToTicks(0.35f, false));

    // Pressure spread 1.9 - 1.1: connected vacuum, beep min - 0.2, switch-off min - 0.25.
    const float minBar = live::RawToBar(static_cast<std::uint32_t>(live::BarToRaw(1.1f)));
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditPsysMin), rig.machine.BarText(minBar));
    EXPECT_EQ(rig.display.items[params::FieldId::ReducerVacuum], 1);
    EXPECT_TRUE(rig.lastWritten(params::word::ConfigFlags) & 0x8000);
    EXPECT_EQ(rig.display.boxes[params::FieldId::PressureBeep], "0,90");
    EXPECT_EQ(rig.display.boxes[params::FieldId::PressureOff], "0,85");
    EXPECT_EQ(rig.lastWritten(params::word::PressureBeep), live::BarToRaw(0.90f));
    EXPECT_EQ(rig.lastWritten(params::word::PressureOff), live::BarToRaw(0.85f));
    EXPECT_EQ(rig.lastWritten(params::word::PetrolInjectionKind), live::MsToTicks(5.0f, false));

    // Flat maps: every cell and band +38, cells column 6..0 and row 11..0.
    ASSERT_EQ(rig.cells.size(), 84u);
    for (const auto &[i, b] : rig.cells)
        EXPECT_EQ(b, 138) << "cell " << i;
    ASSERT_EQ(rig.bands.size(), 12u);
    for (const auto &[i, b] : rig.bands)
        EXPECT_EQ(b, 138) << "band " << i;
    EXPECT_EQ(rig.cellOrder.front(), std::make_pair(11, 6));
    EXPECT_EQ(rig.cellOrder[1], std::make_pair(10, 6));
    EXPECT_EQ(rig.cellOrder.back(), std::make_pair(0, 0));
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(rig.maps.Map.cell(r, c), 138);
    EXPECT_EQ(rig.display.mapCellShows, 1);
    EXPECT_EQ(rig.display.bandShows, 1);

    // The end: caption, progress, memo, live poll back.
    EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptStart));
    // Every write confirmed; the controller's fuel state read back after the run.
    EXPECT_EQ(rig.display.memo(),
              text(MessageKey::MsgAdaptDone) + "\n" + std::string(adapt::FuelStateText(true)));
    EXPECT_EQ(rig.machine.EndFuel(), std::optional<bool>(true));
    EXPECT_EQ(rig.machine.ConfirmedCount(adapt::TWriteKind::MapCell), 84);
    EXPECT_EQ(rig.machine.ConfirmedCount(adapt::TWriteKind::Band), 12);
    // Words 1 and 3 (0 before the steady measurement), then 3, 22, 18, 24, 45.
    EXPECT_EQ(rig.machine.ConfirmedCount(adapt::TWriteKind::ParameterWord), 7);
    EXPECT_TRUE(rig.display.livePoll);
    EXPECT_EQ(rig.display.overall, 0);
    EXPECT_EQ(rig.display.barPosition, 0);
    EXPECT_EQ(*std::max_element(rig.display.overallSeen.begin(), rig.display.overallSeen.end()), 100);
    EXPECT_EQ(rig.machine.Step(), TAdaptationStep::Idle);
    // The result boxes keep their values.
    EXPECT_EQ(rig.machine.ResultText(TResultBox::EditAutoadapKorekta), "+38");
}

TEST(Adaptation, FinishWriteOrder) {
    ScriptedRig rig;
    rig.setInj(100);
    rig.start();
    for (int n = 0; n < 5000 && rig.machine.Step() != TAdaptationStep::GasSteady; ++n)
        rig.tick();
    for (int n = 0; n < 300; ++n)
        rig.tick();
    rig.letters.clear();
    rig.wordOrder.clear();
    rig.tick(); // the 301st sample, then Finish
    ASSERT_FALSE(rig.machine.Running());
    // Words 3, 22, 18, 24 and 45, then 84 cell groups and 12 band groups, each read back before the
    // next goes out, then the fuel state and the tick's own live exchange.
    EXPECT_EQ(rig.wordOrder, (std::vector<int>{3, 22, 18, 24, 45}));
    std::string expected = "KEDKEDKEDKEDKED";
    for (int i = 0; i < 84; ++i)
        expected += "F>_";
    for (int i = 0; i < 12; ++i)
        expected += "!47";
    EXPECT_EQ(rig.writeLetters(), expected);
    EXPECT_EQ(rig.letters.substr(0, 5), "KEDdd");
    EXPECT_EQ(rig.letters.substr(rig.letters.size() - 7), "!4722VV");
}

// ---- Aborts and the petrol peak of zero ----

TEST(Adaptation, AbortAtAnyStepStopsAtOnceAndHandsTheLinkBack) {
    const TAdaptationStep steps[] = {
        TAdaptationStep::WaitReducerTemp, TAdaptationStep::SwitchToPetrol1, TAdaptationStep::PetrolLoad,
        TAdaptationStep::SwitchToGas1,    TAdaptationStep::GasLoad,         TAdaptationStep::SwitchToPetrol2,
        TAdaptationStep::HoldRpmPetrol,   TAdaptationStep::PetrolSteady,    TAdaptationStep::SwitchToGas2,
        TAdaptationStep::HoldRpmGas,      TAdaptationStep::GasSteady,
    };
    for (const TAdaptationStep step : steps) {
        ScriptedRig rig;
        rig.setInj(100);
        rig.setGas(true); // so that each switching step has something to do
        if (step == TAdaptationStep::WaitReducerTemp)
            rig.setReducer(20);
        rig.followFuel = step != TAdaptationStep::SwitchToPetrol1 &&
                         step != TAdaptationStep::SwitchToPetrol2 && step != TAdaptationStep::SwitchToGas1 &&
                         step != TAdaptationStep::SwitchToGas2;
        rig.start();
        for (int n = 0; n < 5000 && rig.machine.Step() != step; ++n) {
            // Let the switching steps before the one under test go through.
            rig.followFuel = true;
            rig.tick();
        }
        ASSERT_EQ(rig.machine.Step(), step);
        rig.followFuel = false;
        rig.tick();
        rig.tick();
        EXPECT_TRUE(rig.machine.StartClick()); // PRZERWIJ
        EXPECT_FALSE(rig.machine.Running());
        EXPECT_EQ(rig.machine.Step(), TAdaptationStep::Idle);
        EXPECT_EQ(rig.machine.LastEnd(), adapt::TAdaptationEnd::Aborted);
        EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptStart));
        EXPECT_EQ(rig.display.memo(), text(MessageKey::MsgAdaptLoadHint));
        EXPECT_TRUE(rig.display.livePoll);
        EXPECT_EQ(rig.display.overall, 0);
        EXPECT_EQ(rig.display.barPosition, 0);
        // Nothing more goes out once stopped.
        rig.letters.clear();
        rig.machine.Tick();
        EXPECT_TRUE(rig.letters.empty());
        // What was written stays written: word 1 from SwitchToPetrol2 on, word 3 = 0 from PetrolSteady.
        const bool correctionWritten = step >= TAdaptationStep::HoldRpmPetrol;
        EXPECT_EQ(rig.writes(params::word::GasEnrichment), correctionWritten ? 1 : 0) << int(step);
        EXPECT_EQ(rig.writes(params::word::IdleCorrection), step >= TAdaptationStep::PetrolSteady ? 1 : 0);
        EXPECT_TRUE(rig.cells.empty());
        EXPECT_TRUE(rig.bands.empty());
    }
}

// ---- Measurements that give no ratio ----

TEST(Adaptation, ZeroPeaksAndAnUnprogrammedControllerEndTheRunWritingNothing) {
    struct Case {
        const char *what;
        std::uint16_t petrolInj, gasInj;
        std::int32_t word1;
        adapt::TAdaptationEnd end;
        std::string_view memo;
        const char *sent; // the fuel switches that went out
    };
    const Case cases[] = {
        // Noticed when the petrol measurement ends: the controller is never switched to gas.
        {"petrol peak 0", 0, 300, 115, adapt::TAdaptationEnd::NoPetrolLoad, adapt::kNoPetrolLoadText, ""},
        // Noticed back on petrol, before anything is computed.
        {"gas peak 0", 300, 0, 115, adapt::TAdaptationEnd::NoGasLoad, adapt::kNoGasLoadText, "GB"},
        // Noticed at START: nothing at all goes out.
        {"word 1 = 0", 300, 300, 0, adapt::TAdaptationEnd::Unprogrammed, adapt::kUnprogrammedText, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRig rig;
        rig.image[params::word::GasEnrichment] = c.word1;
        rig.setInj(c.petrolInj);
        rig.start();
        // The gas injection time from the switch to gas on (the step decides on the frame before).
        for (int n = 0;
             n < 5000 && rig.machine.Running() && rig.machine.Step() != TAdaptationStep::SwitchToGas1; ++n)
            rig.tick();
        rig.setInj(c.gasInj);
        for (int n = 0; n < 5000 && rig.machine.Running(); ++n)
            rig.tick();
        ASSERT_FALSE(rig.machine.Running());
        EXPECT_EQ(rig.machine.LastEnd(), c.end);
        EXPECT_EQ(rig.machine.Step(), TAdaptationStep::Idle);
        EXPECT_TRUE(rig.memoStartsWith(c.memo)) << rig.display.memo();
        EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptStart));
        EXPECT_TRUE(rig.display.livePoll);
        EXPECT_EQ(rig.writeLetters(), c.sent);
        EXPECT_TRUE(rig.machine.Writes().empty());
        EXPECT_TRUE(rig.machine.ResultText(TResultBox::EditAutoadapKorekta).empty());
        EXPECT_EQ(rig.image[params::word::GasEnrichment], c.word1);
        EXPECT_FALSE(rig.live.OnGas()); // left on petrol
    }
}

// ---- A controller that falls silent, a port that refuses, a write that does not hold ----

TEST(Adaptation, MeasuringStepsCountOnlyNewAcceptedFrames) {
    const TAdaptationStep steps[] = {TAdaptationStep::PetrolLoad, TAdaptationStep::GasLoad,
                                     TAdaptationStep::PetrolSteady, TAdaptationStep::GasSteady};
    for (const TAdaptationStep step : steps) {
        SCOPED_TRACE(int(step));
        ScriptedRig rig;
        rig.setInj(200);
        rig.runTo(step);
        auto count = [&] {
            const auto &st = rig.machine.State;
            return st.PetrolLoadCount + st.GasLoadCount + st.PetrolSteadyCount + st.GasSteadyCount;
        };
        for (int i = 0; i < 5; ++i)
            rig.tick();
        const std::uint32_t before = count();
        rig.answer = false;
        for (int i = 0; i < 10; ++i) // about 1 s without a reply
            rig.tick();
        // Only the frame polled before the silence counts, once.
        EXPECT_EQ(count(), before + 1);
        rig.answer = true;
        for (int i = 0; i < 5; ++i)
            rig.tick();
        // The first tick after the silence has no new frame yet; the next four count one each.
        EXPECT_EQ(count(), before + 5);
        EXPECT_TRUE(rig.machine.Running());
    }
}

TEST(Adaptation, SilentControllerEndsTheRunWithinTheBoundAndNothingIsSentIntoTheSilence) {
    const TAdaptationStep steps[] = {
        TAdaptationStep::WaitReducerTemp, TAdaptationStep::SwitchToPetrol1, TAdaptationStep::PetrolLoad,
        TAdaptationStep::SwitchToGas1,    TAdaptationStep::GasLoad,         TAdaptationStep::SwitchToPetrol2,
        TAdaptationStep::HoldRpmPetrol,   TAdaptationStep::PetrolSteady,    TAdaptationStep::SwitchToGas2,
        TAdaptationStep::GasSteady,
    };
    for (const TAdaptationStep step : steps) {
        SCOPED_TRACE(int(step));
        ScriptedRig rig;
        rig.setInj(200);
        rig.setGas(true); // so that the first switching step has something to do
        if (step == TAdaptationStep::WaitReducerTemp)
            rig.setReducer(20);
        rig.start();
        for (int n = 0; n < 5000 && rig.machine.Step() != step; ++n)
            rig.tick();
        ASSERT_EQ(rig.machine.Step(), step);
        // A switching step that the controller does not follow keeps asking until it falls silent.
        rig.followFuel = false;
        rig.tick();
        rig.answer = false;
        rig.tick(); // still decides on the frame polled before
        rig.letters.clear();
        const std::int64_t silentFrom = rig.clock.nowUs();
        int ticks = 0;
        while (rig.machine.Running() && ticks < 1000) {
            rig.tick();
            ++ticks;
        }
        ASSERT_FALSE(rig.machine.Running());
        EXPECT_EQ(rig.machine.LastEnd(), adapt::TAdaptationEnd::ControllerSilent);
        EXPECT_EQ(rig.machine.EndStep(), step);
        // About 2 s without a frame, then at most 2 s asking for the fuel state.
        EXPECT_LE(rig.clock.nowUs() - silentFrom, 4'500'000);
        // Only live requests went into the silence: no switch, no write.
        EXPECT_EQ(rig.letters.find_first_not_of('V'), std::string::npos) << rig.letters;
        EXPECT_EQ(rig.machine.EndFuel(), std::nullopt);
        EXPECT_TRUE(rig.memoStartsWith(adapt::kControllerSilentText));
        EXPECT_NE(rig.display.memo().find(adapt::FuelStateText(std::nullopt)), std::string::npos);
        EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptStart));
        EXPECT_TRUE(rig.display.livePoll);
        EXPECT_TRUE(rig.cells.empty());
        rig.letters.clear();
        rig.machine.Tick();
        EXPECT_TRUE(rig.letters.empty());
    }
}

TEST(Adaptation, AWriteThatIsRefusedOrDoesNotHoldEndsTheRunAndSaysWhatWasConfirmed) {
    enum class Fault { UnplugAtWord1, UnplugAfter30Cells, CellsIgnoredFrom30, SilentBeforeTheCells };
    struct Case {
        const char *what;
        Fault fault;
        adapt::TWriteKind failedKind;
        bool sent;
        int cellsConfirmed;
    };
    const Case cases[] = {
        {"port refuses word 1", Fault::UnplugAtWord1, adapt::TWriteKind::ParameterWord, false, 0},
        {"port refuses after 30 cells", Fault::UnplugAfter30Cells, adapt::TWriteKind::MapCell, false, 29},
        {"controller keeps its cells from the 31st", Fault::CellsIgnoredFrom30, adapt::TWriteKind::MapCell,
         true, 30},
        {"controller silent once the maps start", Fault::SilentBeforeTheCells, adapt::TWriteKind::MapCell,
         true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRig rig;
        rig.setInj(200);
        if (c.fault == Fault::UnplugAfter30Cells)
            rig.unplugAfterCells = 30;
        if (c.fault == Fault::CellsIgnoredFrom30)
            rig.ignoreCellsFrom = 30;
        if (c.fault == Fault::SilentBeforeTheCells)
            rig.port.onWrite = [&rig](const std::uint8_t *d, std::size_t n) {
                if (n == 6 && d[0] == 'F')
                    rig.answer = false;
                rig.onFrame(d, n);
            };
        rig.start();
        for (int n = 0; n < 10000 && rig.machine.Running(); ++n) {
            // Back on petrol after the gas measurement: the next tick writes word 1.
            if (c.fault == Fault::UnplugAtWord1 && rig.machine.Step() == TAdaptationStep::SwitchToPetrol2 &&
                !rig.live.OnGas())
                rig.port.failWrites(true);
            rig.tick();
        }
        ASSERT_FALSE(rig.machine.Running());
        EXPECT_EQ(rig.machine.LastEnd(), adapt::TAdaptationEnd::WriteFailed);
        ASSERT_FALSE(rig.machine.Writes().empty());
        const adapt::TWrittenItem &failed = rig.machine.Writes().back();
        EXPECT_EQ(failed.Kind, c.failedKind);
        EXPECT_EQ(failed.Sent, c.sent);
        EXPECT_FALSE(failed.Confirmed);
        EXPECT_EQ(rig.machine.ConfirmedCount(adapt::TWriteKind::MapCell), c.cellsConfirmed);
        EXPECT_EQ(rig.machine.ConfirmedCount(adapt::TWriteKind::Band), 0);
        // Never reported as finished.
        EXPECT_TRUE(rig.memoStartsWith(adapt::kWriteFailedText)) << rig.display.memo();
        EXPECT_EQ(rig.display.memo().find(text(MessageKey::MsgAdaptDone)), std::string::npos);
        EXPECT_EQ(rig.display.caption, text(MessageKey::MsgAdaptStart));
        // Nothing more went out after the failed write: no further cell, no band.
        EXPECT_LE(static_cast<int>(rig.cellOrder.size()), c.cellsConfirmed + 1);
        EXPECT_TRUE(rig.bands.empty());
    }
}

TEST(Adaptation, FuelStateAtTheEndIsReadFromTheController) {
    ScriptedRig rig;
    rig.setInj(200);
    rig.runTo(TAdaptationStep::SwitchToGas1);
    // The switch to gas is taken but its live reply is lost: the last frame still says petrol.
    rig.answer = false;
    rig.tick();
    ASSERT_NE(rig.letters.find('G'), std::string::npos);
    ASSERT_FALSE(rig.live.OnGas());
    rig.answer = true;
    rig.machine.Abort();
    EXPECT_EQ(rig.machine.LastEnd(), adapt::TAdaptationEnd::Aborted);
    EXPECT_EQ(rig.machine.EndFuel(), std::optional<bool>(true));
    // With no answer at all the state is unknown, not taken from the last frame.
    ScriptedRig silent;
    silent.runTo(TAdaptationStep::PetrolLoad);
    silent.answer = false;
    silent.machine.Abort();
    EXPECT_EQ(silent.machine.EndFuel(), std::nullopt);
}

// ---- A whole run against the virtual controller, a fitter driving its engine ----

TEST(AdaptationSim, FitterScenarioCompletesAndTheControllerHoldsTheResults) {
    sim::ControllerOptions options;
    options.engine.fitterScenario = true;
    sim::SimRig rig(options);
    link::TSerialLink link(rig.port, rig.clock);
    link.OpenPort();
    link.MarkControllerAnswered();
    params::TParameterImage image;
    for (int i = 0; i < 64; ++i)
        image[i] = rig.ctl.memory.params[static_cast<std::size_t>(i)];
    maps::TMapSet maps = maps::InitialMapSet({image.IgnitionType(), image.FastTimeBase()}, kComma);
    live::TLiveData live;
    adapt::TAdaptation machine(link, live, image, maps, text::ProgramMessages(), kComma);
    Display display;
    machine.SetDisplay(&display);

    // The terminal tool's loop: each tick comes its step's interval after the one before was due,
    // whatever the tick's live exchange cost, as the desktop's timers fire.
    auto run = [&] {
        ASSERT_TRUE(machine.StartClick());
        int ticks = 0, offSchedule = 0;
        std::int64_t lastStart = -1, lastEnd = 0;
        int lastInterval = 0;
        adapt::RunTickLoop(rig.clock, {.IntervalMs = [&] { return lastInterval = machine.TimerInterval(); },
                                       .Running = [&] { return machine.Running() && ticks < 10000; },
                                       .Tick =
                                           [&] {
                                               const std::int64_t start = rig.clock.nowUs();
                                               if (lastStart >= 0 &&
                                                   lastEnd - lastStart < lastInterval * 1000 &&
                                                   start - lastStart != lastInterval * 1000)
                                                   ++offSchedule;
                                               machine.Tick();
                                               ++ticks;
                                               lastStart = start;
                                               lastEnd = rig.clock.nowUs();
                                               return true;
                                           }});
        EXPECT_EQ(offSchedule, 0);
        ASSERT_FALSE(machine.Running()) << "stuck in step " << int(machine.Step());
        EXPECT_EQ(machine.LastEnd(), adapt::TAdaptationEnd::Finished);
        EXPECT_EQ(rig.ctl.protocolErrors, 0);
    };
    run();
    const std::uint32_t first = machine.State.NewCorrection;
    // A second calibration on the same car: the fitter blips the pedal again, and starting from the
    // corrected word 1 the result stays where the first run put it.
    run();
    EXPECT_NEAR(static_cast<int>(machine.State.NewCorrection), static_cast<int>(first), 2);
    EXPECT_GT(machine.State.PetrolLoadPeak, live::MsToTicks(10.0f, false)); // blips, not steady load

    const auto &s = machine.State;
    // The simulated engine needs 20 % more gas than petrol: word 1 was 115, the ratio brings it near 120.
    EXPECT_GE(s.NewCorrection, 118u);
    EXPECT_LE(s.NewCorrection, 122u);
    const auto &mem = rig.ctl.memory;
    EXPECT_EQ(mem.params[1], s.NewCorrection);
    const std::string offsetText = text::FormatFixed(s.IdleOffset, 15, 2, ',');
    EXPECT_EQ(static_cast<std::int16_t>(mem.params[3]),
              live::MsToTicks(*text::ParseUserFloat(offsetText, kComma), false));
    const auto pressure = adapt::PressureSettingsFor(s.PressureMax, s.PressureMin, ',');
    EXPECT_EQ(pressure.VacuumItem, 1); // the scenario's reducer follows the intake vacuum
    EXPECT_EQ((mem.params[22] >> 15) & 1, 1);
    EXPECT_EQ(mem.params[24], live::BarToRaw(*text::ParseUserFloat(pressure.BeepText, kComma)));
    EXPECT_EQ(mem.params[18], live::BarToRaw(*text::ParseUserFloat(pressure.OffText, kComma)));
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(mem.cell(r, c), s.NewCorrection) << r << "," << c;
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(mem.bands[static_cast<std::size_t>(b)] & 0xFF, s.NewCorrection) << b;
    EXPECT_TRUE(rig.ctl.engine.onGas()); // the run ends on gas
    EXPECT_EQ(machine.EndFuel(), std::optional<bool>(true));
    // Image and memory copies agree with the controller.
    for (int i : {1, 3, 18, 22, 24, 45})
        EXPECT_EQ(image.WireWord(i), mem.params[static_cast<std::size_t>(i)]) << i;
}

} // namespace

// The terminal tool's calibration on the simulated fitter's car, on the virtual clock, with the
// controller failing as the end-to-end checks make it fail: the run ends in the step it failed in,
// names what was confirmed, and sends nothing but live requests into a silence.
TEST(AdaptationSim, FitterScenarioWithAFailingControllerStopsWhereItFailed) {
    struct Case {
        const char *what;
        sim::FaultOptions faults;
        adapt::TAdaptationEnd end;
        TAdaptationStep step; // where a silence was found
        int cellsConfirmed;
    };
    const Case cases[] = {
        {"switched off after the 30th map cell write",
         {.exitAfterLetter = 'F', .exitAfterCount = 30},
         adapt::TAdaptationEnd::WriteFailed,
         TAdaptationStep::Idle,
         29},
        {"silent from the 150th live request",
         {.silentAfterLetter = 'V', .silentAfterCount = 150},
         adapt::TAdaptationEnd::ControllerSilent,
         TAdaptationStep::PetrolLoad,
         0},
        {"silent for good after the first switch to gas",
         {.silentAfterLetter = 'G', .silentAfterCount = 1},
         adapt::TAdaptationEnd::ControllerSilent,
         TAdaptationStep::SwitchToGas1,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sim::ControllerOptions options;
        options.engine.fitterScenario = true;
        sim::SimRig rig(options);
        sim::FaultInjector faults(c.faults);
        rig.ctl.admit = [&](const sim::Frame &frame, std::int64_t nowUs) {
            return faults.admits(frame, nowUs);
        };
        link::TSerialLink link(rig.port, rig.clock);
        link.OpenPort();
        link.MarkControllerAnswered();
        params::TParameterImage image;
        for (int i = 0; i < 64; ++i)
            image[i] = rig.ctl.memory.params[static_cast<std::size_t>(i)];
        maps::TMapSet maps = maps::InitialMapSet({image.IgnitionType(), image.FastTimeBase()}, kComma);
        live::TLiveData live;
        adapt::TAdaptation machine(link, live, image, maps, text::ProgramMessages(), kComma);
        Display display;
        machine.SetDisplay(&display);
        ASSERT_TRUE(machine.StartClick());
        int ticks = 0;
        adapt::RunTickLoop(rig.clock, {.IntervalMs = [&] { return machine.TimerInterval(); },
                                       .Running = [&] { return machine.Running() && ticks < 20000; },
                                       .Tick =
                                           [&] {
                                               machine.Tick();
                                               ++ticks;
                                               return true;
                                           }});
        ASSERT_FALSE(machine.Running());
        EXPECT_EQ(machine.LastEnd(), c.end);
        if (c.end == adapt::TAdaptationEnd::ControllerSilent) {
            EXPECT_EQ(machine.EndStep(), c.step);
            EXPECT_TRUE(machine.Writes().empty());
            // Only live requests went into the silence.
            for (const auto &[letter, count] : faults.counts().ignoredByLetter)
                EXPECT_EQ(letter, 'V') << count << " frames " << letter;
            EXPECT_EQ(machine.EndFuel(), std::nullopt);
        } else {
            ASSERT_FALSE(machine.Writes().empty());
            const adapt::TWrittenItem &failed = machine.Writes().back();
            EXPECT_EQ(failed.Kind, adapt::TWriteKind::MapCell);
            EXPECT_FALSE(failed.Confirmed);
        }
        EXPECT_EQ(machine.ConfirmedCount(adapt::TWriteKind::MapCell), c.cellsConfirmed);
        EXPECT_EQ(machine.ConfirmedCount(adapt::TWriteKind::Band), 0);
    }
}
