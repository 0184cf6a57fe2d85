#pragma once
// One row per field of the two parameter pages: which word or bit field it holds, the names of its
// control and label, the language keys of its caption and list entries, its description, unit,
// kind, how a word becomes the text or item shown and how a number or item becomes words (the
// setter), its range, decimals, list entries, initial and factory value, page and group, key filter,
// when it writes, how the terminal tool lists its word and where the report shows it. The pages, the
// report, the terminal tool's listings (through the parameter catalogue) and the language key checks
// read these rows; rules that change several words or page state are named functions a row points
// to.

#include "params/key_filter.h"
#include "params/parameter_image.h"
#include "params/word_write.h"
#include "text/message_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orventa::params {

enum class FieldId {
    // TabSheet3
    InjectorType,
    IgnitionType,
    PetrolInjectionKind,
    MinReducerTemp,
    SwitchMode,
    SwitchRpm,
    CommonCycles,
    GasEnrichment,
    IdleCorrection,
    MaxRpmEnabled,
    TurboEngine,
    MapKind,
    MaxRpm,
    LevelRefresh,
    ReserveSensorType,
    Lambda1Type,
    Lambda2Type,
    SensorTypeK,
    CngFuel,
    // TabSheet4
    ReducerVacuum,
    PressureOff,
    PetrolReturnDelay,
    PressureBeep,
    InjectorHeating,
    HeatingStrength,
    GasFrost,
    ReducerFrost,
    MaxGasInjection,
    MinInjectorOpening,
    GasOnDelay,
    PressureFilter,
    BuzzerOff,
    RpmDelta,
    RpmSignalPower,
    InjSignalPower,
    InjectorControl,
    FullOpening,
    HoldCurrent,
    InjectorDelay,
    ControlAlgorithm,
};
inline constexpr int kParameterFieldCount = static_cast<int>(FieldId::ControlAlgorithm) + 1;

enum class FieldKind {
    Number, // a number field
    List,   // a list whose item is (or stands for) a whole word
    Flag,   // a list whose item is a bit field of a flag word
};

enum class FieldPage { Basic, Advanced }; // TabSheet3, TabSheet4

// When the field's setter runs. A list's setter also runs whenever an item is picked.
enum class FieldWrite {
    PickOnly,             // a list: only when an item is picked
    Leave,                // when the control is left
    LeaveAndEnterRelease, // when the control is left and when Enter is released on it
};

// What Enter does on the control.
enum class FieldEnter { None, Next, ToAdvanced, ToBasic };

// A rule beyond storing one value, carried out by the named function of setters.h and the page
// state the pages keep.
enum class FieldRule {
    None,
    InjectorPresets,  // ChangeInjectorType: the four injector words and the "USTAW" button
    IgnitionReencode, // ChangeIgnitionType: the RPM axis, then words 14 and 44 anew
    SwitchMode,       // ChangeSwitchMode: word 53 and the delta list's state
    RpmDelta,         // SetRpmDelta: word 53 from the switch-over speed shown
    ReservePresets,   // SetReserveSensorType: words 30..33 and the "USTAW" button
    TurboButton,      // SetTurboEngine, the maps' band limit and the "USTAW" button
    HeatingEnables,   // SetInjectorHeating enables the strength list
    HeatingPulse,     // SetHeatingStrength: words 42 and 43
    LambdaGauges,     // SetLambdaType, then the probe's gauges
    MapPage,          // shows the map page of the kind; stores nothing
    PressurePairOff,  // leaving: LeavePressureOff (the beep pressure follows)
    PressurePairBeep, // leaving: LeavePressureBeep (the return pressure follows)
    ReturnDelayFloor, // leaving: LeavePetrolReturnDelay (below 0.1 the field shows 0.1)
    FilledByIdentity, // shown from the controller data read, not from the image
};

// Where the configuration report shows a field. The report writes its parameter lines in the order
// of Line (the report's own line numbers, 16 to 47); a row not in the report has Line 0. Red and
// purple are the two colours of the parameter part.
enum class ReportColour { Purple, Red };
struct TReportPlace {
    int Line = 0;
    ReportColour Colour = ReportColour::Purple;
    int Tabs = 0;        // tabs between the caption and the value; 0: one blank
    int PaperBlanks = 1; // blanks between them on the printed page
    bool Alone = false;  // the value alone, without a caption
    // The value continues the line of the row before it with the same Line, after " - ".
    bool Joined = false;
    std::string_view Prefix{}; // written before the value ("gazu ")
    // The caption of that field's label in place of the field's own (the two frost lines share one).
    std::optional<FieldId> CaptionOf{};
    // The line is written only while the field's label is visible.
    bool WhileLabelShown = false;
};

// An entry of a list: its default text, the language key that replaces it (0: none) and the value
// it stands for (the item itself for most lists, a temperature, a speed fall or a time in ms).
struct TFieldEntry {
    std::string_view Text{};
    int LanguageKey = 0;
    int Value = 0;
};

struct TParameterField {
    FieldId Id{};
    FieldKind Kind = FieldKind::Number;
    int Word = 0;                     // the word the field changes first
    std::optional<TFlagField> Bits{}; // the bit field of a Flag
    std::string_view SystemName{};    // the control's object name
    std::string_view LabelName{};     // its label's object name ("" without a label)
    std::string_view Label{};         // the label's default caption
    int LabelKey = 0;                 // the language key of the caption (0: none)
    std::optional<text::MessageKey> Description{};
    std::string_view Unit{}; // as the report writes it: "[ms]", "" for none

    // Number fields: the text shown for the image (null: filled from elsewhere), the setter of the
    // number typed, the range the setter limits to, the decimals shown. A plain field has no setter
    // of its own: the number typed is limited to Min..Max (when Min < Max), multiplied by Scale and
    // truncated into Word; the word divided by Scale is shown with Decimals (unless Shown says
    // otherwise).
    std::string (*Shown)(const TParameterImage &image, char separator) = nullptr;
    TWordWrites (*SetNumber)(const TParameterImage &image, float x) = nullptr;
    double Min = 0;
    double Max = 0;
    int Decimals = 0;
    double Scale = 1;
    int MaxLength = 0; // at most this many characters (0: no limit)

    // Lists: the entries, the item shown for the image (nullopt: the selection stays as it is; -1:
    // none), and the setter of an item picked (null where the rule does it).
    std::span<const TFieldEntry> Entries{};
    std::optional<int> (*ShownItem)(const TParameterImage &image) = nullptr;
    TWordWrites (*SetItem)(const TParameterImage &image, int item) = nullptr;

    // The text or item the control shows before any read; in a text, ',' stands for the user's
    // decimal separator.
    std::string_view InitialText{};
    int InitialItem = 0;

    FieldPage Page = FieldPage::Basic;
    std::string_view Group{}; // the group box's object name
    KeyFilter Filter = KeyFilter::None;
    FieldWrite WriteOn = FieldWrite::Leave;
    FieldEnter Enter = FieldEnter::Next;
    bool PageKeys = false; // Page Down / Page Up move to the next / previous control
    bool Hidden = false;   // never visible: storage for the dialogs and presets
    FieldRule Rule = FieldRule::None;
    // The portion of ShowParameters (1..3) that shows the field; a later portion may read what an
    // earlier one showed.
    int Portion = 1;

    // The words besides Word that the shown text or item is computed from: the ignition type for
    // engine speeds, the time base in the configuration flags for injection times, the switch-over
    // speed for the speed fall, the enabling bit for the frost cut-offs, the pulse words the heating
    // list stands for. After a read that left Word or one of these unconfirmed the control shows no
    // value, unless it never shows a value read (KeptWhenUnconfirmed).
    std::span<const int> ShownFrom{};
    bool KeptWhenUnconfirmed = false;

    // The terminal tool's listing of the word (show, diff, history diff): the word's name
    // ("SwitchRpm"; empty where another row or the catalogue lists the word), its meaning and the
    // unit written after the value ("rpm", "ms", "bar", "%", "s", "degC", "item" or ""). The value
    // listed is what the page shows (a list's entry, or the number with "(no item)" for a value no
    // entry stands for), or ListedText where the listing says more than the control.
    std::string_view ListedName{};
    std::string_view Meaning{};
    std::string_view ListedUnit{};
    std::string (*ListedText)(const TParameterImage &image, char separator) = nullptr;

    // Where the report shows the field; its unit there is Unit.
    TReportPlace Report{};
};

// Every row in the pages' tab order, TabSheet3 first.
std::span<const TParameterField> ParameterFields();
const TParameterField &FieldRow(FieldId id);
// The row of a control by its object name; null for a control that is no field.
const TParameterField *FieldNamed(std::string_view systemName);

// The default text of entry `item` of a list ("" for no selection or an item it does not have).
std::string EntryText(const TParameterField &field, int item);
// The text a field shows before any read, with `separator` for ','.
std::string InitialText(const TParameterField &field, char separator);
// What a field shows for the image: a number field's text, a list's item text. nullopt where the
// control keeps what it showed (a list with no item for the value, a field filled from elsewhere).
std::optional<std::string> ShownText(const TParameterField &field, const TParameterImage &image,
                                     char separator);
// The words a number typed into a field writes: its row's setter, or for a plain field the number
// limited to the row's range and scaled into its word.
TWordWrites NumberWrites(const TParameterField &field, const TParameterImage &image, float x);
// The item a list shows for the image (-1: no selection; nullopt: unchanged).
std::optional<int> ShownItem(const TParameterField &field, const TParameterImage &image);
// The row that lists word `index` for the terminal tool; null for a word no field lists (the
// parameter catalogue describes those).
const TParameterField *ListingField(int index);
// Word `field.Word` in user units, as the terminal tool lists it.
std::string ListedValueText(const TParameterField &field, const TParameterImage &image, char separator);

} // namespace orventa::params
