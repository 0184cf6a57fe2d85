#include "params/parameter_image.h"

#include "live/conversions.h"

namespace orventa::params {

bool IsSignedWord(int index) {
    return index == word::IdleCorrection || index == word::MinReducerTemp ||
           index == word::ReducerFrostTemp || index == word::GasFrostTemp || index == word::ExtraCorrection;
}

std::int32_t WidenWord(int index, std::uint16_t raw) {
    return IsSignedWord(index) ? static_cast<std::int32_t>(static_cast<std::int16_t>(raw))
                               : static_cast<std::int32_t>(raw);
}

namespace {
std::uint32_t maskOf(TFlagField field) {
    return ((1u << field.width) - 1u) << field.shift;
}
} // namespace

std::uint32_t FieldOf(std::int32_t entry, TFlagField field) {
    return (static_cast<std::uint32_t>(entry) & maskOf(field)) >> field.shift;
}

std::int32_t WithField(std::int32_t entry, TFlagField field, std::uint32_t value) {
    const std::uint32_t mask = maskOf(field);
    const std::uint32_t bits = (static_cast<std::uint32_t>(entry) & ~mask) | ((value << field.shift) & mask);
    return static_cast<std::int32_t>(bits);
}

namespace {

// Injector type of the factory word 22: "Valtek czerwony".
constexpr std::uint32_t kFactoryInjectorType = 4;

std::int32_t FactoryRpmTicks(int rpm) {
    return static_cast<std::int32_t>(live::RpmToTicks(rpm, kFactoryIgnitionType));
}

std::int32_t factoryConfigFlags() {
    return WithField(0, ConfigFlags::InjectorType, kFactoryInjectorType);
}

} // namespace

std::optional<std::int32_t> FactoryValue(int index) {
    switch (index) {
    case 0:
        return kProgrammedMarker;
    case 1:
        return 115;
    case 2:
        return 610;
    case 3:
        return 92;
    case 4:
        return 1;
    case 5:
        return 35;
    case 6:
        return 540;
    case 7:
        return 922;
    case 8:
        return 7000;
    case 9:
        return 0;
    case 10:
        return 300;
    case 11:
        return 3850;
    case 12:
        return 100;
    case 13:
        return 460;
    case 14:
        return FactoryRpmTicks(kFactorySwitchRpm);
    case 15:
        return 0;
    case 16:
        return 3000;
    case 17:
        return 3850;
    case 18:
        return 1100;
    case 19:
        return 200;
    case 20:
        return 100;
    case 21:
        return kFactoryIgnitionType;
    case 22:
        return factoryConfigFlags();
    case 23:
        return 1;
    case 24:
        return 1152;
    case 25:
        return 4096;
    case 26:
        return 2550;
    case 27:
        return 1850;
    case 28:
        return 1040;
    case 29:
        return 0;
    case 30:
        return 3750;
    case 31:
        return 3400;
    case 32:
        return 3100;
    case 33:
        return 2200;
    case 34:
        return 1500;
    case 39:
        return 100;
    case 40:
        return 2;
    case 41:
        return 5;
    case 42:
        return 20;
    case 43:
        return 300;
    case 44:
        return FactoryRpmTicks(kFactoryMaxRpm);
    case 45:
        return 1613;
    case 46:
        return 2;
    case 47:
        return 0;
    case 48:
        return -20;
    case 49:
        return -20;
    case 50:
        return 50;
    case 51:
        return 0;
    case 52:
        return 0;
    case 53:
        return 0;
    default:
        return std::nullopt; // 35..38 working time, 54..63
    }
}

void ApplyFactoryValues(TParameterImage &image) {
    for (int i = 0; i < kParameterWordCount; ++i)
        if (const auto v = FactoryValue(i))
            image[i] = *v;
}

} // namespace orventa::params
