/*
 * Checks both directions between the controls and the parameter words. Setters take a typed number
 * or list item, with the image where the result depends on its flags, and return word writes with
 * their pauses. Tests compare these directly, fold them into an image with WithWrites to see what
 * would be shown, or send them through ApplyWordWrites to the rig. Most expected words assume the
 * factory image, because time base and ignition type change the conversion.
 */
#include "params/installation_settings.h"
#include "params/parameter_display.h"
#include "params/parameter_fields.h"
#include "params/setters.h"

#include "live/conversions.h"
#include "transfer_rig.h"

#include <gtest/gtest.h>

using namespace orventa;
using namespace orventa::params;

namespace {

// The first character is the one used in texts, the second the other one a user might type.
const text::TDecimalSeparators kComma{',', '.'};
const text::TDecimalSeparators kDot{'.', ','};

// The slow time base and "4 Cyl.", as after the factory defaults.
TParameterImage factoryImage() {
    // Built anew on each call, so a test can change its image without touching another's.
    TParameterImage image;
    ApplyFactoryValues(image);
    return image;
}

// The defaults are the pauses of an ordinary write, so a test spells out only those that differ.
TWordWrite w(int index, std::int32_t value, int before = 10, int after = 20) {
    return TWordWrite{index, value, before, after};
}

std::int32_t only(const TWordWrites &writes, int index) {
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes.at(0).Index, index);
    // at(0) throws on an empty list, since the EXPECT above does not stop the function; the test
    // then fails instead of reading past the end.
    return writes.at(0).Value;
}

// What a plain field (no setter of its own) writes for a number typed.
TWordWrites plain(FieldId id, float x) {
    return NumberWrites(FieldRow(id), factoryImage(), x);
}

} // namespace

TEST(NumberSetters, LimitsTruncationAndSinglePrecision) {
    const TParameterImage im = factoryImage();
    struct Case {
        const char *name;
        TWordWrites writes;
        int index;
        std::int32_t value;
    };
    // Fractions are cut, not rounded. On the slow time base a millisecond is 230.4 ticks, so 4 ms
    // gives 921 from 921.6 and 10 ms gives 2304. Enrichment is stored as 100 plus the number
    // within 99 either way: -5 becomes 95, 150 becomes 199. Hold current is 15 counts per unit,
    // but 35 gives 524 instead of 525, because 0.35 in single precision lies just below. A minimum
    // opening of 0 is kept while a negative one becomes 0.1. A switch speed of 1549.9 gives the
    // word of 1500.
    const Case cases[] = {
        {"enrichment -5", SetGasEnrichment(-5), 1, 95},
        {"enrichment 150", SetGasEnrichment(150), 1, 199},
        {"enrichment 0", SetGasEnrichment(0), 1, 100},
        {"enrichment -150", SetGasEnrichment(-150), 1, 1},
        {"enrichment 15.9", SetGasEnrichment(15.9f), 1, 115},
        {"min opening -1 -> 0.1", SetMinInjectorOpening(im, -1), 2, 23},
        {"min opening 0 stays", SetMinInjectorOpening(im, 0), 2, 0},
        {"min opening 11 -> 10", SetMinInjectorOpening(im, 11), 2, 2304},
        {"idle 0", SetIdleCorrection(im, 0), 3, 0},
        {"idle 0.4", SetIdleCorrection(im, 0.4f), 3, 92},
        {"idle -5 -> -4", SetIdleCorrection(im, -5), 3, -921},
        {"idle 9 -> 4", SetIdleCorrection(im, 9), 3, 921},
        {"cycles 2.7", plain(FieldId::CommonCycles, 2.7f), 4, 2},
        {"reducer temp -3.9", plain(FieldId::MinReducerTemp, -3.9f), 5, -3},
        {"hold 35", SetHoldCurrent(35), 6, 524},
        {"hold 36", SetHoldCurrent(36), 6, 540},
        {"hold 10 -> 20", SetHoldCurrent(10), 6, 300},
        {"hold 95 -> 90", SetHoldCurrent(95), 6, 1349},
        {"full opening -1 -> 1", SetFullOpening(im, -1), 7, 230},
        {"full opening 4", SetFullOpening(im, 4), 7, 921},
        {"max injection 300 -> 200", SetMaxGasInjection(im, 300), 8, 46080},
        {"delay -1 -> 0.01", SetInjectorDelay(im, -1), 13, 2},
        {"delay 9 -> 8", SetInjectorDelay(im, 9), 13, 1843},
        {"switch 1500", SetSwitchRpm(im, 1500), 14, 4608},
        {"switch 1549.9", SetSwitchRpm(im, 1549.9f), 14, 4608},
        {"gas on 2.5", plain(FieldId::GasOnDelay, 2.5f), 16, 2500},
        {"gas on 0 -> 0.01 (single 0.01 is just below)", plain(FieldId::GasOnDelay, 0), 16, 9},
        {"gas on 600 -> 500", plain(FieldId::GasOnDelay, 600), 16, 500000},
        {"pressure 1.45", SetPressureOff(1.45f), 18, 1431},
        {"pressure 0 -> 0.4", SetPressureOff(0), 18, 275},
        {"return 0.05", SetPetrolReturnDelay(0.05f), 20, 5},
        {"return 0 -> 0.01 (single 0.01 is just below)", SetPetrolReturnDelay(0), 20, 0},
        {"beep 1.5", SetPressureBeep(1.5f), 24, 1486},
        {"beep 5 -> 3", SetPressureBeep(5), 24, live::BarToRaw(3.0f)},
        {"refresh 10", SetLevelRefresh(10), 34, 1000},
        {"refresh 600 -> 500", SetLevelRefresh(600), 34, 50000},
        {"refresh -1 (no lower limit)", SetLevelRefresh(-1), 34, -100},
        {"rpm power -3 -> 1", SetRpmSignalPower(-3), 40, 1},
        {"rpm power 5000 -> 1000", SetRpmSignalPower(5000), 40, 1000},
        {"max rpm 6500", SetMaxRpm(im, 6500), 44, 1063},
        {"inj power 2.9", SetInjSignalPower(2.9f), 50, 2},
    };
    for (const Case &c : cases) {
        // The comparisons of index and count happen inside only(), so without the trace a failure
        // there would not tell which case it belongs to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(only(c.writes, c.index), c.value);
        EXPECT_EQ(c.writes[0].PauseBefore, 10);
        EXPECT_EQ(c.writes[0].PauseAfter, 20);
    }
}

TEST(NumberSetters, FastTimeBaseAndIgnitionTypeComeFromTheImage) {
    TParameterImage im = factoryImage();
    im.SetField(ConfigFlags::FastTimeBase, 1);
    // The fast time base has eight times as many ticks: 4 ms is 7372 instead of 921.
    EXPECT_EQ(only(SetFullOpening(im, 4), 7), 7372);
    im[word::IgnitionType] = 1;
    // With ignition type 1 the word 4608 means 3000 rpm, where the factory type reads it as 1500.
    // The same word is therefore worth nothing without its type.
    EXPECT_EQ(only(SetSwitchRpm(im, 3000), 14), 4608);
}

TEST(NumberSetters, HugeNumbersKeepTheLowBitsInsteadOfOverflowing) {
    EXPECT_EQ(TruncToEntry(70000.9), 70000);
    EXPECT_EQ(TruncToEntry(-2.5), -2);
    // The number passes through 64 bits and keeps the low 32: 2^32 + 5 leaves 5.
    EXPECT_EQ(TruncToEntry(4294967296.0 + 5), 5);
    EXPECT_EQ(TruncToEntry(1e30), -1); // saturated to the 64-bit maximum, low 32 bits
    // 3e9 does not fit into 32 signed bits, so the plain field must end at the same wrapped value
    // as TruncToEntry.
    EXPECT_EQ(only(plain(FieldId::CommonCycles, 3e9f), 4), TruncToEntry(3e9));
    // A speed is held at the largest 32-bit value before the conversion; taking the low bits would
    // turn it into -1.
    EXPECT_EQ(only(SetMaxRpm(factoryImage(), 1e30f), 44), live::RpmToTicks(INT32_MAX, 2));
}

TEST(LeavingFields, PressurePairFollowsTheTypedValue) {
    // The two pressures are kept 0.05 bar apart. Leaving one field writes its own word first, then
    // the partner's, and returns the partner's new text: 1.45 off gives 1.50 for the beep, and 1.5
    // for the beep gives 1.45 off.
    const auto off = LeavePressureOff(1.45f, kComma);
    EXPECT_EQ(off.Text, "1,50");
    EXPECT_EQ(off.Writes, (TWordWrites{w(18, 1431), w(24, 1486)}));

    const auto beep = LeavePressureBeep(1.5f, kDot);
    EXPECT_EQ(beep.Text, "1.45");
    EXPECT_EQ(beep.Writes[0], w(24, 1486));
    EXPECT_EQ(beep.Writes[1].Index, 18);

    // The other field gets the value as typed, not as limited.
    const auto high = LeavePressureOff(5.0f, kComma);
    EXPECT_EQ(high.Text, "5,05");
    EXPECT_EQ(high.Writes[0].Value, high.Writes[1].Value); // both limited to 3 bar
}

TEST(LeavingFields, PetrolReturnDelayBelowOneTenthBecomesOneTenth) {
    // Leaving the field is stricter than the setter alone, which writes 5 for the same 0.05. The
    // raised value also comes back as text so that the field agrees with the word.
    const auto small = LeavePetrolReturnDelay(0.05f, kComma);
    EXPECT_EQ(small.Text, "0,1");
    EXPECT_EQ(small.Writes, TWordWrites{w(20, 10)});
    const auto normal = LeavePetrolReturnDelay(0.25f, kDot);
    // Nothing was corrected, so there is no text and the field keeps what was typed.
    EXPECT_FALSE(normal.Text);
    EXPECT_EQ(normal.Writes, TWordWrites{w(20, 25)});
}

TEST(ListSetters, FlagListsChangeOnlyTheirBits) {
    TParameterImage im;
    // Both words start with many bits set, so a setter that writes a bare flag instead of changing
    // its own bits loses them and fails.
    im[22] = 0x1F0F;
    im[47] = 0x1FEC;
    EXPECT_EQ(only(SetMaxRpmEnabled(im, 1), 22), 0x5F0F);
    EXPECT_EQ(only(SetReducerVacuum(im, 1), 22), 0x9F0F);
    EXPECT_EQ(only(SetInjectorHeating(im, 0), 22), 0x1F0F & ~0x2000);
    EXPECT_EQ(only(SetTurboEngine(im, 1), 47), 0x5FEC);
    EXPECT_EQ(only(SetBuzzerOff(im, 1), 47), 0x1FFC);
    EXPECT_EQ(only(SetSensorTypeK(im, 1), 47), 0x3FEC);
    EXPECT_EQ(only(SetCngFuel(im, 1), 47), 0x9FEC);
    EXPECT_EQ(only(SetCngFuel(im, -1), 47), 0x1FEC); // no selection: off
    // The map kind sits in bits 2 and 3: 0xEC has both set, kind 1 leaves 0xE4 and kind 0 leaves
    // 0xE0.
    EXPECT_EQ(only(SetMapKind(im, 1), 47), 0x1FE4);
    EXPECT_EQ(only(SetMapKind(im, 0), 47), 0x1FE0);
}

TEST(ListSetters, PlainItems) {
    const TParameterImage im = factoryImage();
    EXPECT_EQ(only(SetControlAlgorithm(0), 23), 0);
    EXPECT_EQ(only(SetPressureFilter(3), 46), 3);
    EXPECT_EQ(only(SetInjectorControl(1), 58), 1);
    // The first argument picks the probe and so the word, 55 or 56; the second is the item.
    EXPECT_EQ(only(SetLambdaType(1, 4), 55), 4);
    EXPECT_EQ(only(SetLambdaType(2, 2), 56), 2);
    // The items stand for 6, 5 and 4 ms in ticks. Without a selection the word becomes 0.
    EXPECT_EQ(only(SetPetrolInjectionKind(im, 0), 45), 1382);
    EXPECT_EQ(only(SetPetrolInjectionKind(im, 1), 45), 1152);
    EXPECT_EQ(only(SetPetrolInjectionKind(im, 2), 45), 921);
    EXPECT_EQ(only(SetPetrolInjectionKind(im, -1), 45), 0);
}

TEST(ListSetters, FrostCutoffsWriteTheTemperatureThenTheFlags) {
    TParameterImage im;
    im[47] = 0x4000;
    // Reducer item 1 is 10 degrees and item 21 is -10, one degree less per item. Bit 0 of word 47
    // switches this cutoff on.
    EXPECT_EQ(SetReducerFrostCutoff(im, 1), (TWordWrites{w(48, 10), w(47, 0x4001)}));
    EXPECT_EQ(SetReducerFrostCutoff(im, 21), (TWordWrites{w(48, -10), w(47, 0x4001)}));
    im[47] = 0x4003;
    // Item 0 switches the cutoff off: the temperature goes to -20 and bit 0 is cleared, while bit
    // 1 of the gas cutoff stays set.
    EXPECT_EQ(SetReducerFrostCutoff(im, 0), (TWordWrites{w(48, -20), w(47, 0x4002)}));
    // No selection counts as item 0. The gas cutoff uses bit 1, so the reducer's bit 0 survives.
    EXPECT_EQ(SetGasFrostCutoff(im, -1), (TWordWrites{w(49, -20), w(47, 0x4001)}));
    im[47] = 0;
    // The gas list ends at -20, the same number that "off" stores, so here only bit 1 says that
    // the cutoff is active.
    EXPECT_EQ(SetGasFrostCutoff(im, 21), (TWordWrites{w(49, -20), w(47, 2)}));
    EXPECT_EQ(SetGasFrostCutoff(im, 1), (TWordWrites{w(49, 0), w(47, 2)}));

    // Shown again after a read: "-20 °C" and "Brak" both hold -20, the flag tells them apart.
    for (int item = 0; item < 22; ++item) {
        EXPECT_EQ(GasFrostItem(WithWrites(im, SetGasFrostCutoff(im, item))), item);
        EXPECT_EQ(ReducerFrostItem(WithWrites(im, SetReducerFrostCutoff(im, item))), item);
    }
    im[47] = 1;
    // 50 degrees lies outside the reducer's list, so with the flag set the result is -1, no
    // selection.
    im[48] = 50; // no such item
    EXPECT_EQ(ReducerFrostItem(im), -1);
}

TEST(ListSetters, HeatingStrengthSetsThePulseWords) {
    // The strength goes out first, then its two pulse words, each with 20 ms in front instead of
    // 10. Strength 2 stands for 400 and 35.
    EXPECT_EQ(SetHeatingStrength(2), (TWordWrites{w(57, 2), w(43, 400, 20), w(42, 35, 20)}));
    EXPECT_EQ(SetHeatingStrength(0), (TWordWrites{w(57, 0), w(43, 200, 20), w(42, 20, 20)}));
    EXPECT_EQ(SetHeatingStrength(3), (TWordWrites{w(57, 3), w(43, 500, 20), w(42, 40, 20)}));
    // Without a selection -1 is sent as it is, followed by fallback pulse values, and a last write
    // puts word 57 to 0. The order matters, since the last write decides what remains.
    EXPECT_EQ(SetHeatingStrength(-1), (TWordWrites{w(57, -1), w(43, 300, 20), w(42, 20, 20), w(57, 0)}));
}

TEST(ListSetters, InjectorPresets) {
    const TParameterImage im = factoryImage();
    const auto keihin = ChangeInjectorType(im, 0, kComma);
    EXPECT_FALSE(keihin.CustomButtonVisible);
    // The type occupies bits 4 to 7 of word 22, so type 0 clears the factory's 0x0040. The preset
    // follows as delay, hold current, full opening and minimum opening.
    EXPECT_EQ(keihin.Writes, (TWordWrites{w(22, 0x0000), w(13, 230), w(6, 495), w(7, 714), w(2, 345)}));
    ASSERT_TRUE(keihin.PresetTexts);
    // The texts have another order than the writes: minimum opening, full opening, hold current,
    // delay. 1.5 ms matches word 2 with 345, and 3.1 ms matches word 7 with 714.
    EXPECT_EQ(*keihin.PresetTexts, (std::array<std::string, 4>{"1,5", "3,1", "33,0", "1,0"}));

    const auto matrix = ChangeInjectorType(im, 1, kDot);
    EXPECT_EQ(*matrix.PresetTexts, (std::array<std::string, 4>{"2.5", "4.2", "38.0", "2.0"}));
    EXPECT_EQ(matrix.Writes[0], w(22, 0x0010));
    EXPECT_EQ(matrix.Writes[2], w(6, 569)); // single 0.38 is just below

    const auto orventa = ChangeInjectorType(im, 10, kComma);
    EXPECT_EQ(orventa.Writes[0], w(22, 0x00A0));
    EXPECT_EQ(orventa.Writes[1], w(13, 345)); // 1,50 ms

    const auto custom = ChangeInjectorType(im, 8, kComma);
    EXPECT_TRUE(custom.CustomButtonVisible);
    EXPECT_FALSE(custom.PresetTexts);
    // Type 8 has no presets: the four timing and current words stay as they are, and word 58 is
    // reset with no pause before it.
    EXPECT_EQ(custom.Writes, (TWordWrites{w(22, 0x0080), w(58, 0, 0)}));

    TParameterImage fast = im;
    fast[22] = 0x1000;
    const auto onFast = ChangeInjectorType(fast, 4, kComma);
    // Bit 0x1000 is the fast time base and must survive the change of type.
    EXPECT_EQ(onFast.Writes[0], w(22, 0x1040));
    EXPECT_EQ(onFast.Writes[3], w(7, 7372)); // the preset times follow the time base
}

TEST(ListSetters, ReservePresets) {
    TParameterImage im;
    im[22] = 0x0040;
    // Values that belong to no preset, so it is visible whether the levels were replaced or kept.
    for (int i = 30; i <= 33; ++i)
        im[i] = 1000 + i;
    // The type takes bits 8 and 9, and bit 0x0400 marks rising levels: type 1 has levels from 70
    // up to 300, hence 0x0540.
    EXPECT_EQ(SetReserveSensorType(im, 1),
              (TWordWrites{w(22, 0x0540), w(30, 70), w(31, 120), w(32, 230), w(33, 300)}));
    EXPECT_EQ(SetReserveSensorType(im, 2)[0], w(22, 0x0640));
    im[22] = 0x0740;
    // The levels of type 0 fall from 3750 to 2200, so the rising bit is cleared along with the
    // type.
    EXPECT_EQ(SetReserveSensorType(im, 0),
              (TWordWrites{w(22, 0x0040), w(30, 3750), w(31, 3400), w(32, 3100), w(33, 2200)}));
    // Type 3 brings no levels of its own: the four words from the image are sent again unchanged.
    EXPECT_EQ(SetReserveSensorType(im, 3),
              (TWordWrites{w(22, 0x0740), w(30, 1030), w(31, 1031), w(32, 1032), w(33, 1033)}));
}

TEST(ListSetters, IgnitionChangeKeepsTheShownSpeeds) {
    TParameterImage im = factoryImage();
    // A speed word depends on the ignition type, so both speeds are converted again from the
    // numbers shown. 1500 rpm is 4608 for type 2 and becomes 9216 for type 1.
    const auto change = ChangeIgnitionType(im, 1, 1500, 6500);
    EXPECT_EQ(change.TypeWrite, TWordWrites{w(21, 1)});
    EXPECT_EQ(change.SpeedWrites, (TWordWrites{w(14, 9216), w(44, live::RpmToTicks(6500, 1))}));
    // The type goes into the image first, because reading the speeds back uses the type found
    // there.
    im = WithWrites(WithWrites(im, change.TypeWrite), change.SpeedWrites);
    EXPECT_EQ(RpmOfWord(im, 14), 1500);
    EXPECT_EQ(RpmOfWord(im, 44), 6500);
}

TEST(ListSetters, FallingSwitchOver) {
    const TParameterImage im = factoryImage();
    // At 400 rpm the falling mode writes 0, the word for rising mode. The list still offers item
    // 2, but after the next display the mode is back at rising.
    const auto low = ChangeSwitchMode(im, 1, 400);
    EXPECT_EQ(low.Writes, TWordWrites{w(53, 0)});
    EXPECT_EQ(low.DeltaItem, 2);
    EXPECT_TRUE(low.DeltaEnabled);
    EXPECT_EQ(ShowParametersThird(WithWrites(im, low.Writes), 400, 0).SwitchMode, 0); // "Obroty rosnace"

    const auto falling = ChangeSwitchMode(im, 1, 1500);
    // The word holds how many more ticks the lower speed has. The default item 2 is a fall of 200,
    // so it is the ticks of 1300 rpm less the 4608 of 1500.
    EXPECT_EQ(falling.Writes, TWordWrites{w(53, live::RpmToTicks(1300, 2) - 4608)});
    const auto rising = ChangeSwitchMode(im, 0, 1500);
    EXPECT_EQ(rising.Writes, TWordWrites{w(53, 0)});
    EXPECT_EQ(rising.DeltaItem, -1);
    EXPECT_FALSE(rising.DeltaEnabled);

    // Each item must survive being written and shown again. Item 0 is no fall at all, so it
    // returns as rising mode with nothing selected in the delta list.
    for (int item = 0; item <= 9; ++item) {
        const auto after = WithWrites(im, SetRpmDelta(im, item, 1500));
        const auto shown = ShowParametersThird(after, 1500, 0);
        EXPECT_EQ(shown.SwitchMode, item == 0 ? 0 : 1) << item;
        EXPECT_EQ(shown.RpmDelta, item == 0 ? -1 : item) << item;
    }
    // A fall below any speed has no ticks: rising mode instead of a wrapped word.
    EXPECT_EQ(SetRpmDelta(im, 9, 800), TWordWrites{w(53, 0)});
    // The edge that still works: 800 less 700 leaves 100 rpm, which has a tick count, whereas item
    // 9 above would go below zero.
    EXPECT_EQ(SetRpmDelta(im, 7, 800),
              TWordWrites{w(53, live::RpmToTicks(100, 2) - live::RpmToTicks(800, 2))});
}

TEST(ListSetters, MapKindPageState) {
    // The kind decides which pages are open: 0 leaves enrichment editable and hides both map tabs,
    // 1 and 2 each open one tab.
    EXPECT_TRUE(MapKindState(0).EnrichmentEnabled);
    EXPECT_FALSE(MapKindState(0).RpmLoadMapTab || MapKindState(0).InjectionMapTab);
    EXPECT_FALSE(MapKindState(1).EnrichmentEnabled);
    EXPECT_TRUE(MapKindState(1).RpmLoadMapTab);
    EXPECT_FALSE(MapKindState(1).InjectionMapTab);
    EXPECT_TRUE(MapKindState(2).InjectionMapTab);
    EXPECT_FALSE(MapKindState(2).RpmLoadMapTab);
}

TEST(ApplyWrites, StoresAndSendsInOrderWithEachGroupsPauses) {
    test::TransferRig rig;
    TParameterImage im;
    // Three writes make nine frames, three per word, and the same call stores the values in the
    // image.
    ApplyWordWrites(rig.link, im, SetHeatingStrength(1));
    EXPECT_EQ(im[57], 1);
    EXPECT_EQ(im[43], 300);
    EXPECT_EQ(im[42], 30);
    const auto f = rig.frames();
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0].letter, 'K');
    EXPECT_EQ(f[0].p1, 57);
    EXPECT_EQ(f[0].atMs, 10);
    EXPECT_EQ(f[3].p1, 43);
    EXPECT_EQ(f[3].atMs, 60 + 20 + 20); // 57's pause after, then 43's pause before
    EXPECT_EQ(f[5].value(), 300);
    EXPECT_EQ(f[6].p1, 42);
    // 20 ms after the last frame of word 43 plus 20 ms before word 42.
    EXPECT_EQ(f[6].atMs - f[5].atMs, 40);
}

// What a control shows for the image, through its field row as the pages fill it ("kept": the
// control keeps what it showed).
std::string shownText(FieldId id, const TParameterImage &image, char separator = ',') {
    // An empty result means the control is not to be touched; the word "kept" makes that case
    // comparable with a text.
    return ShownText(FieldRow(id), image, separator).value_or("kept");
}
std::optional<int> shownItem(FieldId id, const TParameterImage &image) {
    // nullopt leaves the list as it was, while -1 takes its selection away. The tests below depend
    // on this difference.
    return ShownItem(FieldRow(id), image);
}

TEST(ShowParameters, FactoryImage) {
    TParameterImage im = factoryImage();
    im[57] = 1;
    const std::pair<FieldId, std::optional<int>> items[] = {
        {FieldId::InjectorType, 4},      {FieldId::IgnitionType, 2},
        {FieldId::ControlAlgorithm, 1},  {FieldId::PressureFilter, 2},
        {FieldId::HeatingStrength, 1},   {FieldId::PetrolInjectionKind, std::nullopt}, // 7 ms matches no item
        {FieldId::ReserveSensorType, 0}, {FieldId::GasFrost, 0},
        {FieldId::ReducerFrost, 0},      {FieldId::MapKind, 0},
        {FieldId::SensorTypeK, 0},       {FieldId::TurboEngine, 0},
        {FieldId::SwitchMode, 0},        {FieldId::RpmDelta, -1},
    };
    for (const auto &[id, item] : items)
        EXPECT_EQ(shownItem(id, im), item) << FieldRow(id).SystemName;
    const std::pair<FieldId, const char *> texts[] = {
        {FieldId::MaxGasInjection, "30,4"}, {FieldId::MinInjectorOpening, "2,6"},
        {FieldId::MinReducerTemp, "35"},    {FieldId::SwitchRpm, "1500"},
        {FieldId::MaxRpm, "6500"},          {FieldId::CommonCycles, "1"},
        {FieldId::PressureOff, "1,15"},     {FieldId::PressureBeep, "1,20"},
        {FieldId::GasEnrichment, "+15"},    {FieldId::IdleCorrection, "+0,40"},
        {FieldId::LevelRefresh, "15,0"},    {FieldId::InjectorDelay, "2,00"},
        {FieldId::GasOnDelay, "3,00"},      {FieldId::PetrolReturnDelay, "1,00"},
        {FieldId::FullOpening, "4,00"},     {FieldId::HoldCurrent, "36,0"},
        {FieldId::InjSignalPower, "50"},
    };
    for (const auto &[id, text] : texts)
        EXPECT_EQ(shownText(id, im), text) << FieldRow(id).SystemName;

    const auto s = ShowParametersFirst(im, ',');
    EXPECT_FALSE(s.CustomInjectorButton);
    EXPECT_EQ(s.ExtraCorrection, "+0,00");
    EXPECT_TRUE(s.MapKindPages.EnrichmentEnabled);
    // The same pair of arguments for which SensorTypeListVisible gives true further down.
    const auto second = ShowParametersSecond(im, 0x12, 21);
    EXPECT_TRUE(second.SensorTypeVisible);
    EXPECT_EQ(TurboScrollPosition(im), 0);
    const auto third = ShowParametersThird(im, 1500, 1);
    EXPECT_EQ(third.SwitchMode, 0);
    EXPECT_EQ(third.RpmDelta, -1);
    EXPECT_TRUE(third.HeatingStrengthEnabled);
}

TEST(ShowParameters, WordsBackToTheirTexts) {
    TParameterImage im = factoryImage();
    struct Case {
        int index;
        std::int32_t value;
        FieldId field;
        const char *shown;
    };
    // Cutting at the time of writing can show afterwards: a hold current typed as 35 is stored as
    // 524 and reads back as 34.9, while 540 gives exactly 36.0.
    const Case cases[] = {
        {1, 95, FieldId::GasEnrichment, "-5"},       {1, 199, FieldId::GasEnrichment, "+99"},
        {1, 100, FieldId::GasEnrichment, "+0"},      {3, 0, FieldId::IdleCorrection, "+0,00"},
        {3, -921, FieldId::IdleCorrection, "-4,00"}, {6, 524, FieldId::HoldCurrent, "34,9"},
        {6, 540, FieldId::HoldCurrent, "36,0"},
    };
    for (const Case &c : cases) {
        im[c.index] = c.value;
        EXPECT_EQ(shownText(c.field, im), c.shown) << c.index << " = " << c.value;
    }
}

TEST(ShowParameters, PetrolInjectionKindAndLists) {
    TParameterImage im = factoryImage();
    // The match is exact: 1382 is item 0, but 1383 fits none and leaves the list alone. 0, which
    // the setter writes for no selection, shows as item 2.
    const std::pair<std::int32_t, std::optional<int>> cases[] = {
        {1382, 0}, {1152, 1}, {921, 2}, {0, 2}, {1613, std::nullopt}, {1383, std::nullopt}};
    for (const auto &[value, item] : cases) {
        im[45] = value;
        EXPECT_EQ(PetrolInjectionItem(im), item) << value;
    }
    im[22] = 0x0B80; // injector type 8, reserve type 3
    im[23] = 7;      // beyond the list
    const auto s = ShowParametersFirst(im, '.');
    EXPECT_EQ(shownItem(FieldId::InjectorType, im), 8);
    EXPECT_TRUE(s.CustomInjectorButton);
    EXPECT_EQ(shownItem(FieldId::ReserveSensorType, im), 3);
    EXPECT_TRUE(s.ReserveDefineButton);
    // Unlike an unmatched injection time, a number beyond this list clears the selection.
    EXPECT_EQ(shownItem(FieldId::ControlAlgorithm, im), -1);
    EXPECT_EQ(shownText(FieldId::PressureOff, im, '.'), "1.15");
}

TEST(ShowParameters, SensorListVisibilityAndGauges) {
    // Both arguments count: 21 does not help with 0x11, and 0x02 with 20 stays hidden too.
    EXPECT_TRUE(SensorTypeListVisible(0x12, 21));
    EXPECT_FALSE(SensorTypeListVisible(0x11, 21));
    EXPECT_FALSE(SensorTypeListVisible(0x02, 20));
    EXPECT_EQ(LambdaGaugeRange(2).Min, 0.5f);
    EXPECT_EQ(LambdaGaugeRange(2).Max, 2.0f);
    // Type 0 has no range, so its upper end is 0.
    EXPECT_EQ(LambdaGaugeRange(0).Max, 0.0f);
}
