/*
 * Describes each parameter word for listings and renders its value as text. A word's field row is
 * asked first through ListingField; kUnlisted supplies the remaining words, and its Kind selects
 * the formatting in UserValueText. ParameterCatalogue merges both sources into one table indexed
 * by word number, built on first use. A new word therefore needs either a field row or an entry
 * here, otherwise it is listed with its number alone.
 */
#include "params/parameter_catalogue.h"

#include "params/parameter_display.h"
#include "params/parameter_fields.h"

#include <cstdio>

namespace orventa::params {

namespace {

// Selects the branch of UserValueText for a word without a field row. A new enumerator needs a
// case there, or the word falls through to its plain number.
enum class Kind {
    Number, // the entry as it is
    Marker,
    SignedMs,
    TurboBoost,
    ConfigBits,
    OptionBits,
    InjectorMask,
};

// Pairs the public description with the private formatting choice, so callers of
// ParameterCatalogue see just the info part.
struct Entry {
    TParameterInfo info;
    Kind kind;
};

constexpr std::string_view kNotEdited = "not edited by the system";

// The words no field row lists: the programmed marker, the flag words (several fields share each),
// the words the installation dialogs edit, the heating pulses, the working-time counters and the
// words the system does not interpret. Every other word is listed by its field row.
// clang-format off
constexpr Entry kUnlisted[] = {
    {{0, "ProgrammedMarker", "programmed marker (43690 once written by the system)", "", ""}, Kind::Marker},
    {{9, "Word9", kNotEdited, "", ""}, Kind::Number},
    {{10, "Word10", kNotEdited, "", ""}, Kind::Number},
    {{11, "Word11", kNotEdited, "", ""}, Kind::Number},
    {{12, "TurboBoost", "turbo boost setting (scroll position 0..65)", "", "turbo dialog"}, Kind::TurboBoost},
    {{15, "Word15", kNotEdited, "", ""}, Kind::Number},
    {{17, "Word17", kNotEdited, "", ""}, Kind::Number},
    {{19, "Word19", kNotEdited, "", ""}, Kind::Number},
    {{22, "ConfigFlags", "configuration flags", "bits", "several"}, Kind::ConfigBits},
    {{25, "Word25", kNotEdited, "", ""}, Kind::Number},
    {{26, "Word26", kNotEdited, "", ""}, Kind::Number},
    {{27, "Word27", kNotEdited, "", ""}, Kind::Number},
    {{28, "Word28", kNotEdited, "", ""}, Kind::Number},
    {{29, "Word29", kNotEdited, "", ""}, Kind::Number},
    {{30, "ReserveLevel1", "reserve sensor threshold between \"1/4\" and \"Rez.\"", "", "reserve dialog"}, Kind::Number},
    {{31, "ReserveLevel2", "reserve sensor threshold between \"1/2\" and \"1/4\"", "", "reserve dialog"}, Kind::Number},
    {{32, "ReserveLevel3", "reserve sensor threshold between \"3/4\" and \"1/2\"", "", "reserve dialog"}, Kind::Number},
    {{33, "ReserveLevel4", "reserve sensor threshold between \"Full\" and \"3/4\"", "", "reserve dialog"}, Kind::Number},
    {{35, "PetrolTimeHigh", "petrol working time in seconds, high word", "", ""}, Kind::Number},
    {{36, "PetrolTimeLow", "petrol working time in seconds, low word", "", ""}, Kind::Number},
    {{37, "GasTimeHigh", "gas working time in seconds, high word", "", ""}, Kind::Number},
    {{38, "GasTimeLow", "gas working time in seconds, low word", "", ""}, Kind::Number},
    {{39, "Word39", kNotEdited, "", ""}, Kind::Number},
    {{41, "Word41", kNotEdited, "", ""}, Kind::Number},
    {{42, "HeatingPulse1", "injector heating pulse, first value", "", "ComboBoxSilaRozgrzewaniaWtrysku"}, Kind::Number},
    {{43, "HeatingPulse2", "injector heating pulse, second value", "", "ComboBoxSilaRozgrzewaniaWtrysku"}, Kind::Number},
    {{47, "OptionFlags", "option flags", "bits", "several"}, Kind::OptionBits},
    {{51, "ExtraCorrectionMask", "injectors that get the extra idle correction", "bits", "extra correction dialog"}, Kind::InjectorMask},
    {{52, "ExtraCorrection", "extra idle correction time for the injectors of word 51", "ms", "extra correction dialog"}, Kind::SignedMs},
    {{54, "Word54", "not used by the system", "", ""}, Kind::Number},
    {{59, "Word59", "not used by the system", "", ""}, Kind::Number},
    {{60, "Word60", "not used by the system", "", ""}, Kind::Number},
    {{61, "Word61", "not used by the system", "", ""}, Kind::Number},
    {{62, "Word62", "not used by the system", "", ""}, Kind::Number},
    {{63, "Word63", "not used by the system", "", ""}, Kind::Number},
};

// clang-format on

// The text of the list entry a value stands for, from the field's row.
std::string itemText(FieldId id, std::int64_t value) {
    // The entries come from the same row that describes the page's list, so the listing follows
    // any change to that list.
    const TParameterField &row = FieldRow(id);
    const int item = ListItem(value, static_cast<int>(row.Entries.size()));
    // With three entries, value 2 yields the last entry's text and value 7 yields "7 (no item)",
    // so an odd word stays readable instead of indexing past the list.
    if (item < 0)
        return std::to_string(value) + " (no item)";
    return EntryText(row, item);
}

// Shows the low 16 bits: 10 gives 0x000A and -1 gives 0xFFFF. The mask keeps a negative entry from
// printing eight digits; the text needs 7 of the 16 bytes with its terminator.
std::string hex16(std::int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return buffer;
}

// The leading space lets the callers append one field after another without handling separators.
std::string field(std::string_view name, std::uint32_t value) {
    return " " + std::string(name) + "=" + std::to_string(value);
}

// Starts with the whole word in hexadecimal, so bits without a named field remain visible, then
// appends the fields. The two type fields are shown by list text, the others as numbers.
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

// Same layout as configBits, but every field is printed as a number, MapKind included.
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

// Bit k stands for injector k + 1: mask 5 gives "0x0005 injectors 1,3", and mask 0 gives "0x0000
// injectors none".
std::string injectorMask(const TParameterImage &image) {
    const std::uint32_t mask = image.Field(ExtraCorrectionMask);
    std::string list;
    for (int k = 0; k < 8; ++k)
        if ((mask >> k) & 1u)
            list += (list.empty() ? "" : ",") + std::to_string(k + 1);
    return hex16(image[word::ExtraCorrectionMask]) + " injectors " + (list.empty() ? "none" : list);
}

// Linear search returning a pointer into the constant table, so the result stays valid for the
// whole run; null when the word has no entry. If an index were entered twice, the first entry
// would win.
const Entry *unlisted(int index) {
    for (const Entry &entry : kUnlisted)
        if (entry.info.Index == index)
            return &entry;
    return nullptr;
}

} // namespace

// The table is filled by a lambda on the first call and shared by all later ones; C++ makes that
// initialisation thread-safe. The texts are string views, so whatever the field rows point at must
// live as long as the table.
const std::array<TParameterInfo, kParameterWordCount> &ParameterCatalogue() {
    static const std::array<TParameterInfo, kParameterWordCount> infos = [] {
        std::array<TParameterInfo, kParameterWordCount> out{};
        for (int i = 0; i < kParameterWordCount; ++i) {
            TParameterInfo &info = out[static_cast<std::size_t>(i)];
            // The field row takes precedence: an entry in kUnlisted for a word that also has a row
            // would be ignored here and in UserValueText, yet still be returned by UnlistedWords.
            if (const TParameterField *field = ListingField(i))
                info = {i, field->ListedName, field->Meaning, field->ListedUnit, field->SystemName};
            else if (const Entry *entry = unlisted(i))
                info = entry->info;
            else
                info.Index = i;
        }
        return out;
    }();
    return infos;
}

// Returns the indexes in table order, which is ascending because the entries are written that way;
// nothing sorts them, so a new entry belongs at its numeric place.
std::vector<int> UnlistedWords() {
    std::vector<int> words;
    for (const Entry &entry : kUnlisted)
        words.push_back(entry.info.Index);
    return words;
}

// Words with a field row leave at once through ListedValueText; the rest are formatted by their
// Kind. The separator matters for texts with decimals, while plain numbers and flag words ignore
// it.
std::string UserValueText(const TParameterImage &image, int index, char separator) {
    if (const TParameterField *field = ListingField(index))
        return ListedValueText(*field, image, separator);
    const std::int32_t v = image[index];
    const Entry *entry = unlisted(index);
    // A word with neither row nor entry has a null entry here and is treated as a plain number.
    switch (entry ? entry->kind : Kind::Number) {
    case Kind::Number:
        return std::to_string(v);
    case Kind::Marker:
        // Three outcomes: the marker value gets "(programmed)", 0 stands alone as "0", and
        // anything else, such as 5, becomes "5 (not programmed)".
        return std::to_string(v) + (v == kProgrammedMarker ? " (programmed)"
                                    : v == 0               ? ""
                                                           : " (not programmed)");
    case Kind::SignedMs:
        return SignedMsText(image, index, separator);
    case Kind::TurboBoost:
        // Undoes the offset SetTurboBoost adds: word 135 is shown as 35. Unlike
        // TurboScrollPosition it does not limit the result, so word 90 reads -10 and the listing
        // reveals an out-of-range word.
        return std::to_string(v - 100);
    case Kind::ConfigBits:
        return configBits(image);
    case Kind::OptionBits:
        return optionBits(image);
    case Kind::InjectorMask:
        return injectorMask(image);
    }
    // Every Kind above returns, so this line serves a value outside the enumeration.
    return std::to_string(v);
}

} // namespace orventa::params
