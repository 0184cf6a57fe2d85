#pragma once
// The car record kept in the controller's record words: a 120-byte text area (words 0..59, high
// byte first) with registration number, make, model, description and installation date, and two
// words of engine facts (word 62: layout, cylinders, nozzle; word 63: capacity and the marker that
// says whether this system ever saved the record). The car data dialog shows and edits a copy.

#include "link/serial_link.h"
#include "text/message_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::service {

inline constexpr std::size_t kCarTextAreaSize = 120;
inline constexpr int kCarTextWordCount = 60;   // record words 0..59 carry the text area
inline constexpr int kCarReadWordCount = 61;   // the read asks for words 0..60
inline constexpr std::size_t kCarTextEnd = 80; // the zero byte after the date
inline constexpr std::uint8_t kEngineRecordWord = 62;
inline constexpr std::uint8_t kCapacityRecordWord = 63;
inline constexpr std::uint32_t kNotSavedMarker = 255;

enum class CarTextField {
    RegistrationNumber,
    Make,
    Model,
    Description,
    InstallYear,
    InstallMonth,
    InstallDay
};

struct TCarTextFieldLayout {
    std::size_t Offset;
    std::size_t Length;
};
TCarTextFieldLayout CarTextFieldLayout(CarTextField field);

struct TCarData {
    std::array<std::uint8_t, kCarTextAreaSize> CarTextArea{};
    std::uint32_t EngineWord = 0x030A;   // layout 0, 4 cylinders, nozzle 1,50 mm
    std::uint32_t CapacityWord = 0x19FF; // 1,60 L, never saved

    std::uint32_t CylinderLayout() const { return (EngineWord >> 12) & 0x0F; }
    std::uint32_t CylinderCount() const { return (EngineWord >> 8) & 0x0F; }
    std::uint32_t NozzleDiameter() const { return EngineWord & 0xFF; }
    std::uint32_t EngineCapacity() const { return (CapacityWord >> 8) & 0xFF; }
    std::uint32_t SavedMarker() const { return CapacityWord & 0xFF; }
};

// True while the record was never saved by this system (marker 255): every full read then ends
// with the question "Nie Zapisano Danych Samochodu!!! ...".
bool CarDataNotSaved(const TCarData &data);

// The four drop-downs of the dialog.
enum class CarCombo {
    Layout,    // ComboBox2: "R - Rzędowy", "V - Widlasty", "B - Boxer", "W"
    Cylinders, // ComboBox3: "1" .. "8"
    Capacity,  // ComboBox1: "0,35 L" .. "7,00 L" in steps of 0,05 L (134 entries)
    Nozzle,    // ComboBox4: "1,00mm" .. "5,00mm" in steps of 0,05 mm (81 entries)
};
const std::vector<std::string> &CarComboEntries(CarCombo combo);
// The entry, or "Brak Danej" (MsgNoData) when no entry is chosen or the index is beyond the entries.
std::string CarComboText(CarCombo combo, std::optional<int> index, const text::TMessageTable &messages);

// What the dialog holds: the texts of its seven fields (UTF-8) and the chosen entry of each
// drop-down (nullopt: none chosen, the drop-down shows "Brak Danej" or typed text).
struct TCarDataFields {
    std::string NrRejEdit;
    std::string MarkaEdit;
    std::string ModelEdit;
    std::string OpisEdit;
    std::string DataRokEdit;
    std::string DataMiesEdit;
    std::string DataDzienEdit;
    std::optional<int> ComboBox2 = 0;  // layout "R - Rzędowy"
    std::optional<int> ComboBox3 = 3;  // cylinders "4"
    std::optional<int> ComboBox1 = 25; // capacity "1,60 L"
    std::optional<int> ComboBox4 = 0;  // nozzle "1,00mm"

    bool operator==(const TCarDataFields &) const = default;
};

// A text field of the record as the dialog shows it: the field's bytes (code page 1250) up to its
// width or the first zero byte, trailing blanks kept.
std::string CarTextFieldText(const TCarData &data, CarTextField field);
// The held texts into the dialog's seven text fields (the view and engine-data menus do this).
void ShowCarTexts(const TCarData &data, TCarDataFields &fields);
// The held engine facts into the drop-downs; an index beyond a drop-down's entries chooses none.
void ShowCarEngineData(const TCarData &data, TCarDataFields &fields);

// The date checks on leaving a field: a year of 3 characters or fewer becomes "2005" with "Wpisz
// Rok (4 cyfry)"; a month or day of one character or none becomes "01" with "Wpisz Miesiąc (2
// cyfry)" or "Wpisz dzień (2 cyfry)". Only lengths are tested. Returns the message to show.
enum class CarDateField { Year, Month, Day };
std::optional<std::string> CheckCarDateOnExit(CarDateField field, std::string &text);

// "&Zapisz": a year shorter than 4 characters becomes "2006", a month or day shorter than 2
// becomes "01" (in the fields too); then bytes 0..79 of the text area are the seven fields padded
// with blanks to their widths and byte 80 is zero. Bytes 81..119 keep what was last read. Text is
// converted to code page 1250 and cut to the field's width, so no field runs into the next.
void BuildCarTextArea(TCarDataFields &fields, TCarData &data);

// Word 62 = layout × 4096 + cylinders × 256 + nozzle; word 63 = capacity × 256 (marker 0). A
// drop-down without a chosen entry (or with an index beyond its entries) puts all ones in its own
// field only.
std::uint32_t PackEngineWord(const TCarDataFields &fields);
std::uint32_t PackCapacityWord(const TCarDataFields &fields);

// The read of the full parameter read: 'P' 0..60 into the text area (word 60 lies beyond it and
// is dropped), then 'P' 62 and 'P' 63. Only valid replies that echo the index change the held
// bytes or words. `step` is called after each of words 0..60.
// `unanswered` hears the index of every record word whose reply failed (it keeps its bytes).
void CarDataRead(link::TSerialLink &link, TCarData &data, const std::function<void()> &step = {},
                 const std::function<void(int)> &unanswered = {});

// Words 62 and 63 with their pauses (about 100 ms).
void WriteCarEngineWords(link::TSerialLink &link, const TCarData &data);
// Words 0..59 of the text area, 30 ms before each 'M' and each 'U' (about 3.6 s).
void WriteCarTextArea(link::TSerialLink &link, const TCarData &data);

// "&Zapisz" in the engine-data mode ("Zapisz Dane Samochodu do Sterownika"): the held text area is
// rebuilt from the fields as every "&Zapisz" does, the drop-downs are packed (marker 0), and only
// words 62 and 63 are written; the texts in the controller stay as they are.
void SaveCarEngineData(link::TSerialLink &link, TCarData &data, TCarDataFields &fields);
// The full entry's "&Zapisz": builds the text area, packs and writes words 62 and 63, then the
// text area.
void SaveCarDataFull(link::TSerialLink &link, TCarData &data, TCarDataFields &fields);

// A saved record taken back or made again: `record` becomes the held record and is written with the
// commands of the save it undoes (words 62 and 63, and the text area when `texts`); with a
// controller that answers, the written words are then read back. Returns the record words the
// controller did not confirm (empty: all confirmed, or nobody to ask).
std::vector<int> RestoreCarRecord(link::TSerialLink &link, TCarData &data, const TCarData &record,
                                  bool texts);
bool SameCarRecord(const TCarData &a, const TCarData &b);

// The three ways the dialog opens.
enum class CarDataDialogMode {
    ViewOnly,   // "Odczytaj Dane Samochodu Ze Sterownika": nothing enabled, no "&Zapisz"
    EngineOnly, // "Zapisz Dane Samochodu do Sterownika": drop-downs only
    Full,       // after the not-saved question: everything; leaving without saving ends the program
};
struct TCarDataDialogControls {
    bool TextsEnabled = false;
    bool CombosEnabled = false;
    bool SaveVisible = false;

    bool operator==(const TCarDataDialogControls &) const = default;
};
TCarDataDialogControls CarDataDialogControls(CarDataDialogMode mode);

// Enter in the dialog moves the focus along NrRejEdit, ComboBox2, ComboBox3, ComboBox1, ComboBox4,
// DataRokEdit, DataMiesEdit, DataDzienEdit, MarkaEdit, ModelEdit, OpisEdit; a text field that is
// empty keeps the focus; Enter in a filled OpisEdit presses "&Zapisz" (ButOK is returned).
enum class CarDialogControl {
    NrRejEdit,
    ComboBox2,
    ComboBox3,
    ComboBox1,
    ComboBox4,
    DataRokEdit,
    DataMiesEdit,
    DataDzienEdit,
    MarkaEdit,
    ModelEdit,
    OpisEdit,
    ButOK,
};
CarDialogControl CarDialogEnter(CarDialogControl control, std::string_view text);

} // namespace orventa::service
