#pragma once
// The system's copy of the controller's 64-word parameter table. Each entry holds one 16-bit word
// widened to a signed 32-bit integer: the signed words sign-extended, all others as 0..65535. Only the
// low 16 bits of an entry travel to the controller.

#include <array>
#include <cstdint>
#include <optional>

namespace orventa::params {

inline constexpr int kParameterWordCount = 64;
inline constexpr std::int32_t kProgrammedMarker = 43690; // 0xAAAA, word 0 of a table the system wrote

// Word indices by meaning.
namespace word {
inline constexpr int ProgrammedMarker = 0;
inline constexpr int GasEnrichment = 1;      // percent + 100
inline constexpr int MinInjectorOpening = 2; // time ticks
inline constexpr int IdleCorrection = 3;     // time ticks, signed
inline constexpr int CommonCycles = 4;       // count
inline constexpr int MinReducerTemp = 5;     // degC, signed
inline constexpr int HoldCurrent = 6;        // percent x 15
inline constexpr int FullOpening = 7;        // time ticks
inline constexpr int MaxGasInjection = 8;    // time ticks
inline constexpr int Word9 = 9;              // not edited by the system
inline constexpr int Word10 = 10;            // not edited by the system
inline constexpr int Word11 = 11;            // not edited by the system
inline constexpr int TurboBoost = 12;        // scroll position + 100
inline constexpr int InjectorDelay = 13;     // time ticks
inline constexpr int SwitchRpm = 14;         // RPM ticks
inline constexpr int Word15 = 15;            // not edited by the system
inline constexpr int GasOnDelay = 16;        // 1 ms units
inline constexpr int Word17 = 17;            // not edited by the system
inline constexpr int PressureOff = 18;       // pressure units
inline constexpr int Word19 = 19;            // not edited by the system
inline constexpr int PetrolReturnDelay = 20; // 10 ms units
inline constexpr int IgnitionType = 21;      // item 0..6
inline constexpr int ConfigFlags = 22;       // bits
inline constexpr int ControlAlgorithm = 23;  // item 0..1
inline constexpr int PressureBeep = 24;      // pressure units
inline constexpr int Word25 = 25;            // not edited by the system
inline constexpr int Word26 = 26;            // not edited by the system
inline constexpr int Word27 = 27;            // not edited by the system
inline constexpr int Word28 = 28;            // not edited by the system
inline constexpr int Word29 = 29;            // not edited by the system
inline constexpr int ReserveLevel1 = 30;     // sensor units, "1/4" .. "Rez."
inline constexpr int ReserveLevel2 = 31;     // "1/2" .. "1/4"
inline constexpr int ReserveLevel3 = 32;     // "3/4" .. "1/2"
inline constexpr int ReserveLevel4 = 33;     // "Full" .. "3/4"
inline constexpr int LevelRefresh = 34;      // 10 ms units
inline constexpr int PetrolTimeHigh = 35;    // working-time counters, seconds
inline constexpr int PetrolTimeLow = 36;
inline constexpr int GasTimeHigh = 37;
inline constexpr int GasTimeLow = 38;
inline constexpr int Word39 = 39;              // not edited by the system
inline constexpr int RpmSignalPower = 40;      // 0..1000
inline constexpr int Word41 = 41;              // not edited by the system
inline constexpr int HeatingPulse1 = 42;       // from word 57
inline constexpr int HeatingPulse2 = 43;       // from word 57
inline constexpr int MaxRpm = 44;              // RPM ticks
inline constexpr int PetrolInjectionKind = 45; // time ticks of 6, 5 or 4 ms
inline constexpr int PressureFilter = 46;      // item 0..3
inline constexpr int OptionFlags = 47;         // bits
inline constexpr int ReducerFrostTemp = 48;    // degC, signed
inline constexpr int GasFrostTemp = 49;        // degC, signed
inline constexpr int InjSignalPower = 50;      // 0..1000
inline constexpr int ExtraCorrectionMask = 51; // bit k = injector k + 1
inline constexpr int ExtraCorrection = 52;     // time ticks, signed
inline constexpr int FallingSwitchDelta = 53;  // RPM ticks difference, 0 = rising mode
inline constexpr int Word54 = 54;              // not used by the system
inline constexpr int Lambda1Type = 55;         // item 0..4
inline constexpr int Lambda2Type = 56;         // item 0..4
inline constexpr int HeatingStrength = 57;     // item 0..3
inline constexpr int InjectorControl = 58;     // 0 standard, 1 own
inline constexpr int Word59 = 59;              // not used by the system
inline constexpr int Word60 = 60;
inline constexpr int Word61 = 61;
inline constexpr int Word62 = 62;
inline constexpr int Word63 = 63;
} // namespace word

// True for the words held sign-extended: 3, 5, 48, 49, 52.
bool IsSignedWord(int index);

// A 16-bit word as it comes from the controller or a file, widened as entry `index` holds it.
std::int32_t WidenWord(int index, std::uint16_t raw);

// A field of a flag word: `width` bits starting at bit `shift` of word `word`.
struct TFlagField {
    int word;
    int shift;
    int width;
};

namespace ConfigFlags {
inline constexpr TFlagField InjectorType{word::ConfigFlags, 4, 4};
inline constexpr TFlagField ReserveSensorType{word::ConfigFlags, 8, 2};
inline constexpr TFlagField ReserveRising{word::ConfigFlags, 10, 1};
inline constexpr TFlagField FastTimeBase{word::ConfigFlags, 12, 1}; // set by the controller only
inline constexpr TFlagField InjectorHeating{word::ConfigFlags, 13, 1};
inline constexpr TFlagField MaxRpmEnabled{word::ConfigFlags, 14, 1};
inline constexpr TFlagField ReducerVacuum{word::ConfigFlags, 15, 1};
} // namespace ConfigFlags

namespace OptionFlags {
inline constexpr TFlagField ReducerFrostCutoff{word::OptionFlags, 0, 1};
inline constexpr TFlagField GasFrostCutoff{word::OptionFlags, 1, 1};
inline constexpr TFlagField MapKind{word::OptionFlags, 2, 2};
inline constexpr TFlagField BuzzerOff{word::OptionFlags, 4, 1};
inline constexpr TFlagField SensorTypeK{word::OptionFlags, 13, 1};
inline constexpr TFlagField TurboEngine{word::OptionFlags, 14, 1};
inline constexpr TFlagField CngFuel{word::OptionFlags, 15, 1};
} // namespace OptionFlags

inline constexpr TFlagField ExtraCorrectionMask{word::ExtraCorrectionMask, 0, 8};

// The value a field of `entry` holds.
std::uint32_t FieldOf(std::int32_t entry, TFlagField field);
// `entry` with the field's bits replaced by the low `width` bits of `value`; every other bit kept.
std::int32_t WithField(std::int32_t entry, TFlagField field, std::uint32_t value);

class TParameterImage {
public:
    using Words = std::array<std::int32_t, kParameterWordCount>;

    // Every entry starts at 0.
    TParameterImage() = default;
    explicit TParameterImage(const Words &words) : words_(words) {}

    // Entry i (0..63); no range check is made on the value stored.
    std::int32_t operator[](int i) const { return words_[static_cast<std::size_t>(i)]; }
    std::int32_t &operator[](int i) { return words_[static_cast<std::size_t>(i)]; }
    const Words &words() const { return words_; }

    // The 16 bits that travel for entry i.
    std::uint16_t WireWord(int i) const {
        return static_cast<std::uint16_t>(words_[static_cast<std::size_t>(i)]);
    }

    std::uint32_t Field(TFlagField field) const { return FieldOf((*this)[field.word], field); }
    void SetField(TFlagField field, std::uint32_t value) {
        (*this)[field.word] = WithField((*this)[field.word], field, value);
    }

    // Named fields used across the system.
    bool FastTimeBase() const { return Field(ConfigFlags::FastTimeBase) != 0; }
    int IgnitionType() const { return (*this)[word::IgnitionType]; }
    std::uint32_t InjectorType() const { return Field(ConfigFlags::InjectorType); }
    std::uint32_t ReserveSensorType() const { return Field(ConfigFlags::ReserveSensorType); }
    std::uint32_t MapKind() const { return Field(OptionFlags::MapKind); }
    bool TurboEngine() const { return Field(OptionFlags::TurboEngine) != 0; }

    bool operator==(const TParameterImage &) const = default;

private:
    Words words_{};
};

// The factory ignition type ("4 Cyl.") and the speeds words 14 and 44 encode with it.
inline constexpr int kFactoryIgnitionType = 2;
inline constexpr int kFactorySwitchRpm = 1500;
inline constexpr int kFactoryMaxRpm = 6500;

// The factory value of word i, or nullopt for a word the factory defaults leave as it is
// (35..38, 54..63).
std::optional<std::int32_t> FactoryValue(int index);

// Gives every factory word its factory value and leaves the others unchanged.
void ApplyFactoryValues(TParameterImage &image);

} // namespace orventa::params
