/*
 * Widens 16-bit controller words into signed 32-bit entries, reads and changes bit fields inside
 * an entry, and supplies the factory defaults. The widening and field functions work on single
 * values and touch no image. The defaults come from one constant table in which an empty slot
 * means that the word has no factory value, and applying them copies the filled slots into an
 * image.
 */
#include "params/parameter_image.h"

#include "live/conversions.h"

namespace orventa::params {

bool IsSignedWord(int index) {
    return index == word::IdleCorrection || index == word::MinReducerTemp ||
           index == word::ReducerFrostTemp || index == word::GasFrostTemp || index == word::ExtraCorrection;
}

// The cast through 16 bits takes the sign from bit 15: raw 0xFFEC becomes -20 for word 48 but
// 65516 for word 8.
std::int32_t WidenWord(int index, std::uint16_t raw) {
    return IsSignedWord(index) ? static_cast<std::int32_t>(static_cast<std::int16_t>(raw))
                               : static_cast<std::int32_t>(raw);
}

namespace {
// The width must stay below 32, because shifting by the full width of the type is undefined. Shift
// 4 with width 4 gives 15 << 4 = 0xF0.
std::uint32_t maskOf(TFlagField field) {
    return ((1u << field.width) - 1u) << field.shift;
}
} // namespace

std::uint32_t FieldOf(std::int32_t entry, TFlagField field) {
    return (static_cast<std::uint32_t>(entry) & maskOf(field)) >> field.shift;
}

std::int32_t WithField(std::int32_t entry, TFlagField field, std::uint32_t value) {
    const std::uint32_t mask = maskOf(field);
    // Masking the shifted value keeps an oversized one out of the neighbouring bits: 5 put into
    // MapKind (shift 2, width 2) becomes 20 & 12 = 4, so the field reads back as 1.
    const std::uint32_t bits = (static_cast<std::uint32_t>(entry) & ~mask) | ((value << field.shift) & mask);
    return static_cast<std::int32_t>(bits);
}

namespace {

// Injector type of the factory word 22: "Valtek czerwony".
constexpr std::uint32_t kFactoryInjectorType = 4;

// Uses the same ignition type that the table puts into word 21, so that words 14 and 44 agree with
// it.
std::int32_t FactoryRpmTicks(int rpm) {
    return static_cast<std::int32_t>(live::RpmToTicks(rpm, kFactoryIgnitionType));
}

// Starting from 0 clears the other flags of word 22, which makes the result 4 << 4 = 64.
std::int32_t factoryConfigFlags() {
    return WithField(0, ConfigFlags::InjectorType, kFactoryInjectorType);
}

} // namespace

namespace {

struct TFactoryWord {
    int index;
    std::int32_t value;
};

using TFactoryTable = std::array<std::optional<std::int32_t>, kParameterWordCount>;

// The factory defaults by word; the words not listed (the working-time counters 35..38, and 54..63)
// keep what they hold.
TFactoryTable factoryTable() {
    const TFactoryWord values[] = {
        {word::ProgrammedMarker, kProgrammedMarker},
        {word::GasEnrichment, 115},
        {word::MinInjectorOpening, 610},
        {word::IdleCorrection, 92},
        {word::CommonCycles, 1},
        {word::MinReducerTemp, 35},
        {word::HoldCurrent, 540},
        {word::FullOpening, 922},
        {word::MaxGasInjection, 7000},
        {word::Word9, 0},
        {word::Word10, 300},
        {word::Word11, 3850},
        {word::TurboBoost, 100},
        {word::InjectorDelay, 460},
        {word::SwitchRpm, FactoryRpmTicks(kFactorySwitchRpm)},
        {word::Word15, 0},
        {word::GasOnDelay, 3000},
        {word::Word17, 3850},
        {word::PressureOff, 1100},
        {word::Word19, 200},
        {word::PetrolReturnDelay, 100},
        {word::IgnitionType, kFactoryIgnitionType},
        {word::ConfigFlags, factoryConfigFlags()},
        {word::ControlAlgorithm, 1},
        {word::PressureBeep, 1152},
        {word::Word25, 4096},
        {word::Word26, 2550},
        {word::Word27, 1850},
        {word::Word28, 1040},
        {word::Word29, 0},
        {word::ReserveLevel1, 3750},
        {word::ReserveLevel2, 3400},
        {word::ReserveLevel3, 3100},
        {word::ReserveLevel4, 2200},
        {word::LevelRefresh, 1500},
        {word::Word39, 100},
        {word::RpmSignalPower, 2},
        {word::Word41, 5},
        {word::HeatingPulse1, 20},
        {word::HeatingPulse2, 300},
        {word::MaxRpm, FactoryRpmTicks(kFactoryMaxRpm)},
        {word::PetrolInjectionKind, 1613},
        {word::PressureFilter, 2},
        {word::OptionFlags, 0},
        {word::ReducerFrostTemp, -20},
        {word::GasFrostTemp, -20},
        {word::InjSignalPower, 50},
        {word::ExtraCorrectionMask, 0},
        {word::ExtraCorrection, 0},
        {word::FallingSwitchDelta, 0},
    };
    // The slots start as nullopt, which keeps an unlisted word apart from one whose factory value
    // is 0.
    TFactoryTable table{};
    for (const TFactoryWord &w : values)
        table[static_cast<std::size_t>(w.index)] = w.value;
    return table;
}

} // namespace

std::optional<std::int32_t> FactoryValue(int index) {
    static const TFactoryTable table = factoryTable();
    // Tested before the cast, since a negative index would turn into a huge array position.
    if (index < 0 || index >= kParameterWordCount)
        return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

// A listed 0 is copied like any other value, so word 47 loses its option flags while the counters
// in words 35 to 38 stay.
void ApplyFactoryValues(TParameterImage &image) {
    for (int i = 0; i < kParameterWordCount; ++i)
        if (const auto v = FactoryValue(i))
            image[i] = *v;
}

} // namespace orventa::params
