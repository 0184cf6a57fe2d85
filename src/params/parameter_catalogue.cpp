/*
 * Describes the parameter words and renders a word's value as the user would read it. One constant
 * table pairs the public description of a word with a private kind. ParameterCatalogue hands out
 * the descriptions alone, while UserValueText uses the kind to pick a formatter. Many formatters
 * need the whole image and not just the one word, because a value's meaning can depend on flags or
 * settings kept in other words. Values that match no list entry are still printed, marked as
 * having no item.
 */
#include "params/parameter_catalogue.h"

#include "params/parameter_display.h"
#include "params/parameter_fields.h"

#include <cstdio>

namespace orventa::params {

namespace {

// The kind selects the branch in UserValueText and stays private to this file. A new kind needs a
// case there, or its words fall through to the plain number at the end.
enum class Kind {
    Number, // the entry as it is
    Marker,
    Enrichment,
    Ms1,
    Ms2,
    SignedMs,
    HoldCurrent,
    Rpm,
    Bar,
    Tenths,      // 10 ms units as seconds, one decimal (level refresh)
    Hundredths,  // 10 ms units as seconds, two decimals
    Thousandths, // 1 ms units as seconds, two decimals
    TurboBoost,
    IgnitionList,
    AlgorithmList,
    FilterList,
    LambdaList,
    HeatingList,
    ControlList,
    PetrolKind,
    ReducerFrost,
    GasFrost,
    ConfigBits,
    OptionBits,
    InjectorMask,
    FallingDelta,
};

// The table is looked up by position, not by the index inside info, so row n must describe word n.
// Inserting or swapping rows would format words with the wrong kind.
struct Entry {
    TParameterInfo info;
    Kind kind;
};

// Rows with this text still have the Number kind, so their raw values remain readable.
constexpr std::string_view kNotEdited = "not edited by the system";

// clang-format off
constexpr std::array<Entry, kParameterWordCount> kCatalogue = {{
    {{0, "ProgrammedMarker", "programmed marker (43690 once written by the system)", "", ""}, Kind::Marker},
    {{1, "GasEnrichment", "correction of the gas injection time against petrol", "%", "EditWzbogacanieMieszanki"}, Kind::Enrichment},
    {{2, "MinInjectorOpening", "minimal opening time of a gas injector", "ms", "EditMinimalnyCzasWtrysku"}, Kind::Ms1},
    {{3, "IdleCorrection", "idle injection time correction", "ms", "EditPrzesuniecie"}, Kind::SignedMs},
    {{4, "CommonCycles", "injection cycles on petrol and gas together at the switch-over", "", "EditWspolneCykle"}, Kind::Number},
    {{5, "MinReducerTemp", "minimum reducer temperature for switching to gas", "degC", "EditMinTempPrzel"}, Kind::Number},
    {{6, "HoldCurrent", "hold current of the gas injector coil", "%", "EditProcentowePodtrzymanie"}, Kind::HoldCurrent},
    {{7, "FullOpening", "full-opening (peak current) time of the gas injector", "ms", "EditPelneOtwarcie"}, Kind::Ms2},
    {{8, "MaxGasInjection", "maximum gas injection time", "ms", "EditParametryMaxInj"}, Kind::Ms1},
    {{9, "Word9", kNotEdited, "", ""}, Kind::Number},
    {{10, "Word10", kNotEdited, "", ""}, Kind::Number},
    {{11, "Word11", kNotEdited, "", ""}, Kind::Number},
    {{12, "TurboBoost", "turbo boost setting (scroll position 0..65)", "", "turbo dialog"}, Kind::TurboBoost},
    {{13, "InjectorDelay", "delay of the gas injector opening after the petrol injector", "ms", "EditOpoznienieWtryskiwaczy"}, Kind::Ms2},
    {{14, "SwitchRpm", "switch-over engine speed: gas above it", "rpm", "EditRPMprzelNaLPG"}, Kind::Rpm},
    {{15, "Word15", kNotEdited, "", ""}, Kind::Number},
    {{16, "GasOnDelay", "delay between opening the gas valves and starting the gas injectors", "s", "EditOnTimeToInjTime"}, Kind::Thousandths},
    {{17, "Word17", kNotEdited, "", ""}, Kind::Number},
    {{18, "PressureOff", "gas pressure below which the controller returns to petrol", "bar", "EditCisnienieWylaczenia"}, Kind::Bar},
    {{19, "Word19", kNotEdited, "", ""}, Kind::Number},
    {{20, "PetrolReturnDelay", "delay of the return to petrol after the pressure drop", "s", "EditCzasPowrotuNaBenz"}, Kind::Hundredths},
    {{21, "IgnitionType", "ignition type (selects the RPM conversion)", "item", "ComboBoxCewka"}, Kind::IgnitionList},
    {{22, "ConfigFlags", "configuration flags", "bits", "several"}, Kind::ConfigBits},
    {{23, "ControlAlgorithm", "control algorithm", "item", "ComboBoxAlgorytm"}, Kind::AlgorithmList},
    {{24, "PressureBeep", "gas pressure below which the low-gas beep sounds", "bar", "EditCisnienieBeep"}, Kind::Bar},
    {{25, "Word25", kNotEdited, "", ""}, Kind::Number},
    {{26, "Word26", kNotEdited, "", ""}, Kind::Number},
    {{27, "Word27", kNotEdited, "", ""}, Kind::Number},
    {{28, "Word28", kNotEdited, "", ""}, Kind::Number},
    {{29, "Word29", kNotEdited, "", ""}, Kind::Number},
    {{30, "ReserveLevel1", "reserve sensor threshold between \"1/4\" and \"Rez.\"", "", "reserve dialog"}, Kind::Number},
    {{31, "ReserveLevel2", "reserve sensor threshold between \"1/2\" and \"1/4\"", "", "reserve dialog"}, Kind::Number},
    {{32, "ReserveLevel3", "reserve sensor threshold between \"3/4\" and \"1/2\"", "", "reserve dialog"}, Kind::Number},
    {{33, "ReserveLevel4", "reserve sensor threshold between \"Full\" and \"3/4\"", "", "reserve dialog"}, Kind::Number},
    {{34, "LevelRefresh", "refresh time of the tank level display", "s", "EditOdswiezanieOczka"}, Kind::Tenths},
    {{35, "PetrolTimeHigh", "petrol working time in seconds, high word", "", ""}, Kind::Number},
    {{36, "PetrolTimeLow", "petrol working time in seconds, low word", "", ""}, Kind::Number},
    {{37, "GasTimeHigh", "gas working time in seconds, high word", "", ""}, Kind::Number},
    {{38, "GasTimeLow", "gas working time in seconds, low word", "", ""}, Kind::Number},
    {{39, "Word39", kNotEdited, "", ""}, Kind::Number},
    {{40, "RpmSignalPower", "signal power of the engine-speed input", "", "EditMultiRpmPower"}, Kind::Number},
    {{41, "Word41", kNotEdited, "", ""}, Kind::Number},
    {{42, "HeatingPulse1", "injector heating pulse, first value", "", "ComboBoxSilaRozgrzewaniaWtrysku"}, Kind::Number},
    {{43, "HeatingPulse2", "injector heating pulse, second value", "", "ComboBoxSilaRozgrzewaniaWtrysku"}, Kind::Number},
    {{44, "MaxRpm", "maximum engine speed on gas", "rpm", "EditMaxRpm"}, Kind::Rpm},
    {{45, "PetrolInjectionKind", "petrol injection kind", "item", "EditCzasWtryskuPrzyObciazeniu"}, Kind::PetrolKind},
    {{46, "PressureFilter", "filtering of the pressure display", "item", "ComboBoxFiltrowanieCisnienia"}, Kind::FilterList},
    {{47, "OptionFlags", "option flags", "bits", "several"}, Kind::OptionBits},
    {{48, "ReducerFrostTemp", "reducer temperature below which the controller returns to petrol", "degC", "ComboBoxMrozRed"}, Kind::ReducerFrost},
    {{49, "GasFrostTemp", "gas temperature below which the controller returns to petrol", "degC", "ComboBoxMrozGaz"}, Kind::GasFrost},
    {{50, "InjSignalPower", "signal power of the petrol injector inputs", "", "EditSignalInj"}, Kind::Number},
    {{51, "ExtraCorrectionMask", "injectors that get the extra idle correction", "bits", "extra correction dialog"}, Kind::InjectorMask},
    {{52, "ExtraCorrection", "extra idle correction time for the injectors of word 51", "ms", "extra correction dialog"}, Kind::SignedMs},
    {{53, "FallingSwitchDelta", "falling switch-over: RPM ticks below the switch-over speed, 0 rising", "rpm", "ComboBoxDeltaRpm"}, Kind::FallingDelta},
    {{54, "Word54", "not used by the system", "", ""}, Kind::Number},
    {{55, "Lambda1Type", "lambda probe 1 type", "item", "ComboBoxSondaLambda1"}, Kind::LambdaList},
    {{56, "Lambda2Type", "lambda probe 2 type", "item", "ComboBoxSondaLambda2"}, Kind::LambdaList},
    {{57, "HeatingStrength", "injector heating strength", "item", "ComboBoxSilaRozgrzewaniaWtrysku"}, Kind::HeatingList},
    {{58, "InjectorControl", "injector control settings", "item", "ComboBoxMocnoZaawansowane"}, Kind::ControlList},
    {{59, "Word59", "not used by the system", "", ""}, Kind::Number},
    {{60, "Word60", "not used by the system", "", ""}, Kind::Number},
    {{61, "Word61", "not used by the system", "", ""}, Kind::Number},
    {{62, "Word62", "not used by the system", "", ""}, Kind::Number},
    {{63, "Word63", "not used by the system", "", ""}, Kind::Number},
}};

// clang-format on

// The text of the list entry a value stands for, from the field's row.
std::string itemText(FieldId id, std::int64_t value) {
    const TParameterField &row = FieldRow(id);
    // The number of entries bounds the lookup. A negative result means that the value stands for
    // no entry, and 9 would then be shown as "9 (no item)" so that the raw value is not lost.
    const int item = ListItem(value, static_cast<int>(row.Entries.size()));
    if (item < 0)
        return std::to_string(value) + " (no item)";
    return EntryText(row, item);
}

std::string hex16(std::int32_t value) {
    char buffer[16];
    // The mask keeps the low 16 bits, so a negative value does not print eight digits: 10 gives
    // 0x000A and -1 gives 0xFFFF. Six characters and the terminator fit the buffer easily.
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return buffer;
}

// The leading space lets callers append fields one after another without handling separators, as
// in " MapKind=1".
std::string field(std::string_view name, std::uint32_t value) {
    return " " + std::string(name) + "=" + std::to_string(value);
}

// The raw word comes first, so bits that have no named field below can still be seen in the hex
// value. The two type fields are shown by their list texts, the flags as numbers.
std::string configBits(const TParameterImage &image) {
    using namespace ConfigFlags;
    std::string text = hex16(image[word::ConfigFlags]);
    text += " InjectorType=" + itemText(FieldId::InjectorType, image.Field(InjectorType));
    text += " ReserveSensorType=" + itemText(FieldId::ReserveSensorType, image.Field(ReserveSensorType));
    text += field("ReserveRising", image.Field(ReserveRising));
    text += field("FastTimeBase", image.Field(FastTimeBase));
    text += field("InjectorHeating", image.Field(InjectorHeating));
    text += field("MaxRpmEnabled", image.Field(MaxRpmEnabled));
    text += field("ReducerVacuum", image.Field(ReducerVacuum));
    return text;
}

// Same layout as configBits, but with numbers throughout. For MapKind, 1 is the RPM+load map, 2
// the injection map and 0 is what leaving a map page sets.
std::string optionBits(const TParameterImage &image) {
    using namespace OptionFlags;
    std::string text = hex16(image[word::OptionFlags]);
    text += field("ReducerFrostCutoff", image.Field(ReducerFrostCutoff));
    text += field("GasFrostCutoff", image.Field(GasFrostCutoff));
    text += field("MapKind", image.Field(MapKind));
    text += field("BuzzerOff", image.Field(BuzzerOff));
    text += field("SensorTypeK", image.Field(SensorTypeK));
    text += field("TurboEngine", image.Field(TurboEngine));
    text += field("CngFuel", image.Field(CngFuel));
    return text;
}

std::string degrees(int value) {
    // Only values above zero need a sign added, since to_string already writes the minus: 5 gives
    // "+5 °C", 0 gives "0 °C" and -10 gives "-10 °C".
    return (value > 0 ? "+" : "") + std::to_string(value) + " °C";
}

std::string frostText(bool on, std::int32_t temp) {
    // When the cut-off is disabled the stored temperature still appears in parentheses, since the
    // word keeps it. The first entry of the gas frost list supplies the text for both the reducer
    // and the gas.
    return on ? degrees(temp) : EntryText(FieldRow(FieldId::GasFrost), 0) + " (" + std::to_string(temp) + ")";
}

std::string injectorMask(const TParameterImage &image) {
    // Bits are counted from 0 but injectors from 1. A mask of 5 has bits 0 and 2 set and gives
    // "0x0005 injectors 1,3"; a mask of 0 gives "none".
    const std::uint32_t mask = image.Field(ExtraCorrectionMask);
    std::string list;
    for (int k = 0; k < 8; ++k)
        if ((mask >> k) & 1u)
            list += (list.empty() ? "" : ",") + std::to_string(k + 1);
    return hex16(image[word::ExtraCorrectionMask]) + " injectors " + (list.empty() ? "none" : list);
}

std::string fallingDelta(const TParameterImage &image) {
    const TParameterField &mode = FieldRow(FieldId::SwitchMode);
    // Zero means rising switch-over, so there is no speed difference to work out.
    if (image[word::FallingSwitchDelta] == 0)
        return "0 (" + EntryText(mode, 0) + ")";
    // The word holds RPM ticks, so its size in rpm depends on the switch-over speed. That speed is
    // worked out first and passed on to find the matching list item.
    const int rpm = RpmOfWord(image, word::SwitchRpm);
    const int item = RpmDeltaItem(image, rpm);
    // List items stand for steps of 100 rpm: item 3 is shown as "300 obr./min". The raw tick count
    // comes first, and a negative item leaves it as the only figure.
    return std::to_string(image[word::FallingSwitchDelta]) + " (" + EntryText(mode, 1) + ", " +
           (item < 0 ? std::string("no item") : std::to_string(item * 100) + " obr./min") + ")";
}

} // namespace

const std::array<TParameterInfo, kParameterWordCount> &ParameterCatalogue() {
    // The local static is built once, on the first call, and lives until the program ends, so
    // callers may keep the reference. Copying drops the private kind from each row.
    static const std::array<TParameterInfo, kParameterWordCount> infos = [] {
        std::array<TParameterInfo, kParameterWordCount> out{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = kCatalogue[i].info;
        return out;
    }();
    return infos;
}

// The index must be a valid word number, 0 to 63; it is used for the image and the table without a
// check. The separator goes to the formatters that write decimals; whole numbers and list texts do
// not use it.
std::string UserValueText(const TParameterImage &image, int index, char separator) {
    const std::int32_t v = image[index];
    switch (kCatalogue[static_cast<std::size_t>(index)].kind) {
    case Kind::Number:
        return std::to_string(v);
    case Kind::Marker:
        // The marker value is reported as programmed and 0 stays a bare "0"; another number such
        // as 5 becomes "5 (not programmed)".
        return std::to_string(v) + (v == kProgrammedMarker ? " (programmed)"
                                    : v == 0               ? ""
                                                           : " (not programmed)");
    case Kind::Enrichment:
        return EnrichmentText(image);
    case Kind::Ms1:
        return MsText(image, index, 1, separator);
    case Kind::Ms2:
        return MsText(image, index, 2, separator);
    case Kind::SignedMs:
        return SignedMsText(image, index, separator);
    case Kind::HoldCurrent:
        return HoldCurrentText(image, separator);
    case Kind::Rpm:
        // The conversion takes the whole image, because the ignition type in another word selects
        // how ticks become rpm.
        return std::to_string(RpmOfWord(image, index));
    case Kind::Bar:
        return BarText(image, index, separator);
    case Kind::Tenths:
        // The kind's name refers to the decimals shown, not to the unit. The factor is 0.01 as for
        // Hundredths, so a word of 150 is 1.5 s here and 1.50 s there.
        return ScaledText(v, 0.01, 1, separator);
    case Kind::Hundredths:
        return ScaledText(v, 0.01, 2, separator);
    case Kind::Thousandths:
        // The word counts milliseconds but only two decimals are shown: 1500 gives 1.50, and the
        // last millisecond digit is not visible.
        return ScaledText(v, 0.001, 2, separator);
    case Kind::TurboBoost:
        // Undoes the offset that SetTurboBoost adds, so the literal must match kTurboWordOffset.
        // Unlike TurboScrollPosition it does not limit the result: word 90 is shown as -10, not 0.
        return std::to_string(v - 100);
    case Kind::IgnitionList:
        return itemText(FieldId::IgnitionType, v);
    case Kind::AlgorithmList:
        return itemText(FieldId::ControlAlgorithm, v);
    case Kind::FilterList:
        return itemText(FieldId::PressureFilter, v);
    case Kind::LambdaList:
        // Both lambda probe words use the list of probe 1.
        return itemText(FieldId::Lambda1Type, v);
    case Kind::HeatingList:
        return itemText(FieldId::HeatingStrength, v);
    case Kind::ControlList:
        return itemText(FieldId::InjectorControl, v);
    case Kind::PetrolKind: {
        // The item is worked out from the image instead of being taken from the word directly. If
        // none matches, the word is printed as a time in ms with a note.
        const auto item = PetrolInjectionItem(image);
        return item ? itemText(FieldId::PetrolInjectionKind, *item)
                    : MsText(image, index, 2, separator) + " ms (no item)";
    }
    case Kind::ReducerFrost:
        // The temperature is in this word, but the flag that enables the cut-off is in the option
        // flags, so both must be read to show the setting.
        return frostText(image.Field(OptionFlags::ReducerFrostCutoff) != 0, v);
    case Kind::GasFrost:
        return frostText(image.Field(OptionFlags::GasFrostCutoff) != 0, v);
    case Kind::ConfigBits:
        return configBits(image);
    case Kind::OptionBits:
        return optionBits(image);
    case Kind::InjectorMask:
        return injectorMask(image);
    case Kind::FallingDelta:
        return fallingDelta(image);
    }
    // Reached only by a kind without a case above. Leaving out a default branch lets compilers
    // warn when an enumerator is not handled.
    return std::to_string(v);
}

} // namespace orventa::params
