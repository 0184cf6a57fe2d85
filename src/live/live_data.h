#pragma once
// The 32 words of the last accepted live frame and the readings derived from them.

#include "link/exchanges.h"

#include <cstdint>

namespace orventa::live {

// Where each reading sits among the live words.
enum LiveWordIndex : int {
    kWordPetrolInj1 = 0, // petrol injection ticks of cylinders 1..6: words 0..5
    kWordGasInj1 = 6,    // gas injection ticks of cylinders 1..6: words 6..11
    kWordAdaptationInj = 12,
    kWordRpmPeriod = 13,
    kWordReducerTemp = 14,
    kWordGasTemp = 15,
    kWordFuelState = 16,
    kWordTankLevel = 17,
    kWordPressure = 18,
    kWordLambda2 = 19,
    kWordLambda1 = 20,
    kWordCurrentErrors = 22,
    kWordPetrolInj7 = 23, // petrol injection ticks of cylinders 7 and 8: words 23, 24
    kWordGasInj7 = 25,    // gas injection ticks of cylinders 7 and 8: words 25, 26
    kWordStoredErrors = 27,
    kWordInjectorMask = 28,
};

inline constexpr int kCylinderCount = 8;

// Parameter words the decoding reads, as plain inputs; all 0 until a parameter image has been read.
struct LiveSettings {
    int IgnitionType = 0;          // parameter word 21, item of the ignition list
    bool FastTimeBase = false;     // bit 12 of the configuration flags (parameter word 22)
    int Lambda1Type = 0;           // parameter word 55, 0 = probe not connected
    int Lambda2Type = 0;           // parameter word 56
    std::uint32_t MaxInjTicks = 0; // parameter word 8, maximum gas injection time (trace range)
};

// Live word number of the petrol / gas injection ticks of cylinder 1..8; -1 for another cylinder.
int PetrolInjWord(int cylinder);
int GasInjWord(int cylinder);

struct TLiveData {
    // Each an unsigned 16-bit value held widened; all 0 until the first accepted frame.
    link::LiveWords Words{};

    std::uint32_t LiveWord(int n) const { return n >= 0 && n < link::kLiveWordCount ? Words[n] : 0; }

    // The words by name. Cylinders count from 1; a cylinder outside 1..8 reads 0.
    std::uint32_t PetrolInjTicks(int cylinder) const { return LiveWord(PetrolInjWord(cylinder)); }
    std::uint32_t GasInjTicks(int cylinder) const { return LiveWord(GasInjWord(cylinder)); }
    std::uint32_t AdaptationInjTicks() const { return Words[kWordAdaptationInj]; }
    std::uint32_t RpmPeriodTicks() const { return Words[kWordRpmPeriod]; }
    std::uint32_t ReducerTemp() const { return Words[kWordReducerTemp]; }
    std::uint32_t GasTemp() const { return Words[kWordGasTemp]; }
    std::uint32_t FuelState() const { return Words[kWordFuelState]; }
    std::uint32_t TankLevel() const { return Words[kWordTankLevel]; }
    std::uint32_t PressureRaw() const { return Words[kWordPressure]; }
    std::uint32_t Lambda2Raw() const { return Words[kWordLambda2]; }
    std::uint32_t Lambda1Raw() const { return Words[kWordLambda1]; }
    std::uint32_t CurrentErrors() const { return Words[kWordCurrentErrors]; }
    std::uint32_t StoredErrors() const { return Words[kWordStoredErrors]; }
    std::uint32_t InjectorMask() const { return Words[kWordInjectorMask]; }

    // Derived readings.
    int Rpm(const LiveSettings &settings) const;
    float PressureBar() const;
    float PetrolInjMs(int cylinder, const LiveSettings &settings) const;
    float GasInjMs(int cylinder, const LiveSettings &settings) const;
    int ReducerTempC() const; // the word read as a signed 16-bit number
    int GasTempC() const;
    float Lambda1Volts() const; // raw x 5 / 4095
    float Lambda2Volts() const;
    // On gas with petrol ticks of cylinder 1 non-zero: gas / petrol ticks of cylinder 1 x 100 - 100;
    // otherwise 0.
    float GasCorrectionPercent() const;
    bool OnGas() const { return FuelState() == 1; }
    bool ErrorsPresent() const { return CurrentErrors() != 0 || StoredErrors() != 0; }
};

// Raw converter units (12 bits of 5 V) to volts.
float LambdaRawToVolts(std::uint32_t raw);
// A word read as a signed 16-bit number.
int SignedWord(std::uint32_t word);

} // namespace orventa::live
