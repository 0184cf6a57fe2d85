/*
 * Converts the car record between the dialog's fields and the controller's words, and moves it
 * over the link. The record is a text area of fixed-width fields plus an engine word and a
 * capacity word that hold list indexes. Reading runs CarDataRead, then the two Show functions;
 * saving builds the text area and packs both words in TCarData before the Write functions send
 * them. Texts are UTF-8 in the fields and CP1250 in the record.
 */
#include "service/car_data.h"

#include "link/confirmed_read.h"
#include "link/exchanges.h"
#include "link/write_groups.h"
#include "service/cp1250_text.h"

#include <algorithm>

namespace orventa::service {

namespace {

// Values are counted in hundredths as integers, in steps of 5, so no rounding enters the texts.
// Starting from 100, i = 1 gives v = 105 and frac = 5, which needs the extra "0" to read "1,05mm".
std::vector<std::string> hundredthsEntries(int first, int count, const char *unit) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        const int v = first + 5 * i;
        const int frac = v % 100;
        entries.push_back(std::to_string(v / 100) + "," + (frac < 10 ? "0" : "") + std::to_string(frac) +
                          unit);
    }
    return entries;
}

// allOnes is the mark for no choice and fills the field's whole width: 4 bits for 0x0F, 8 for
// 0xFF. It lies beyond the end of each list, so validIndex reads it back as no selection.
struct ComboField {
    int shift;
    std::uint32_t allOnes;
};

// Where each drop-down's index lives: word 62 for layout, cylinders and nozzle, word 63 for capacity.
ComboField comboField(CarCombo combo) {
    switch (combo) {
    case CarCombo::Layout:
        return {12, 0x0F};
    case CarCombo::Cylinders:
        return {8, 0x0F};
    case CarCombo::Capacity:
        return {8, 0xFF};
    case CarCombo::Nozzle:
        break;
    }
    return {0, 0xFF};
}

std::optional<int> validIndex(CarCombo combo, std::optional<std::uint32_t> index) {
    if (!index || *index >= CarComboEntries(combo).size())
        return std::nullopt;
    return static_cast<int>(*index);
}

std::uint32_t packed(CarCombo combo, std::optional<int> index) {
    const auto field = comboField(combo);
    const auto chosen =
        index && *index >= 0 ? validIndex(combo, static_cast<std::uint32_t>(*index)) : std::nullopt;
    return (chosen ? static_cast<std::uint32_t>(*chosen) : field.allOnes) << field.shift;
}

void putField(TCarData &data, CarTextField field, std::string_view text) {
    const auto layout = CarTextFieldLayout(field);
    // The conversion comes first, since the field's length counts CP1250 bytes. The resize then
    // cuts a long text and pads a short one with blanks, so exactly Length bytes are written: the
    // neighbouring field stays untouched and nothing of an older, longer text is left.
    auto bytes = Utf8ToCp1250(text);
    bytes.resize(layout.Length, ' ');
    std::copy(bytes.begin(), bytes.end(), data.CarTextArea.begin() + layout.Offset);
}

void fillShortText(std::string &text, std::size_t minimum, const char *replacement) {
    if (Utf8Length(text) < minimum)
        text = replacement;
}

} // namespace

// The fields lie end to end, each offset being the previous offset plus its length, from 0 up to
// 78 + 2 = 80. Changing one length moves the fields after it and makes records already stored read
// wrongly.
TCarTextFieldLayout CarTextFieldLayout(CarTextField field) {
    switch (field) {
    case CarTextField::RegistrationNumber:
        return {0, 12};
    case CarTextField::Make:
        return {12, 15};
    case CarTextField::Model:
        return {27, 15};
    case CarTextField::Description:
        return {42, 30};
    case CarTextField::InstallYear:
        return {72, 4};
    case CarTextField::InstallMonth:
        return {76, 2};
    case CarTextField::InstallDay:
        break;
    }
    return {78, 2};
}

bool CarDataNotSaved(const TCarData &data) {
    return data.SavedMarker() == kNotSavedMarker;
}

// The record stores an entry's position, so inserting or reordering entries changes what stored
// records mean. A 4-bit list can hold 15 entries at most, as index 15 means no choice.
const std::vector<std::string> &CarComboEntries(CarCombo combo) {
    static const std::vector<std::string> layout = {"R - Rzędowy", "V - Widlasty", "B - Boxer", "W"};
    static const std::vector<std::string> cylinders = {"1", "2", "3", "4", "5", "6", "7", "8"};
    static const std::vector<std::string> capacity = hundredthsEntries(35, 134, " L");
    static const std::vector<std::string> nozzle = hundredthsEntries(100, 81, "mm");
    switch (combo) {
    case CarCombo::Layout:
        return layout;
    case CarCombo::Cylinders:
        return cylinders;
    case CarCombo::Capacity:
        return capacity;
    case CarCombo::Nozzle:
        break;
    }
    return nozzle;
}

std::string CarComboText(CarCombo combo, std::optional<int> index, const text::TMessageTable &messages) {
    const auto &entries = CarComboEntries(combo);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= entries.size())
        return messages.MessageText(text::MessageKey::MsgNoData);
    return entries[static_cast<std::size_t>(*index)];
}

std::string CarTextFieldText(const TCarData &data, CarTextField field) {
    const auto layout = CarTextFieldLayout(field);
    const auto *first = data.CarTextArea.data() + layout.Offset;
    // The text ends at the first zero byte or at the field's end. Blanks do not end it, so the
    // padding goes into the conversion too.
    const auto *last = std::find(first, first + layout.Length, std::uint8_t(0));
    return Cp1250ToUtf8(first, static_cast<std::size_t>(last - first));
}

void ShowCarTexts(const TCarData &data, TCarDataFields &fields) {
    fields.NrRejEdit = CarTextFieldText(data, CarTextField::RegistrationNumber);
    fields.MarkaEdit = CarTextFieldText(data, CarTextField::Make);
    fields.ModelEdit = CarTextFieldText(data, CarTextField::Model);
    fields.OpisEdit = CarTextFieldText(data, CarTextField::Description);
    fields.DataRokEdit = CarTextFieldText(data, CarTextField::InstallYear);
    fields.DataMiesEdit = CarTextFieldText(data, CarTextField::InstallMonth);
    fields.DataDzienEdit = CarTextFieldText(data, CarTextField::InstallDay);
}

void ShowCarEngineData(const TCarData &data, TCarDataFields &fields) {
    fields.ComboBox2 = validIndex(CarCombo::Layout, data.CylinderLayout());
    fields.ComboBox3 = validIndex(CarCombo::Cylinders, data.CylinderCount());
    fields.ComboBox1 = validIndex(CarCombo::Capacity, data.EngineCapacity());
    fields.ComboBox4 = validIndex(CarCombo::Nozzle, data.NozzleDiameter());
}

// Returns nothing and leaves the text alone when it is long enough; otherwise it replaces the text
// and returns the message to show. The number of characters decides: "05" as a year becomes
// "2005".
std::optional<std::string> CheckCarDateOnExit(CarDateField field, std::string &text) {
    const std::size_t length = Utf8Length(text);
    switch (field) {
    case CarDateField::Year:
        if (length > 3)
            return std::nullopt;
        text = "2005";
        return "Wpisz Rok (4 cyfry)";
    case CarDateField::Month:
        if (length > 1)
            return std::nullopt;
        text = "01";
        return "Wpisz Miesiąc (2 cyfry)";
    case CarDateField::Day:
        break;
    }
    if (length > 1)
        return std::nullopt;
    text = "01";
    return "Wpisz dzień (2 cyfry)";
}

void BuildCarTextArea(TCarDataFields &fields, TCarData &data) {
    // Short dates are replaced in the caller's fields, so these match what is stored, and this
    // must happen before putField copies them.
    fillShortText(fields.DataRokEdit, 4, "2006");
    fillShortText(fields.DataMiesEdit, 2, "01");
    fillShortText(fields.DataDzienEdit, 2, "01");
    putField(data, CarTextField::RegistrationNumber, fields.NrRejEdit);
    putField(data, CarTextField::Make, fields.MarkaEdit);
    putField(data, CarTextField::Model, fields.ModelEdit);
    putField(data, CarTextField::Description, fields.OpisEdit);
    putField(data, CarTextField::InstallYear, fields.DataRokEdit);
    putField(data, CarTextField::InstallMonth, fields.DataMiesEdit);
    putField(data, CarTextField::InstallDay, fields.DataDzienEdit);
    data.CarTextArea[kCarTextEnd] = 0;
}

// Nozzle takes bits 0 to 7, cylinders 8 to 11 and layout 12 to 15, so the parts do not overlap.
// Layout 0, cylinders 3 and nozzle 20 ("2,00mm") give 0x0314.
std::uint32_t PackEngineWord(const TCarDataFields &fields) {
    return packed(CarCombo::Layout, fields.ComboBox2) | packed(CarCombo::Cylinders, fields.ComboBox3) |
           packed(CarCombo::Nozzle, fields.ComboBox4);
}

std::uint32_t PackCapacityWord(const TCarDataFields &fields) {
    return packed(CarCombo::Capacity, fields.ComboBox1);
}

// An unanswered word is reported by its number and reading goes on; its old value stays in data,
// so a partly answered read mixes old and new. step runs once per word of the first loop, answered
// or not, but not for the last two words.
void CarDataRead(link::TSerialLink &link, TCarData &data, const std::function<void()> &step,
                 const std::function<void(int)> &unanswered) {
    auto failed = [&](int index) {
        if (unanswered)
            unanswered(index);
    };
    for (int i = 0; i < kCarReadWordCount; ++i) {
        const auto value = link::ExchangeRecordWord(link, static_cast<std::uint8_t>(i));
        if (!value && i < kCarTextWordCount)
            failed(i);
        // Word 60 lies beyond the text area: it is asked for, and dropped.
        if (value && i < kCarTextWordCount) {
            // The high byte comes first: 0x5758 stores 0x57, then 0x58, and WriteCarTextArea joins
            // them in the same order.
            data.CarTextArea[2 * i] = static_cast<std::uint8_t>(*value >> 8);
            data.CarTextArea[2 * i + 1] = static_cast<std::uint8_t>(*value & 0xFF);
        }
        if (step)
            step();
    }
    if (const auto engine = link::ExchangeRecordWord(link, kEngineRecordWord))
        data.EngineWord = *engine;
    else
        failed(kEngineRecordWord);
    if (const auto capacity = link::ExchangeRecordWord(link, kCapacityRecordWord))
        data.CapacityWord = *capacity;
    else
        failed(kCapacityRecordWord);
}

void WriteCarEngineWords(link::TSerialLink &link, const TCarData &data) {
    link::WriteRecordWords6263Group(link, data.EngineWord, data.CapacityWord);
}

void WriteCarTextArea(link::TSerialLink &link, const TCarData &data) {
    for (int i = 0; i < kCarTextWordCount; ++i)
        link::WriteRecordWordGroup(link, static_cast<std::uint8_t>(i),
                                   data.CarTextArea[2 * i] * 256u + data.CarTextArea[2 * i + 1]);
}

void SaveCarEngineData(link::TSerialLink &link, TCarData &data, TCarDataFields &fields) {
    // The text area is built as well, though not sent here; SaveCarDataFull relies on that and
    // only has to write it.
    BuildCarTextArea(fields, data);
    data.EngineWord = PackEngineWord(fields);
    data.CapacityWord = PackCapacityWord(fields);
    WriteCarEngineWords(link, data);
}

void SaveCarDataFull(link::TSerialLink &link, TCarData &data, TCarDataFields &fields) {
    SaveCarEngineData(link, data, fields);
    WriteCarTextArea(link, data);
}

std::vector<int> RestoreCarRecord(link::TSerialLink &link, TCarData &data, const TCarData &record,
                                  bool texts) {
    data = record;
    WriteCarEngineWords(link, data);
    if (texts)
        WriteCarTextArea(link, data);
    std::vector<int> unconfirmed;
    // Without a connection nothing is read back and the list is empty, so an empty list means
    // confirmed only while the port is open and the controller answers.
    if (!link.State().PortOpen || !link.State().ControllerAnswered)
        return unconfirmed;
    link::TConfirmedReader reader(link);
    auto check = [&](int word, std::uint32_t value) {
        if (link::ConfirmRecordWord(reader, link, static_cast<std::uint8_t>(word)) !=
            static_cast<std::uint16_t>(value))
            unconfirmed.push_back(word);
    };
    check(kEngineRecordWord, data.EngineWord);
    check(kCapacityRecordWord, data.CapacityWord);
    if (texts)
        for (int i = 0; i < kCarTextWordCount; ++i)
            check(i, data.CarTextArea[2 * i] * 256u + data.CarTextArea[2 * i + 1]);
    return unconfirmed;
}

bool SameCarRecord(const TCarData &a, const TCarData &b) {
    return a.CarTextArea == b.CarTextArea && a.EngineWord == b.EngineWord && a.CapacityWord == b.CapacityWord;
}

TCarDataDialogControls CarDataDialogControls(CarDataDialogMode mode) {
    switch (mode) {
    case CarDataDialogMode::ViewOnly:
        return {false, false, false};
    case CarDataDialogMode::EngineOnly:
        return {false, true, true};
    case CarDataDialogMode::Full:
        break;
    }
    return {true, true, true};
}

// Moves to the control with the next number in CarDialogControl, so that enum's order is the focus
// order. The four drop-downs move on whatever the text, other controls only once their text is
// filled, and ButOK is the end.
CarDialogControl CarDialogEnter(CarDialogControl control, std::string_view text) {
    using enum CarDialogControl;
    switch (control) {
    case ComboBox2:
    case ComboBox3:
    case ComboBox1:
    case ComboBox4:
        return static_cast<CarDialogControl>(static_cast<int>(control) + 1);
    case ButOK:
        return ButOK;
    default:
        break;
    }
    if (text.empty())
        return control;
    return static_cast<CarDialogControl>(static_cast<int>(control) + 1);
}

} // namespace orventa::service
