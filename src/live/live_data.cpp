/*
 * Maps cylinder numbers to live word positions and turns raw words into rpm, bar, milliseconds,
 * degrees and volts. The methods only read Words, and most leave the arithmetic to the shared
 * conversions. A cylinder outside 1..8 becomes index -1, which LiveWord reads as 0, so the time
 * readings need no range test of their own.
 */
#include "live/live_data.h"

#include "live/conversions.h"

namespace orventa::live {

int PetrolInjWord(int cylinder) {
    if (cylinder >= 1 && cylinder <= 6)
        return kWordPetrolInj1 + cylinder - 1;
    // Cylinders 7 and 8 sit apart at words 23 and 24, since words 6 and 7 already hold gas ticks.
    if (cylinder == 7 || cylinder == 8)
        return kWordPetrolInj7 + cylinder - 7;
    return -1;
}

int GasInjWord(int cylinder) {
    if (cylinder >= 1 && cylinder <= 6)
        return kWordGasInj1 + cylinder - 1;
    if (cylinder == 7 || cylinder == 8)
        return kWordGasInj7 + cylinder - 7;
    return -1;
}

float LambdaRawToVolts(std::uint32_t raw) {
    return static_cast<float>(raw) * 5.0f / 4095.0f;
}

int SignedWord(std::uint32_t word) {
    // 0xFFFB reads as -5, while 0x7FFF stays 32767.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF));
}

int TLiveData::Rpm(const LiveSettings &settings) const {
    return TicksToRpm(RpmPeriodTicks(), settings.IgnitionType);
}

float TLiveData::PressureBar() const {
    return RawToBar(PressureRaw());
}

float TLiveData::PetrolInjMs(int cylinder, const LiveSettings &settings) const {
    return TicksToMs(PetrolInjTicks(cylinder), settings.FastTimeBase);
}

float TLiveData::GasInjMs(int cylinder, const LiveSettings &settings) const {
    return TicksToMs(GasInjTicks(cylinder), settings.FastTimeBase);
}

int TLiveData::ReducerTempC() const {
    return SignedWord(ReducerTemp());
}

int TLiveData::GasTempC() const {
    return SignedWord(GasTemp());
}

float TLiveData::Lambda1Volts() const {
    return LambdaRawToVolts(Lambda1Raw());
}

float TLiveData::Lambda2Volts() const {
    return LambdaRawToVolts(Lambda2Raw());
}

float TLiveData::GasCorrectionPercent() const {
    const std::uint32_t petrol = PetrolInjTicks(1);
    if (!OnGas() || petrol == 0)
        return 0.0f;
    return static_cast<float>(GasInjTicks(1)) / static_cast<float>(petrol) * 100.0f - 100.0f;
}

} // namespace orventa::live
