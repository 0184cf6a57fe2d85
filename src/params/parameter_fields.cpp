/*
 * Holds the table of the controller's parameter fields, one row per control, and the functions
 * that use a row to turn parameter words into text or a typed number into word writes. For
 * display, ShownText takes the row's own rule or its list item and looks up the entry text. For
 * input, NumberWrites goes the opposite way, through the row's setter or the general limits and
 * scale. The terminal listing finds the row of a word with ListingField and prints it with
 * ListedValueText. The table is constant and indexed by FieldId, and its display helpers look rows
 * up in it again, so row order matters everywhere.
 */
#include "params/parameter_fields.h"

#include "params/parameter_display.h"
#include "params/setters.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orventa::params {

namespace {

using enum FieldId;
using text::MessageKey;

// ---- Adapters from the setters and display rules to the row's signatures ----

template <TWordWrites (*Set)(float)> TWordWrites number(const TParameterImage &, float x) {
    // The setter is a template argument, so each instantiation is a plain function with the
    // signature a row's SetNumber takes. The image is dropped because these setters need only the
    // number; setters that do need it, such as SetSwitchRpm, stand in their rows directly.
    return Set(x);
}
// The same adapter for list and flag setters, with the item index in place of the typed number.
// SetHeatingStrength and SetPressureFilter reach their rows this way.
template <TWordWrites (*Set)(int)> TWordWrites item(const TParameterImage &, int i) {
    return Set(i);
}
// Shows a list that has a whole word to itself. Count repeats the length of the row's entry list,
// for instance 7 for the seven ignition entries, and nothing checks the two against each other, so
// a new entry means changing both.
template <int Word, int Count> std::optional<int> wordItem(const TParameterImage &image) {
    return ListItem(image[Word], Count);
}
// Shows a list kept in a bit field of a word shared with other settings. Bits has to be the same
// field as the row's Bits, and Count the length of its entries, as with 11 for the injector types.
template <TFlagField Bits, int Count> std::optional<int> flagItem(const TParameterImage &image) {
    return ListItem(image.Field(Bits), Count);
}
// Prints the word unscaled. InjSignalPower needs this rule although it looks trivial: its row has
// a setter of its own, and for such a row without a display rule ShownText returns nothing.
template <int Word> std::string plainText(const TParameterImage &image, char) {
    return std::to_string(image[Word]);
}
// The word does not hold RPM itself. RpmOfWord converts it with the help of the image, since the
// conversion depends on the ignition type, which is why rows using this name kIgnition as a source
// of their text.
template <int Word> std::string rpmText(const TParameterImage &image, char) {
    return std::to_string(RpmOfWord(image, Word));
}
// Decimals repeats the row's own Decimals, for instance 1 for MaxGasInjection and 2 for
// FullOpening. ShownText does not pass the row's value to a display rule, so both places have to
// change together.
template <int Word, int Decimals> std::string msText(const TParameterImage &image, char separator) {
    return MsText(image, Word, Decimals, separator);
}
// Used by the two pressure rows, PressureOff and PressureBeep, so that both thresholds are
// converted to bar in the same way and stay comparable on screen.
template <int Word> std::string barText(const TParameterImage &image, char separator) {
    return BarText(image, Word, separator);
}
// The word counts hundredths of a second but is shown with one decimal: 1000 times 0.01 gives 10,0
// with a comma as separator. The factor stands here because the row has its own setter, so
// ShownText never reaches its general scaling by Scale.
std::string levelRefreshText(const TParameterImage &image, char separator) {
    return ScaledText(image[word::LevelRefresh], 0.01, 1, separator);
}
// Also hundredths of a second, but shown with two decimals so that the smallest step stays
// visible: a word of 25 reads 0,25.
std::string petrolReturnText(const TParameterImage &image, char separator) {
    return ScaledText(image[word::PetrolReturnDelay], 0.01, 2, separator);
}
// The separator is ignored because the enrichment is a whole percentage; the row's key filter
// accepts a signed integer only.
std::string enrichmentText(const TParameterImage &image, char) {
    return EnrichmentText(image);
}
// The correction can lie on either side of zero, from -4 to 4 ms by the row's limits, so it goes
// through the signed form of the millisecond text and not through msText.
std::string idleCorrectionText(const TParameterImage &image, char separator) {
    return SignedMsText(image, word::IdleCorrection, separator);
}
// The mode has no word of its own. It is read from the speed-fall word, where zero means a rising
// switch-over (item 0) and any other value a falling one (item 1), so writing that word changes
// the mode shown as well.
std::optional<int> switchModeItem(const TParameterImage &image) {
    return image[word::FallingSwitchDelta] != 0 ? 1 : 0;
}
// Picks the speed-fall entry for the same word that switchModeItem reads. The result can be -1,
// which is a present value meaning that no entry is chosen, and callers have to tell it apart from
// an empty optional.
std::optional<int> rpmDeltaItem(const TParameterImage &image) {
    // A rising switch-over has no fall to show, so the answer is -1 and not item 0. EntryText then
    // turns it into an empty string.
    if (image[word::FallingSwitchDelta] == 0)
        return -1;
    // The fall is matched to an entry at the current switch-over speed, so the speed is converted
    // to RPM first. The item can therefore change when only SwitchRpm or the ignition type
    // changes, and kSpeedFall names both words for that reason.
    return RpmDeltaItem(image, RpmOfWord(image, word::SwitchRpm));
}
// Takes the whole image because the temperature word alone cannot tell a limit of 0 °C from a
// cut-off that is turned off; the on/off state sits in OptionFlags.
std::optional<int> gasFrostItem(const TParameterImage &image) {
    return GasFrostItem(image);
}
// The reducer's counterpart, with a list that runs from +10 down to -10 °C where the gas list runs
// from 0 down to -20 °C. An item index therefore means a different temperature in each list: item
// 1 is +10 °C here and 0 °C for gas.
std::optional<int> reducerFrostItem(const TParameterImage &image) {
    return ReducerFrostItem(image);
}

// ---- How the terminal tool lists a word where it says more than the control ----

std::string degrees(int value) {
    // Adds the plus sign by hand because std::to_string writes a sign only for negative numbers.
    // The results are spelled like the list entries: 10 gives "+10 °C", 0 gives "0 °C" and -5
    // gives "-5 °C".
    return (value > 0 ? "+" : "") + std::to_string(value) + " °C";
}
// A frost limit: the temperature while its cut-off is on, else "Brak" with the word's value.
std::string frostListed(bool on, std::int32_t temp) {
    // Entry 0 of the gas list serves for both limits, since both lists begin with "Brak". The
    // stored temperature is kept in the text, so a limit of -5 that is turned off reads "Brak
    // (-5)" and is not lost from the listing.
    return on ? degrees(temp) : EntryText(FieldRow(GasFrost), 0) + " (" + std::to_string(temp) + ")";
}
// The limit and its switch lie in different words, the temperature in GasFrostTemp and the cut-off
// bit in OptionFlags, so both are read here before the text is built.
std::string gasFrostListed(const TParameterImage &image, char) {
    return frostListed(image.Field(OptionFlags::GasFrostCutoff) != 0, image[word::GasFrostTemp]);
}
// Reads the reducer's own cut-off bit. The two frost limits are switched independently, so the bit
// and the temperature word have to belong to the same sensor.
std::string reducerFrostListed(const TParameterImage &image, char) {
    return frostListed(image.Field(OptionFlags::ReducerFrostCutoff) != 0, image[word::ReducerFrostTemp]);
}
// The petrol injection kind: its entry, or the time in ms when no entry stands for it.
std::string petrolKindListed(const TParameterImage &image, char separator) {
    // Uses the same function as the row's ShownItem, so the listing and the control agree on which
    // entry the stored time stands for.
    const std::optional<int> item = PetrolInjectionItem(image);
    // A time that matches no entry is still printed, in milliseconds with two decimals, and marked
    // "(no item)" as in ListedValueText, so an unusual setting stays readable.
    return item ? EntryText(FieldRow(PetrolInjectionKind), *item)
                : MsText(image, word::PetrolInjectionKind, 2, separator) + " ms (no item)";
}
// Word 53 with the switch-over mode it means and, when falling, the speed fall shown.
std::string fallingDeltaListed(const TParameterImage &image, char) {
    // The mode texts come from the SwitchMode row, although the listed word belongs to the
    // RpmDelta row, because one word carries both settings and the listing prints them on one
    // line.
    const TParameterField &mode = FieldRow(SwitchMode);
    // Zero is handled before any speed is computed, as no fall exists in that case. The text is
    // then "0 (Obroty rosnace)".
    if (image[word::FallingSwitchDelta] == 0)
        return "0 (" + EntryText(mode, 0) + ")";
    // A negative item means that the stored ticks match none of the listed falls at the present
    // switch-over speed.
    const int item = RpmDeltaItem(image, RpmOfWord(image, word::SwitchRpm));
    // The raw word comes first, then the mode and the fall. The product item * 100 relies on
    // kDeltaEntries rising by 100 RPM per position: a word of 30 for which the item is 3 reads "30
    // (Obroty malejace, 300 obr./min)". Uneven steps in that list would make this text disagree
    // with the control.
    return std::to_string(image[word::FallingSwitchDelta]) + " (" + EntryText(mode, 1) + ", " +
           (item < 0 ? std::string("no item") : std::to_string(item * 100) + " obr./min") + ")";
}

// ---- List entries ----

constexpr std::string_view kOff = "Wylaczone";
// Shared by the maximum-speed and heating lists, which differ only in their language keys. The
// buzzer list spells its own words because their endings differ.
constexpr std::string_view kOn = "Wlaczone";
constexpr std::string_view kLambdaNone = "Odlaczona";

// Entries are looked up by position, so the position is the item number. In this list the third
// member repeats that position, and the row's starting item 4 is "Valtek czerwony"; inserting an
// entry in the middle would give stored types a different name.
constexpr TFieldEntry kInjectorEntries[] = {
    {"Keihin", 10305, 0},       {"Matrix", 10306, 1},          {"Matrix - Fast", 10307, 2},
    {"Valtek zólty", 10308, 3}, {"Valtek czerwony", 10309, 4}, {"Valtek czarna", 10310, 5},
    {"Slavgas", 10311, 6},      {"Stella", 10312, 7},          {"Wlasna definicja", 10313, 8},
    {"RAIL", 10314, 9},         {"Orventa", 10315, 10},
};
// "3 Cyl." stands last, as item 6, and not before "4 Cyl.". Sorting the list by cylinder count
// would shift every entry from "4 Cyl." onwards and change the meaning of the item numbers.
constexpr TFieldEntry kIgnitionEntries[] = {
    {"Cewka / Cyl.", 10321, 0}, {"DIS", 10322, 1},    {"4 Cyl.", 10323, 2}, {"5 Cyl.", 10324, 3},
    {"6 Cyl.", 10325, 4},       {"8 Cyl.", 10326, 5}, {"3 Cyl.", 10327, 6},
};
// The value is the petrol injection time in ms the item writes.
constexpr TFieldEntry kPetrolEntries[] = {
    {"Sekwencyjny", 10331, 6}, {"Pólsekwencyjny", 10332, 5}, {"Full Group", 10333, 4}};
// The order has to match switchModeItem, which returns 0 for rising and 1 for falling, and
// fallingDeltaListed, which asks for these two entries by number.
constexpr TFieldEntry kSwitchModeEntries[] = {{"Obroty rosnace", 10342, 0}, {"Obroty malejace", 10343, 1}};
// Item 1 turns the limit on. The speed itself is a separate number field, MaxRpm, in a word of its
// own, so switching the limit does not need a new speed.
constexpr TFieldEntry kMaxRpmEntries[] = {{kOff, 10355, 0}, {kOn, 10356, 1}};
constexpr TFieldEntry kTurboEntries[] = {{"BRAK Turbiny", 10389, 0}, {"SILNIK TURBO", 10390, 1}};
constexpr TFieldEntry kMapEntries[] = {
    {"Bez Mapy", 10361, 0}, {"Mapa Obciazenie + RPM", 10362, 1}, {"Mapa Obciazeniowa", 10363, 2}};
// The row starts on item 3, "Wlasna Definicja", until a value from the image is shown. The four
// entries match the count given to flagItem in that row.
constexpr TFieldEntry kReserveEntries[] = {
    {"20kR", 10373, 0}, {"90R", 10374, 1}, {"Rezerwa", 10375, 2}, {"Wlasna Definicja", 10376, 3}};
// The two probes' lists have the same entries; only the first has a language key, one per list.
constexpr TFieldEntry kLambda1Entries[] = {
    {kLambdaNone, 10382, 0}, {"0 - 1V", 0, 1}, {"0,8 - 1,6V", 0, 2}, {"1,5 - 4V", 0, 3}, {"0 - 5V", 0, 4}};
// Copies the voltage ranges from the first probe, so a changed range stays the same for both. The
// commas in these texts are fixed: EntryText copies an entry as it is, and only InitialText and
// the number texts follow the chosen separator.
constexpr TFieldEntry kLambda2Entries[] = {
    {kLambdaNone, 10383, 0}, kLambda1Entries[1], kLambda1Entries[2], kLambda1Entries[3], kLambda1Entries[4]};
constexpr TFieldEntry kSensorEntries[] = {{"S", 10385, 0}, {"K", 10386, 1}};
// Names for the two states of the CngFuel bit. That row has a setter but no ShownItem, so
// ShownItem and ShownText return nothing for it.
constexpr TFieldEntry kFuelEntries[] = {{"LPG", 10392, 0}, {"CNG", 10393, 1}};
constexpr TFieldEntry kVacuumEntries[] = {{"Odlaczone", 10401, 0}, {"Podlaczone", 10402, 1}};
constexpr TFieldEntry kHeatingEntries[] = {{kOff, 10409, 0}, {kOn, 10410, 1}};
// Four strengths in rising order, matching the count of 4 in the row. The row starts on item 1,
// "Srednie Rozgrzewanie".
constexpr TFieldEntry kStrengthEntries[] = {{"Male Rozgrzewanie", 10416, 0},
                                            {"Srednie Rozgrzewanie", 10417, 1},
                                            {"Duze Rozgrzewanie", 10418, 2},
                                            {"B.Duze Rozgrzewanie", 10419, 3}};
// The value is the gas temperature limit in degrees C (item 0: off).
constexpr TFieldEntry kGasFrostEntries[] = {
    {"Brak", 10426, 0}, {"0 °C", 0, 0},     {"-1 °C", 0, -1},   {"-2 °C", 0, -2},   {"-3 °C", 0, -3},
    {"-4 °C", 0, -4},   {"-5 °C", 0, -5},   {"-6 °C", 0, -6},   {"-7 °C", 0, -7},   {"-8 °C", 0, -8},
    {"-9 °C", 0, -9},   {"-10 °C", 0, -10}, {"-11 °C", 0, -11}, {"-12 °C", 0, -12}, {"-13 °C", 0, -13},
    {"-14 °C", 0, -14}, {"-15 °C", 0, -15}, {"-16 °C", 0, -16}, {"-17 °C", 0, -17}, {"-18 °C", 0, -18},
    {"-19 °C", 0, -19}, {"-20 °C", 0, -20},
};
// The value is the reducer temperature limit in degrees C (item 0: off).
constexpr TFieldEntry kReducerFrostEntries[] = {
    {"Brak", 10431, 0}, {"+10 °C", 0, 10},  {"+9 °C", 0, 9},  {"+8 °C", 0, 8},  {"+7 °C", 0, 7},
    {"+6 °C", 0, 6},    {"+5 °C", 0, 5},    {"+4 °C", 0, 4},  {"+3 °C", 0, 3},  {"+2 °C", 0, 2},
    {"+1 °C", 0, 1},    {"0 °C", 0, 0},     {"-1 °C", 0, -1}, {"-2 °C", 0, -2}, {"-3 °C", 0, -3},
    {"-4 °C", 0, -4},   {"-5 °C", 0, -5},   {"-6 °C", 0, -6}, {"-7 °C", 0, -7}, {"-8 °C", 0, -8},
    {"-9 °C", 0, -9},   {"-10 °C", 0, -10},
};
// Runs from the fastest response to the strongest filtering. The row starts on item 2, "Normalne",
// so both neighbours of the middle setting keep their numbers only while this order stands.
constexpr TFieldEntry kFilterEntries[] = {
    {"Szybkie", 10435, 0}, {"Srednie", 10436, 1}, {"Normalne", 10437, 2}, {"Mocne", 10438, 3}};
// The order is the reverse of the other on/off lists. The stored bit is BuzzerOff, so item 0, a
// clear bit, means the buzzer sounds, and item 1 means it is silent.
constexpr TFieldEntry kBuzzerEntries[] = {{"Wlaczony", 10441, 0}, {"Wylaczony", 10442, 1}};
// The value is the fall below the switch-over speed in RPM.
constexpr TFieldEntry kDeltaEntries[] = {
    {"Brak obr. Malejacych", 10453, 0}, {"100 obr./min", 10454, 100}, {"200 obr./min", 10455, 200},
    {"300 obr./min", 10456, 300},       {"400 obr./min", 10457, 400}, {"500 obr./min", 10458, 500},
    {"600 obr./min", 10459, 600},       {"700 obr./min", 10460, 700}, {"800 obr./min", 10461, 800},
    {"900 obr./min", 10462, 900},
};
// A language key of 0 marks a text without a translation key. This list's row has no ShownItem, so
// ShownText gives nothing for it, while ListedValueText works the item out from the word itself.
constexpr TFieldEntry kControlEntries[] = {{"STANDARD", 0, 0}, {"WLASNE !!!", 0, 1}};
// Unlike kControlEntries, this list is shown through wordItem with a count of 2, so the control
// text and the listing both come from the stored word.
constexpr TFieldEntry kAlgorithmEntries[] = {{"Przewidywanie Sekwencji - Alternatywny", 0, 0},
                                             {"Czas Rzeczywisty - Zalecany", 0, 1}};

// ---- The words a shown value is computed from besides its own ----

constexpr int kTimeBase[] = {word::ConfigFlags};
// For the speeds shown in RPM, SwitchRpm and MaxRpm. A new ignition type changes their conversion,
// so their text can go out of date although their own words have not changed.
constexpr int kIgnition[] = {word::IgnitionType};
// The fall entry depends on the switch-over speed, and that speed on the ignition type, so both
// words are named here besides the fall word itself.
constexpr int kSpeedFall[] = {word::SwitchRpm, word::IgnitionType};
constexpr int kHeatingPulses[] = {word::HeatingPulse1, word::HeatingPulse2};
// Both frost rows use this. In their lists the value 0 belongs to "Brak" as well as to "0 °C", so
// the temperature word cannot show whether the limit is active, and the flags have to be read with
// it.
constexpr int kFrostCutoffs[] = {word::OptionFlags};

// ---- The rows, in tab order ----

using B = FieldPage;
using W = FieldWrite;
using E = FieldEnter;
using R = FieldRule;
using K = FieldKind;

// Rows must stay in FieldId order, because FieldRow uses the id as index. SwitchMode and RpmDelta
// share one word, and only RpmDelta has a ListedName, so the listing has one row for it. The flag
// rows have no ListedName, as several share a word. InjectorType, IgnitionType, SwitchMode,
// MapKind and RpmDelta have no SetItem; each names a Rule instead. Number rows without SetNumber,
// such as GasOnDelay, rely on Scale and the limits applied in NumberWrites.
const TParameterField kFields[] = {
    // TabSheet3, GroupBoxPar1
    {.Id = InjectorType,
     .Kind = K::Flag,
     .Word = word::ConfigFlags,
     .Bits = ConfigFlags::InjectorType,
     .SystemName = "ComboBoxRodzajWtrysku",
     .LabelName = "LabelRodzajWtrysku",
     .Label = "Rodzaj wtryskiwacza",
     .LabelKey = 10301,
     .Description = MessageKey::MsgDescInjectorType,
     .Entries = kInjectorEntries,
     .ShownItem = flagItem<ConfigFlags::InjectorType, 11>,
     .InitialItem = 4,
     .Group = "GroupBoxPar1",
     .WriteOn = W::PickOnly,
     .Rule = R::InjectorPresets,
     .Report = {.Line = 16, .Tabs = 3, .PaperBlanks = 2}},
    {.Id = IgnitionType,
     .Kind = K::List,
     .Word = word::IgnitionType,
     .SystemName = "ComboBoxCewka",
     .LabelName = "LabelCewka",
     .Label = "Rodzaj ukladu zaplonowego",
     .LabelKey = 10320,
     .Description = MessageKey::MsgDescIgnition,
     .Entries = kIgnitionEntries,
     .ShownItem = wordItem<word::IgnitionType, 7>,
     .InitialItem = 0,
     .Group = "GroupBoxPar1",
     .Rule = R::IgnitionReencode,
     .ListedName = "IgnitionType",
     .Meaning = "ignition type (selects the RPM conversion)",
     .ListedUnit = "item",
     .Report = {.Line = 17, .Tabs = 2, .PaperBlanks = 2}},
    {.Id = PetrolInjectionKind,
     .Kind = K::List,
     .Word = word::PetrolInjectionKind,
     .SystemName = "EditCzasWtryskuPrzyObciazeniu",
     .LabelName = "LabelCzasWtryskuPrzyObciazeniu",
     .Label = "Rodzaj wtrysku benzyny",
     .LabelKey = 10330,
     .Description = MessageKey::MsgDescPetrolInjection,
     .Entries = kPetrolEntries,
     .ShownItem = PetrolInjectionItem,
     .SetItem = SetPetrolInjectionKind,
     .InitialItem = 0,
     .Group = "GroupBoxPar1",
     .WriteOn = W::LeaveAndEnterRelease,
     .ShownFrom = kTimeBase,
     .ListedName = "PetrolInjectionKind",
     .Meaning = "petrol injection kind",
     .ListedUnit = "item",
     .ListedText = petrolKindListed,
     .Report = {.Line = 33, .Tabs = 2}},
    {.Id = MinReducerTemp,
     .Word = word::MinReducerTemp,
     .SystemName = "EditMinTempPrzel",
     .LabelName = "LabelMinTempPrzel",
     .Label = "Temperatura przejscia na gaz",
     .LabelKey = 10340,
     .Description = MessageKey::MsgDescMinReducerTemp,
     .Unit = "[°C]",
     .InitialText = "30",
     .Group = "GroupBoxPar1",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ListedName = "MinReducerTemp",
     .Meaning = "minimum reducer temperature for switching to gas",
     .ListedUnit = "degC",
     .Report = {.Line = 20, .Tabs = 2}},
    {.Id = SwitchMode,
     .Kind = K::List,
     .Word = word::FallingSwitchDelta,
     .SystemName = "ComboBoxDeltaObrotow",
     .LabelName = "LabelDeltaObrotow",
     .Label = "Tryb przelaczania benzyna/gaz",
     .LabelKey = 10341,
     .Description = MessageKey::MsgDescSwitchMode,
     .Entries = kSwitchModeEntries,
     .ShownItem = switchModeItem,
     .InitialItem = 0,
     .Group = "GroupBoxPar1",
     .WriteOn = W::PickOnly,
     .Rule = R::SwitchMode,
     .Portion = 3},
    {.Id = SwitchRpm,
     .Word = word::SwitchRpm,
     .SystemName = "EditRPMprzelNaLPG",
     .LabelName = "LabelRPMprzelNaLPG",
     .Label = "Obroty przejscia na gaz",
     .LabelKey = 10345,
     .Description = MessageKey::MsgDescSwitchRpm,
     .Unit = "[obr./min]",
     .Shown = rpmText<word::SwitchRpm>,
     .SetNumber = SetSwitchRpm,
     .InitialText = "1500",
     .Group = "GroupBoxPar1",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ShownFrom = kIgnition,
     .ListedName = "SwitchRpm",
     .Meaning = "switch-over engine speed: gas above it",
     .ListedUnit = "rpm",
     .Report = {.Line = 21, .Tabs = 2}},
    {.Id = CommonCycles,
     .Word = word::CommonCycles,
     .SystemName = "EditWspolneCykle",
     .LabelName = "LabelWspolneCykle",
     .Label = "Nakl. paliw - liczba wspólnych cykli",
     .LabelKey = 10350,
     .Description = MessageKey::MsgDescCommonCycles,
     .Unit = "[cykle]",
     .InitialText = "0",
     .Group = "GroupBoxPar1",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ListedName = "CommonCycles",
     .Meaning = "injection cycles on petrol and gas together at the switch-over",
     .Report = {.Line = 22}},
    {.Id = GasEnrichment,
     .Word = word::GasEnrichment,
     .SystemName = "EditWzbogacanieMieszanki",
     .LabelName = "LabelWzbogacanie",
     .Label = "Wzbogacanie mieszanki gaz",
     .LabelKey = 10351,
     .Description = MessageKey::MsgDescCorrection,
     .Unit = "[%]",
     .Shown = enrichmentText,
     .SetNumber = number<SetGasEnrichment>,
     .Min = -99,
     .Max = 99,
     .InitialText = "+15",
     .Group = "GroupBoxPar1",
     .Filter = KeyFilter::SignedInteger,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ListedName = "GasEnrichment",
     .Meaning = "correction of the gas injection time against petrol",
     .ListedUnit = "%",
     .Report = {.Line = 23, .Colour = ReportColour::Red, .Tabs = 2}},
    {.Id = IdleCorrection,
     .Word = word::IdleCorrection,
     .SystemName = "EditPrzesuniecie",
     .LabelName = "LabelPrzesuniecieChar",
     .Label = "Korekta czasu wtrysku biegu jalowego",
     .LabelKey = 10352,
     .Description = MessageKey::MsgDescIdleCorrection,
     .Unit = "[ms]",
     .Shown = idleCorrectionText,
     .SetNumber = SetIdleCorrection,
     .Min = -4,
     .Max = 4,
     .Decimals = 2,
     .InitialText = "0,05",
     .Group = "GroupBoxPar1",
     .Filter = KeyFilter::SignedDecimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ShownFrom = kTimeBase,
     .ListedName = "IdleCorrection",
     .Meaning = "idle injection time correction",
     .ListedUnit = "ms",
     .Report = {.Line = 25, .Colour = ReportColour::Red, .Tabs = 4}},
    {.Id = MaxRpmEnabled,
     .Kind = K::Flag,
     .Word = word::ConfigFlags,
     .Bits = ConfigFlags::MaxRpmEnabled,
     .SystemName = "ComboBoxMaxRpm",
     .LabelName = "LabelMaxRPM2",
     .Label = "Maksymalne obroty silnika",
     .LabelKey = 10353,
     .Description = MessageKey::MsgDescMaxRpmSwitch,
     .Entries = kMaxRpmEntries,
     .ShownItem = flagItem<ConfigFlags::MaxRpmEnabled, 2>,
     .SetItem = SetMaxRpmEnabled,
     .InitialItem = 0,
     .Group = "GroupBoxPar1",
     .Report = {.Line = 26, .Joined = true}},
    {.Id = TurboEngine,
     .Kind = K::Flag,
     .Word = word::OptionFlags,
     .Bits = OptionFlags::TurboEngine,
     .SystemName = "ComboBoxTURBO",
     .LabelName = "LabelTurbo",
     .Label = "Turbo",
     .LabelKey = 10387,
     .Description = MessageKey::MsgDescTurbo,
     .Entries = kTurboEntries,
     .ShownItem = flagItem<OptionFlags::TurboEngine, 2>,
     .SetItem = SetTurboEngine,
     .InitialItem = 0,
     .Group = "GroupBoxPar1",
     .Enter = E::None,
     .Rule = R::TurboButton,
     .Portion = 2},
    // TabSheet3, GroupBoxPar2
    {.Id = MapKind,
     .Kind = K::Flag,
     .Word = word::OptionFlags,
     .Bits = OptionFlags::MapKind,
     .SystemName = "ComboBoxMapa",
     .LabelName = "LabelWzbogacanie2",
     .LabelKey = 10360,
     .Description = MessageKey::MsgDescInjectionMap,
     .Entries = kMapEntries,
     .ShownItem = flagItem<OptionFlags::MapKind, 3>,
     .InitialItem = 0,
     .Group = "GroupBoxPar2",
     .Hidden = true,
     .Rule = R::MapPage,
     .Report = {.Line = 24, .Colour = ReportColour::Red, .Alone = true}},
    {.Id = MaxRpm,
     .Word = word::MaxRpm,
     .SystemName = "EditMaxRpm",
     .LabelName = "LabelMaxRPM",
     .Label = "Maksymalne obroty silnika",
     .LabelKey = 10365,
     .Description = MessageKey::MsgDescMaxRpmThreshold,
     .Unit = "[obr./min]",
     .Shown = rpmText<word::MaxRpm>,
     .SetNumber = SetMaxRpm,
     .InitialText = "6500",
     .Group = "GroupBoxPar2",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ShownFrom = kIgnition,
     .ListedName = "MaxRpm",
     .Meaning = "maximum engine speed on gas",
     .ListedUnit = "rpm",
     .Report = {.Line = 26, .Tabs = 2}},
    {.Id = LevelRefresh,
     .Word = word::LevelRefresh,
     .SystemName = "EditOdswiezanieOczka",
     .LabelName = "LabelOdswiezanieOczka",
     .Label = "Odswiezanie oczka",
     .LabelKey = 10370,
     .Description = MessageKey::MsgDescLevelRefresh,
     .Unit = "[sek]",
     .Shown = levelRefreshText,
     .SetNumber = number<SetLevelRefresh>,
     .Max = 500,
     .Decimals = 1,
     .InitialText = "10,0",
     .Group = "GroupBoxPar2",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .ListedName = "LevelRefresh",
     .Meaning = "refresh time of the tank level display",
     .ListedUnit = "s",
     .Report = {.Line = 28, .Tabs = 3}},
    {.Id = ReserveSensorType,
     .Kind = K::Flag,
     .Word = word::ConfigFlags,
     .Bits = ConfigFlags::ReserveSensorType,
     .SystemName = "ComboBoxSzkielkoRezerwy",
     .LabelName = "LabelSzkielkoRezerwy",
     .Label = "Rodz. szkielka rezerwy",
     .LabelKey = 10371,
     .Description = MessageKey::MsgDescReserveSensor,
     .Entries = kReserveEntries,
     .ShownItem = flagItem<ConfigFlags::ReserveSensorType, 4>,
     .SetItem = SetReserveSensorType,
     .InitialItem = 3,
     .Group = "GroupBoxPar2",
     .Rule = R::ReservePresets,
     .Report = {.Line = 27, .Tabs = 2}},
    {.Id = Lambda1Type,
     .Kind = K::List,
     .Word = word::Lambda1Type,
     .SystemName = "ComboBoxSondaLambda1",
     .LabelName = "LabelSondaLambda1",
     .Label = "Sonda Lambda 1",
     .LabelKey = 10380,
     .Description = MessageKey::MsgDescLambda1,
     .Entries = kLambda1Entries,
     .ShownItem = wordItem<word::Lambda1Type, 5>,
     .SetItem = [](const TParameterImage &, int i) { return SetLambdaType(1, i); },
     .InitialItem = 0,
     .Group = "GroupBoxPar2",
     .Rule = R::LambdaGauges,
     .ListedName = "Lambda1Type",
     .Meaning = "lambda probe 1 type",
     .ListedUnit = "item",
     .Report = {.Line = 29, .Tabs = 3}},
    {.Id = Lambda2Type,
     .Kind = K::List,
     .Word = word::Lambda2Type,
     .SystemName = "ComboBoxSondaLambda2",
     .LabelName = "LabelSondaLambda2",
     .Label = "Sonda Lambda 2",
     .LabelKey = 10381,
     .Description = MessageKey::MsgDescLambda2,
     .Entries = kLambda2Entries,
     .ShownItem = wordItem<word::Lambda2Type, 5>,
     .SetItem = [](const TParameterImage &, int i) { return SetLambdaType(2, i); },
     .InitialItem = 0,
     .Group = "GroupBoxPar2",
     .Enter = E::ToAdvanced,
     .Rule = R::LambdaGauges,
     .ListedName = "Lambda2Type",
     .Meaning = "lambda probe 2 type",
     .ListedUnit = "item",
     .Report = {.Line = 30, .Tabs = 3}},
    {.Id = SensorTypeK,
     .Kind = K::Flag,
     .Word = word::OptionFlags,
     .Bits = OptionFlags::SensorTypeK,
     .SystemName = "ComboBoxRodzajCzTemp",
     .LabelName = "LambaRodzajCzTemp",
     .Label = "Czujnik temp. reduktora",
     .LabelKey = 10384,
     .Entries = kSensorEntries,
     .ShownItem = flagItem<OptionFlags::SensorTypeK, 2>,
     .SetItem = SetSensorTypeK,
     .InitialItem = 0,
     .Group = "GroupBoxPar2",
     .WriteOn = W::PickOnly,
     .Enter = E::None,
     .Portion = 2,
     .Report = {.Line = 31, .Tabs = 3, .WhileLabelShown = true}},
    {.Id = CngFuel,
     .Kind = K::Flag,
     .Word = word::OptionFlags,
     .Bits = OptionFlags::CngFuel,
     .SystemName = "ComboBoxCNGLPG",
     .LabelName = "LabelCNGLPG",
     .Label = "LPG , CNG",
     .LabelKey = 10391,
     .Entries = kFuelEntries,
     .SetItem = SetCngFuel,
     .InitialItem = 0,
     .Group = "GroupBoxPar2",
     .WriteOn = W::PickOnly,
     .Enter = E::None,
     .Hidden = true,
     .KeptWhenUnconfirmed = true},

    // TabSheet4, GroupBoxZPar1
    {.Id = ReducerVacuum,
     .Kind = K::Flag,
     .Word = word::ConfigFlags,
     .Bits = ConfigFlags::ReducerVacuum,
     .SystemName = "ComboBoxPodcisnienieReduktora",
     .LabelName = "LabelPodcisnienieReduktora",
     .Label = "Podcisnienie reduktora",
     .LabelKey = 10400,
     .Description = MessageKey::MsgDescVacuum,
     .Entries = kVacuumEntries,
     .ShownItem = flagItem<ConfigFlags::ReducerVacuum, 2>,
     .SetItem = SetReducerVacuum,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Report = {.Line = 32, .Tabs = 3}},
    {.Id = PressureOff,
     .Word = word::PressureOff,
     .SystemName = "EditCisnienieWylaczenia",
     .LabelName = "LabelCisnienieWylaczenia",
     .Label = "Cisnienie powrotu na benzyne",
     .LabelKey = 10405,
     .Description = MessageKey::MsgDescPressureOff,
     .Unit = "[Bar]",
     .Shown = barText<word::PressureOff>,
     .SetNumber = number<SetPressureOff>,
     .Min = 0.4,
     .Max = 3,
     .Decimals = 2,
     .MaxLength = 6,
     .InitialText = "1,40",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .Rule = R::PressurePairOff,
     .ListedName = "PressureOff",
     .Meaning = "gas pressure below which the controller returns to petrol",
     .ListedUnit = "bar",
     .Report = {.Line = 34, .Tabs = 2}},
    {.Id = PetrolReturnDelay,
     .Word = word::PetrolReturnDelay,
     .SystemName = "EditCzasPowrotuNaBenz",
     .LabelName = "LabelCzasPowrotuNaBenz",
     .Label = "Opóznienie powrotu na benzyne",
     .LabelKey = 10406,
     .Description = MessageKey::MsgDescPetrolReturnDelay,
     .Unit = "[sek]",
     .Shown = petrolReturnText,
     .SetNumber = number<SetPetrolReturnDelay>,
     .Min = 0.01,
     .Max = 500,
     .Decimals = 2,
     .MaxLength = 6,
     .InitialText = "0,25",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .Rule = R::ReturnDelayFloor,
     .ListedName = "PetrolReturnDelay",
     .Meaning = "delay of the return to petrol after the pressure drop",
     .ListedUnit = "s",
     .Report = {.Line = 35, .Tabs = 1}},
    {.Id = PressureBeep,
     .Word = word::PressureBeep,
     .SystemName = "EditCisnienieBeep",
     .LabelName = "LabelCisnienieBeep",
     .Label = "Syg. dzwiekowy ponizej cisn",
     .LabelKey = 10407,
     .Description = MessageKey::MsgDescPressureBeep,
     .Unit = "[Bar]",
     .Shown = barText<word::PressureBeep>,
     .SetNumber = number<SetPressureBeep>,
     .Min = 0.4,
     .Max = 3,
     .Decimals = 2,
     .MaxLength = 6,
     .InitialText = "1,5",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .Hidden = true,
     .Rule = R::PressurePairBeep,
     .ListedName = "PressureBeep",
     .Meaning = "gas pressure below which the low-gas beep sounds",
     .ListedUnit = "bar",
     .Report = {.Line = 36, .Tabs = 1}},
    {.Id = InjectorHeating,
     .Kind = K::Flag,
     .Word = word::ConfigFlags,
     .Bits = ConfigFlags::InjectorHeating,
     .SystemName = "ComboBoxRozgrzewanieWtryskiwacza",
     .LabelName = "LabelRozgrzewanieWtryskiwacza",
     .Label = "Rozgrzewanie wtryskiwacza",
     .LabelKey = 10408,
     .Description = MessageKey::MsgDescInjectorWarmUp,
     .Entries = kHeatingEntries,
     .ShownItem = flagItem<ConfigFlags::InjectorHeating, 2>,
     .SetItem = SetInjectorHeating,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Rule = R::HeatingEnables,
     .Report = {.Line = 37, .Tabs = 2}},
    {.Id = HeatingStrength,
     .Kind = K::List,
     .Word = word::HeatingStrength,
     .SystemName = "ComboBoxSilaRozgrzewaniaWtrysku",
     .LabelName = "LabelSilaRozgrzewaniaWtrysku",
     .Label = "Rodzaj rozgrzewania",
     .LabelKey = 10415,
     .Description = MessageKey::MsgDescWarmUpStrength,
     .Entries = kStrengthEntries,
     .ShownItem = wordItem<word::HeatingStrength, 4>,
     .SetItem = item<SetHeatingStrength>,
     .InitialItem = 1,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Rule = R::HeatingPulse,
     .ShownFrom = kHeatingPulses,
     .ListedName = "HeatingStrength",
     .Meaning = "injector heating strength",
     .ListedUnit = "item",
     .Report = {.Line = 37, .Joined = true}},
    {.Id = GasFrost,
     .Kind = K::List,
     .Word = word::GasFrostTemp,
     .SystemName = "ComboBoxMrozGaz",
     .LabelName = "LabelWylOdTemp",
     .Label = "Wyl. od niskiej temp. gazu",
     .LabelKey = 10425,
     .Description = MessageKey::MsgDescGasTempCutoff,
     .Entries = kGasFrostEntries,
     .ShownItem = gasFrostItem,
     .SetItem = SetGasFrostCutoff,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .ShownFrom = kFrostCutoffs,
     .ListedName = "GasFrostTemp",
     .Meaning = "gas temperature below which the controller returns to petrol",
     .ListedUnit = "degC",
     .ListedText = gasFrostListed,
     .Report = {.Line = 38, .Tabs = 1, .Prefix = "gazu "}},
    {.Id = ReducerFrost,
     .Kind = K::List,
     .Word = word::ReducerFrostTemp,
     .SystemName = "ComboBoxMrozRed",
     .LabelName = "LabelWylOdTemp2",
     .Label = "Wyl. od niskiej temp. red",
     .LabelKey = 10430,
     .Description = MessageKey::MsgDescReducerTempCutoff,
     .Entries = kReducerFrostEntries,
     .ShownItem = reducerFrostItem,
     .SetItem = SetReducerFrostCutoff,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .ShownFrom = kFrostCutoffs,
     .ListedName = "ReducerFrostTemp",
     .Meaning = "reducer temperature below which the controller returns to petrol",
     .ListedUnit = "degC",
     .ListedText = reducerFrostListed,
     .Report = {.Line = 39, .Tabs = 1, .Prefix = "reduktora ", .CaptionOf = GasFrost}},
    {.Id = MaxGasInjection,
     .Word = word::MaxGasInjection,
     .SystemName = "EditParametryMaxInj",
     .LabelName = "LabelEditParametryMaxInj",
     .Label = "Maksymalny czas wtrysku gazu",
     .LabelKey = 10901, // the injector dialog's caption: the report reads this label
     .Description = MessageKey::MsgDescMaxGasInjection,
     .Unit = "[ms]",
     .Shown = msText<word::MaxGasInjection, 1>,
     .SetNumber = SetMaxGasInjection,
     .Min = 1,
     .Max = 200,
     .Decimals = 1,
     .InitialText = "35",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .Hidden = true,
     .ShownFrom = kTimeBase,
     .ListedName = "MaxGasInjection",
     .Meaning = "maximum gas injection time",
     .ListedUnit = "ms",
     .Report = {.Line = 18, .Tabs = 1}},
    {.Id = MinInjectorOpening,
     .Word = word::MinInjectorOpening,
     .SystemName = "EditMinimalnyCzasWtrysku",
     .LabelName = "LabelEditMinimalnyCzasWtrysku",
     .Label = "Minimalne otwarcie wtrysku gazu",
     .LabelKey = 10902, // the injector dialog's caption: the report reads this label
     .Description = MessageKey::MsgDescMinInjectorOpening,
     .Unit = "[ms]",
     .Shown = msText<word::MinInjectorOpening, 1>,
     .SetNumber = SetMinInjectorOpening,
     .Min = 0.1,
     .Max = 10,
     .Decimals = 1,
     .InitialText = "1,30",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .PageKeys = true,
     .Hidden = true,
     .ShownFrom = kTimeBase,
     .ListedName = "MinInjectorOpening",
     .Meaning = "minimal opening time of a gas injector",
     .ListedUnit = "ms",
     .Report = {.Line = 19, .Tabs = 1}},
    {.Id = GasOnDelay,
     .Word = word::GasOnDelay,
     .SystemName = "EditOnTimeToInjTime",
     .LabelName = "LabelOnTimeToInjTime",
     .Label = "Opóznienie przejscia na gaz",
     .LabelKey = 10432,
     .Description = MessageKey::MsgDescGasOnDelay,
     .Unit = "[sek]",
     .Min = 0.01,
     .Max = 500,
     .Decimals = 2,
     .Scale = 1000,
     .MaxLength = 6,
     .InitialText = "2,5",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::Leave,
     .Enter = E::None,
     .ListedName = "GasOnDelay",
     .Meaning = "delay between opening the gas valves and starting the gas injectors",
     .ListedUnit = "s",
     .Report = {.Line = 40, .Tabs = 1}},
    {.Id = PressureFilter,
     .Kind = K::List,
     .Word = word::PressureFilter,
     .SystemName = "ComboBoxFiltrowanieCisnienia",
     .LabelName = "LabelFiltrowanieCisnienia",
     .Label = "Filtrowanie cisnienia",
     .LabelKey = 10433,
     .Description = MessageKey::MsgDescPressureFilter,
     .Entries = kFilterEntries,
     .ShownItem = wordItem<word::PressureFilter, 4>,
     .SetItem = item<SetPressureFilter>,
     .InitialItem = 2,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .ListedName = "PressureFilter",
     .Meaning = "filtering of the pressure display",
     .ListedUnit = "item",
     .Report = {.Line = 44, .Tabs = 3}},
    {.Id = BuzzerOff,
     .Kind = K::Flag,
     .Word = word::OptionFlags,
     .Bits = OptionFlags::BuzzerOff,
     .SystemName = "ComboBoxBuzzer",
     .LabelName = "LabelBoxBuzzer",
     .Label = "Sygnal dzwiekowy przelaczenia",
     .LabelKey = 10440,
     .Description = MessageKey::MsgDescBuzzer,
     .Entries = kBuzzerEntries,
     .ShownItem = flagItem<OptionFlags::BuzzerOff, 2>,
     .SetItem = SetBuzzerOff,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar1",
     .Report = {.Line = 45, .Alone = true}},

    // TabSheet4, GroupBoxZPar2
    {.Id = RpmDelta,
     .Kind = K::List,
     .Word = word::FallingSwitchDelta,
     .SystemName = "ComboBoxDeltaRpm",
     .LabelName = "LabelDeltaRpm",
     .Label = "Delta obr./min",
     .LabelKey = 10452,
     .Description = MessageKey::MsgDescRpmDelta,
     .Entries = kDeltaEntries,
     .ShownItem = rpmDeltaItem,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .WriteOn = W::PickOnly,
     .Rule = R::RpmDelta,
     .Portion = 3,
     .ShownFrom = kSpeedFall,
     .ListedName = "FallingSwitchDelta",
     .Meaning = "falling switch-over: RPM ticks below the switch-over speed, 0 rising",
     .ListedUnit = "rpm",
     .ListedText = fallingDeltaListed,
     .Report = {.Line = 47, .Tabs = 4}},
    {.Id = RpmSignalPower,
     .Word = word::RpmSignalPower,
     .SystemName = "EditMultiRpmPower",
     .LabelName = "LabelMultiRpmPower",
     .Label = "Moc sygnalu obrotów",
     .LabelKey = 10450,
     .Description = MessageKey::MsgDescRpmSignalFilter,
     .SetNumber = number<SetRpmSignalPower>,
     .Min = 1,
     .Max = 1000,
     .MaxLength = 3,
     .InitialText = "2",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::Leave,
     .PageKeys = true,
     .Rule = R::FilledByIdentity,
     .ListedName = "RpmSignalPower",
     .Meaning = "signal power of the engine-speed input"},
    {.Id = InjSignalPower,
     .Word = word::InjSignalPower,
     .SystemName = "EditSignalInj",
     .LabelName = "LabelSignalInj",
     .Label = "Moc sygnalu INJ",
     .LabelKey = 10451,
     .Description = MessageKey::MsgDescPetrolSignalFilter,
     .Shown = plainText<word::InjSignalPower>,
     .SetNumber = number<SetInjSignalPower>,
     .Min = 1,
     .Max = 1000,
     .MaxLength = 3,
     .InitialText = "2",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::Leave,
     .Enter = E::ToBasic,
     .Portion = 2,
     .ListedName = "InjSignalPower",
     .Meaning = "signal power of the petrol injector inputs"},
    {.Id = InjectorControl,
     .Kind = K::List,
     .Word = word::InjectorControl,
     .SystemName = "ComboBoxMocnoZaawansowane",
     .LabelName = "LabelComboBoxMocnoZaawansowane",
     .Label = "Ustawienie sterowania",
     .Description = MessageKey::MsgDescGasInjectorControl,
     .Entries = kControlEntries,
     .SetItem = item<SetInjectorControl>,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Hidden = true,
     .ListedName = "InjectorControl",
     .Meaning = "injector control settings",
     .ListedUnit = "item"},
    {.Id = FullOpening,
     .Word = word::FullOpening,
     .SystemName = "EditPelneOtwarcie",
     .LabelName = "LabelEditPelneOtwarcie",
     .Label = "Pelne otwarcie wtrysku:",
     .LabelKey = 10903, // the injector dialog's caption: the report reads this label
     .Description = MessageKey::MsgDescFullOpening,
     .Unit = "[ms]",
     .Shown = msText<word::FullOpening, 2>,
     .SetNumber = SetFullOpening,
     .Min = 1,
     .Max = 10,
     .Decimals = 2,
     .MaxLength = 6,
     .InitialText = "4,00",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .Enter = E::None,
     .Hidden = true,
     .ShownFrom = kTimeBase,
     .ListedName = "FullOpening",
     .Meaning = "full-opening (peak current) time of the gas injector",
     .ListedUnit = "ms",
     .Report = {.Line = 41, .Tabs = 3}},
    {.Id = HoldCurrent,
     .Word = word::HoldCurrent,
     .SystemName = "EditProcentowePodtrzymanie",
     .LabelName = "LabelEditProcentowePodtrzymanie",
     .Label = "Procentowe podtrzymanie:",
     .LabelKey = 10904, // the injector dialog's caption: the report reads this label
     .Description = MessageKey::MsgDescHoldCurrent,
     .Unit = "[%]",
     .Shown = [](const TParameterImage &image, char separator) { return HoldCurrentText(image, separator); },
     .SetNumber = number<SetHoldCurrent>,
     .Min = 20,
     .Max = 90,
     .Decimals = 1,
     .MaxLength = 6,
     .InitialText = "35",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Filter = KeyFilter::Digits,
     .WriteOn = W::LeaveAndEnterRelease,
     .Enter = E::None,
     .Hidden = true,
     .ListedName = "HoldCurrent",
     .Meaning = "hold current of the gas injector coil",
     .ListedUnit = "%",
     .Report = {.Line = 42, .Tabs = 2}},
    {.Id = InjectorDelay,
     .Word = word::InjectorDelay,
     .SystemName = "EditOpoznienieWtryskiwaczy",
     .LabelName = "LabelEditOpoznienieWtryskiwaczy",
     .Label = "Opóz. Zal. Wtrysku LPG do Ben:",
     .LabelKey = 10905, // the injector dialog's caption: the report reads this label
     .Description = MessageKey::MsgDescInjectorDelay,
     .Unit = "[ms]",
     .Shown = msText<word::InjectorDelay, 2>,
     .SetNumber = SetInjectorDelay,
     .Min = 0.01,
     .Max = 8,
     .Decimals = 2,
     .MaxLength = 6,
     .InitialText = "2,00",
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Filter = KeyFilter::Decimal,
     .WriteOn = W::LeaveAndEnterRelease,
     .Enter = E::None,
     .Hidden = true,
     .ShownFrom = kTimeBase,
     .ListedName = "InjectorDelay",
     .Meaning = "delay of the gas injector opening after the petrol injector",
     .ListedUnit = "ms",
     .Report = {.Line = 43, .Tabs = 1}},
    {.Id = ControlAlgorithm,
     .Kind = K::List,
     .Word = word::ControlAlgorithm,
     .SystemName = "ComboBoxAlgorytm",
     .LabelName = "LabelComboBoxAlgorytm",
     .Label = "Algorytm Sterowania",
     .Description = MessageKey::MsgDescAlgorithm,
     .Entries = kAlgorithmEntries,
     .ShownItem = wordItem<word::ControlAlgorithm, 2>,
     .SetItem = item<SetControlAlgorithm>,
     .InitialItem = 0,
     .Page = B::Advanced,
     .Group = "GroupBoxZPar2",
     .Hidden = true,
     .ListedName = "ControlAlgorithm",
     .Meaning = "control algorithm",
     .ListedUnit = "item"},
};

// Stops the build when an id is added without a row or a row without an id. It compares the counts
// only, so two rows in the wrong order still compile.
static_assert(std::size(kFields) == static_cast<std::size_t>(kParameterFieldCount));

} // namespace

// The span views the static table and copies nothing, so it stays valid for the whole run. Its
// positions are the FieldId values.
std::span<const TParameterField> ParameterFields() {
    return kFields;
}

// A direct array access with no range check, so the id has to be that of a real row. The reference
// stays valid for the whole run, and callers may keep it.
const TParameterField &FieldRow(FieldId id) {
    // The rows are kept in the order of the ids.
    return kFields[static_cast<std::size_t>(id)];
}

// Finds a row by its control's name with a linear search and an exact, case-sensitive comparison.
// The result is null when no row has that name, so callers have to test it.
const TParameterField *FieldNamed(std::string_view systemName) {
    const auto it =
        std::find_if(std::begin(kFields), std::end(kFields),
                     [systemName](const TParameterField &f) { return f.SystemName == systemName; });
    // Dereferencing and taking the address turns the iterator into a pointer into the static
    // table, which the caller does not own.
    return it == std::end(kFields) ? nullptr : &*it;
}

// Gives the text at a position in the row's list. The entry's Value plays no part: item 3 of
// kDeltaEntries is found as the fourth entry, not by its 300.
std::string EntryText(const TParameterField &field, int item) {
    // An item outside the list gives an empty string and not an error. This covers the -1 from
    // rpmDeltaItem as well as number rows, whose list has no entries at all.
    if (item < 0 || static_cast<std::size_t>(item) >= field.Entries.size())
        return std::string();
    return std::string(field.Entries[static_cast<std::size_t>(item)].Text);
}

// Gives the text a field holds before an image is shown. The table writes these numbers with a
// comma, so "1,40" becomes "1.40" when the separator is a point, and a whole number such as "30"
// passes unchanged.
std::string InitialText(const TParameterField &field, char separator) {
    std::string text(field.InitialText);
    std::replace(text.begin(), text.end(), ',', separator);
    return text;
}

// Turns a typed number into the word writes for its field. It returns a list because a setter may
// have to write more than one word; the general path below gives exactly one write.
TWordWrites NumberWrites(const TParameterField &field, const TParameterImage &image, float x) {
    // A row's own setter receives the number as typed. The limits and Scale below are skipped, so
    // Min and Max in such a row do not act here.
    if (field.SetNumber)
        return field.SetNumber(image, x);
    // Limits are compared in single precision, as the number typed is held.
    if (field.Min < field.Max) {
        // The float nearest to 0.01 is slightly smaller than the double 0.01, so comparing with
        // the double would count a typed 0.01 as below its own limit. After the cast both sides
        // are equal.
        const float low = static_cast<float>(field.Min);
        const float high = static_cast<float>(field.Max);
        // Out-of-range numbers move to the nearer limit and are not rejected: for GasOnDelay, with
        // limits 0.01 and 500, a typed 600 becomes 500. Rows whose Min is not below Max skip this
        // step.
        x = x < low ? low : x > high ? high : x;
    }
    // The product is formed in double precision after limiting, so the limits are in the unit the
    // user sees. For GasOnDelay, with a Scale of 1000, a typed 2.5 becomes 2500 in the word.
    return {TWordWrite{field.Word, TruncToEntry(static_cast<double>(x) * field.Scale)}};
}

// An empty result means that the row has no rule for showing an item, as with number fields,
// CngFuel and InjectorControl. A rule may also return an empty result or -1 itself, so a present
// value is not yet a valid list position.
std::optional<int> ShownItem(const TParameterField &field, const TParameterImage &image) {
    if (!field.ShownItem)
        return std::nullopt;
    return field.ShownItem(image);
}

// Gives the text a control shows for the image. An empty optional means that there is nothing to
// show from here, while an empty string is a real result meaning a list with no entry chosen;
// callers should keep the two apart.
std::optional<std::string> ShownText(const TParameterField &field, const TParameterImage &image,
                                     char separator) {
    if (field.Kind == FieldKind::Number) {
        // The row's rule comes first, because it may need other words of the image, such as the
        // ignition type for a speed, which plain scaling cannot take into account.
        if (field.Shown)
            return field.Shown(image, separator);
        // RpmSignalPower is the row this applies to. Its stored word may not be the plain scaled
        // number, so no text is guessed from it.
        if (field.SetNumber) // a field with a setter of its own and no display rule is filled elsewhere
            return std::nullopt;
        // The reverse of the scaling in NumberWrites. A GasOnDelay word of 2500 is multiplied by
        // 1/1000 and shown with two decimals, as 2,50 with a comma.
        return ScaledText(image[field.Word], 1.0 / field.Scale, field.Decimals, separator);
    }
    // Lists and flags go through the item index, so the text shown is the wording of the table's
    // entry and does not depend on the separator.
    const std::optional<int> item = ShownItem(field, image);
    if (!item)
        return std::nullopt;
    // An item of -1 gives an empty string here. That is how the RPM delta field appears while the
    // switch-over is set to rising.
    return EntryText(field, *item);
}

// Finds the row that describes a parameter word in the listing. The result is null for an index
// out of range and for words without a named row, such as the two flag words, whose bits belong to
// several fields.
const TParameterField *ListingField(int index) {
    // Built once, on the first call, and only read afterwards; the language makes this
    // initialisation safe with several threads. Later calls cost one array access and do not
    // search the table.
    static const std::array<const TParameterField *, kParameterWordCount> listing = [] {
        // The braces set every slot to null, so a word that no named row claims is reported as
        // having none.
        std::array<const TParameterField *, kParameterWordCount> out{};
        // Rows without a ListedName are passed over, which leaves the fall word to RpmDelta and
        // not to SwitchMode. If two named rows had the same word, the later one would replace the
        // earlier, so each word may have only one ListedName.
        for (const TParameterField &row : kFields)
            if (!row.ListedName.empty())
                out[static_cast<std::size_t>(row.Word)] = &row;
        return out;
    }();
    // Tested before the cast below, since the index comes from the caller and may be negative or
    // past the last word.
    if (index < 0 || index >= kParameterWordCount)
        return nullptr;
    return listing[static_cast<std::size_t>(index)];
}

// Gives the listing text of a row's word. Unlike ShownText it returns a string in every case,
// falling back to the raw number where the control would show nothing or an empty choice.
std::string ListedValueText(const TParameterField &field, const TParameterImage &image, char separator) {
    // Rows whose word says more than one entry can, such as the frost limits and the speed fall,
    // build the whole text themselves.
    if (field.ListedText)
        return field.ListedText(image, separator);
    const std::int32_t value = image[field.Word];
    // ShownText returns nothing for RpmSignalPower, so the listing prints that word's plain number
    // in its place.
    if (field.Kind == FieldKind::Number)
        return ShownText(field, image, separator).value_or(std::to_string(value));
    const int count = static_cast<int>(field.Entries.size());
    // Without a rule in the row, the whole word is taken as the list position, as InjectorControl
    // needs. This fits only lists that have the word to themselves, not flags that share one.
    const std::optional<int> item = field.ShownItem ? field.ShownItem(image) : ListItem(value, count);
    // Both ends are tested because a rule can return -1 or an item past the list. EntryText would
    // turn either into an empty string and hide the stored value.
    if (item && *item >= 0 && *item < count)
        return EntryText(field, *item);
    // Keeps the stored number visible when no entry fits: a word of 9 without an item reads "9 (no
    // item)".
    return std::to_string(value) + " (no item)";
}

} // namespace orventa::params
