// The engine model: readings in plausible ranges, encodings the system decodes back, fuel
// switching and the working-time counters.
#include "sim/controller.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orventa::sim;

namespace {

// The system's decodings, written out here so the test does not lean on the controller's code.
double ticksToRpm(std::uint16_t t, int type) {
    // One factor for each ignition type 0 to 6, indexed by the type number. A larger factor means
    // more pulses per minute and so a shorter period at the same speed.
    static const double k[] = {0.5, 1, 2, 2.5, 3, 4, 1.5};
    // The period is counted at 230400 ticks per second. With 4608 ticks and type 1 that is 0.02 s,
    // so 60 / 0.02 / 1 gives 3000 rpm. A zero period has no meaningful result here.
    return 60.0 / (t / 230400.0) / k[type];
}
// The fast time base runs eight times quicker than the slow one, so 10 ms is 2304 slow ticks or
// 18432 fast ones.
double ticksToMs(std::uint16_t t, bool fast) {
    return t * 1000.0 / (fast ? 1843200.0 : 230400.0);
}
// One raw step is worth about 0.0009 bar, so the 0.002 bar tolerance used with this decoding
// leaves room for about two steps of rounding.
double rawToBar(std::uint16_t raw) {
    return (raw * 0.00122 + 0.202) / 1.3438;
}

// Model times are in microseconds; this is one second.
constexpr std::int64_t kS = 1'000'000;

} // namespace

TEST(SimEngine, ReadingsStayInPlausibleRangesOverTwoCycles) {
    VirtualController c;
    // The minima start high and the maxima at zero, so the first sample replaces them.
    double minRpm = 1e9, maxRpm = 0, minMs = 1e9, maxMs = 0, minL = 9, maxL = 0;
    for (std::int64_t t = 0; t <= 80 * kS; t += 50'000) {
        const auto w = c.liveWords(t);
        // Type 2 must match the ignition type of a controller with default settings; another index
        // would scale every speed by the ratio of the two factors.
        const double rpm = ticksToRpm(w[13], 2);
        minRpm = std::min(minRpm, rpm);
        maxRpm = std::max(maxRpm, rpm);
        const double ms = ticksToMs(w[0], false);
        minMs = std::min(minMs, ms);
        maxMs = std::max(maxMs, ms);
        // A raw value of 4095 stands for 5.0, so the expected limits 0.1 and 0.9 lie near raw 82
        // and 737.
        const double lambda = w[20] * 5.0 / 4095;
        minL = std::min(minL, lambda);
        maxL = std::max(maxL, lambda);
        const double bar = rawToBar(w[18]);
        EXPECT_GT(bar, 1.15);
        EXPECT_LT(bar, 1.26);
        EXPECT_EQ(w[4], 0); // 4 cylinders by default
        EXPECT_EQ(w[10], 0);
    }
    EXPECT_NEAR(minRpm, 790, 30);
    EXPECT_NEAR(maxRpm, 3510, 30);
    EXPECT_NEAR(minMs, 2.5, 0.1);
    EXPECT_GT(maxMs, 9.0);
    // The ceiling is 15.3 ms: the product allows for a petrol time above 12 ms by a quarter, plus
    // two percent.
    EXPECT_LE(maxMs, 12.0 * 1.25 * 1.02);
    EXPECT_NEAR(minL, 0.1, 0.02);
    EXPECT_NEAR(maxL, 0.9, 0.02);
}

TEST(SimEngine, ReducerWarmsAndTheAutomaticRuleSwitchesToGas) {
    VirtualController c;
    auto w = c.liveWords(0);
    // The temperature word is read as signed 16 bits, so that -10 would not come out as 65526.
    EXPECT_EQ(std::int16_t(w[14]), 20);
    EXPECT_EQ(w[16], 0);
    EXPECT_EQ(w[6], 0); // no gas time on petrol
    // The calls go forward in time on one controller, because the fuel chosen at one reading
    // carries over to the next.
    w = c.liveWords(5 * kS);
    EXPECT_EQ(w[16], 0); // cold reducer
    w = c.liveWords(20 * kS);
    EXPECT_EQ(w[16], 1); // warm (above word 5, 35 degC) and above 1500 rpm
    EXPECT_GT(w[6], 0);
    w = c.liveWords(180 * kS);
    EXPECT_NEAR(std::int16_t(w[14]), 70, 1);
}

TEST(SimEngine, SwitchOverFollowsTheParameterWords) {
    VirtualController c;
    c.memory.params[5] = 60; // minimum reducer temperature 60 degC: reached after about 48 s
    EXPECT_EQ(c.liveWords(40 * kS)[16], 0);
    // With the factory limit of 35 the controller is already on gas at 20 s, so petrol at 40 s and
    // gas at 70 s show that the raised limit is the one in force.
    EXPECT_EQ(c.liveWords(70 * kS)[16], 1);
}

TEST(SimEngine, FuelCommandsOverrideTheRule) {
    VirtualController c;
    // The reducer is still cold at 1 s, so gas here can only come from the command and not from
    // the automatic rule.
    c.receive(encodeFrame('G'), kS);
    EXPECT_EQ(c.liveWords(kS)[16], 1);
    c.receive(encodeFrame('B'), 30 * kS);
    EXPECT_EQ(c.liveWords(60 * kS)[16], 0); // petrol stays petrol however warm
    // 'A' gives the choice back to the rule, which finds a warm reducer and goes to gas again
    // without another 'G'.
    c.receive(encodeFrame('A'), 60 * kS);
    EXPECT_EQ(c.liveWords(70 * kS)[16], 1);
}

TEST(SimEngine, GasTimeIsPetrolTimesCorrectionAndMaskedInjectorsShowNone) {
    VirtualController c;
    c.receive(encodeFrame('G'), 0);
    c.memory.params[1] = 125;
    // Bit 1 masks the second injector, whose gas time is word 7; words 6 and 8 beside it must keep
    // running.
    c.memory.injectorMask = 0x0002;
    const auto w = c.liveWords(20 * kS); // 2500 rpm: no idle offset
    // The correction is a percentage, so 125 stretches the petrol time by 1.25. One tick of slack
    // covers rounding to whole ticks.
    EXPECT_NEAR(w[6], w[0] * 1.25, 1.0);
    EXPECT_EQ(w[7], 0);
    EXPECT_GT(w[8], 0);
    // The car's electronics trim petrol so that gas time ends at 1.2 x the commanded time.
    const double commanded = EngineModel::conditionsAt(20 * kS).petrolMs;
    // Gas time is 1.2 times the commanded time and also 1.25 times word 0, so word 0 itself falls
    // to 0.96 of the command. For a command of 5 ms that means 6 ms of gas and 4.8 ms of petrol.
    EXPECT_NEAR(ticksToMs(w[6], false), commanded * 1.2, 0.02);
    EXPECT_EQ(w[12], w[0]);
    EXPECT_EQ(w[28], 0x0002);
}

TEST(SimEngine, MapKindSelectsTheCorrectionSource) {
    ControllerMemory m = ControllerMemory::factory();
    const std::uint32_t ticks = msToTimeTicks(5.0, false); // row 4 (4.5 < 5.0 <= 6 ms)
    // The three sources get different values, so each expected result names the source it came
    // from.
    m.params[1] = 110;
    m.setCell(4, 2, 140); // column 2: 2000 < 2500 <= 3000 rpm
    m.bands[4] = 90;
    EXPECT_EQ(EngineModel::correctionAt(2500, ticks, m), 110);
    // The map kind sits from bit 2 of word 47 upwards: 0 takes the single value in word 1, 1 the
    // cell for row and column, 2 the band, which depends on the time row alone.
    m.params[47] = 1 << 2;
    EXPECT_EQ(EngineModel::correctionAt(2500, ticks, m), 140);
    m.params[47] = 2 << 2;
    EXPECT_EQ(EngineModel::correctionAt(2500, ticks, m), 90);
}

TEST(SimEngine, EncodingsFollowIgnitionTypeAndTimeBase) {
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        // Only type 3 does not divide evenly: 4608 / 2.5 is 1843.2 ticks, and 1843 ticks decode to
        // about 3000.3 rpm. The tolerance of 3 covers such whole-tick losses.
        EXPECT_NEAR(ticksToRpm(rpmToPeriodTicks(3000, type), type), 3000, 3);
    }
    EXPECT_EQ(rpmToPeriodTicks(3000, 1), 4608);
    EXPECT_EQ(msToTimeTicks(10.0, false), 2304u);
    EXPECT_EQ(msToTimeTicks(10.0, true), 18432u);
    EXPECT_NEAR(rawToBar(barToPressureRaw(1.2)), 1.2, 0.002);

    VirtualController c;
    const auto slow = c.liveWords(kS);
    // Bit 12 of word 22 selects the fast time base, and word 21 holds the ignition type. Both
    // readings are taken at the same model time, so only the encoding may differ.
    c.memory.params[22] |= 1 << 12;
    c.memory.params[21] = 1;
    const auto fast = c.liveWords(kS);
    // A tolerance of 8 fast ticks is one slow tick, the finest step the slow reading can show.
    EXPECT_NEAR(fast[0], slow[0] * 8, 8);
    EXPECT_NEAR(ticksToRpm(fast[13], 1), ticksToRpm(slow[13], 2), 2);
}

TEST(SimEngine, CylinderCountAndErrors) {
    ControllerOptions o;
    o.engine.cylinders = 8;
    o.engine.currentErrors = 0x0300;
    VirtualController c(o);
    const auto w = c.liveWords(kS);
    EXPECT_GT(w[24], 0); // petrol of cylinder 8
    EXPECT_EQ(w[22], 0x0300);
    // Word 22 shows the errors present now and word 27 the remembered ones; an error given at
    // start appears in both.
    EXPECT_EQ(w[27], 0x0300);
}

TEST(SimEngine, WorkingTimeCountersAdvanceWithTheFuelInUse) {
    VirtualController c;
    const auto p0 = c.memory.petrolSeconds();
    const auto g0 = c.memory.gasSeconds();
    c.receive(encodeFrame('B'), 0);
    // The reading is taken for its effect: it brings the model, and with it the counters, up to
    // 100 s.
    c.liveWords(100 * kS);
    EXPECT_EQ(c.memory.petrolSeconds(), p0 + 100);
    c.receive(encodeFrame('G'), 100 * kS);
    c.liveWords(150 * kS + 500'000);
    // From 100 s to 150.5 s only 50 whole seconds show; the half second is not yet visible in the
    // counter.
    EXPECT_EQ(c.memory.gasSeconds(), g0 + 50);
    EXPECT_EQ(c.memory.petrolSeconds(), p0 + 100);
    // Read through 'd' 37/38 the same way the system does.
    const auto hi = c.receive(encodeFrame('d', 37), 150 * kS + 500'000);
    // Word 37 is the high half and 38 the low half. Both are read at the same model time, so the
    // halves belong to one count.
    const auto lo = c.receive(encodeFrame('d', 38), 150 * kS + 500'000);
    EXPECT_EQ(std::uint32_t(hi[2] << 24 | hi[3] << 16 | lo[2] << 8 | lo[3]), g0 + 50);
}

TEST(SimEngine, SameTimesGiveSameWords) {
    VirtualController a, b;
    for (std::int64_t t = 0; t < 30 * kS; t += 777'777)
        EXPECT_EQ(a.liveWords(t), b.liveWords(t));
}
