// The car record's texts on arbitrary bytes: code page 1250 and UTF-8 convert into each other without
// loss where nothing had to be replaced, a record of any bytes shows in the dialog's fields, and
// saving the shown fields gives back the bytes up to each field's first zero byte.

#include "service/car_data.h"
#include "service/cp1250_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace orventa;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkText(std::string_view text) {
    const auto bytes = service::Utf8ToCp1250(text);
    check(bytes.size() == service::Utf8Length(text));
    const auto back = service::Cp1250ToUtf8(bytes.data(), bytes.size());
    // Once in code page 1250, a text goes there and back unchanged.
    check(service::Utf8ToCp1250(back) == bytes);
    if (std::find(text.begin(), text.end(), '?') == text.end() &&
        std::find(bytes.begin(), bytes.end(), std::uint8_t('?')) == bytes.end())
        check(back == text);
}

constexpr service::CarTextField kFields[] = {
    service::CarTextField::RegistrationNumber,
    service::CarTextField::Make,
    service::CarTextField::Model,
    service::CarTextField::Description,
    service::CarTextField::InstallYear,
    service::CarTextField::InstallMonth,
    service::CarTextField::InstallDay,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // Every byte of the code page has its own character.
    const auto utf8 = service::Cp1250ToUtf8(data, size);
    check(service::Utf8Length(utf8) == size);
    const auto bytes = service::Utf8ToCp1250(utf8);
    check(bytes.size() == size && std::equal(bytes.begin(), bytes.end(), data));
    checkText(std::string_view(reinterpret_cast<const char *>(data), size));

    FuzzedDataProvider in(data, size);
    service::TCarData record;
    const auto area = in.ConsumeBytes<std::uint8_t>(service::kCarTextAreaSize);
    std::copy(area.begin(), area.end(), record.CarTextArea.begin());
    record.EngineWord = in.ConsumeIntegral<std::uint32_t>();
    record.CapacityWord = in.ConsumeIntegral<std::uint32_t>();

    service::TCarDataFields fields;
    service::ShowCarTexts(record, fields);
    service::ShowCarEngineData(record, fields);
    const auto &messages = text::ProgramMessages();
    (void)service::CarComboText(service::CarCombo::Layout, fields.ComboBox2, messages);
    (void)service::CarComboText(service::CarCombo::Cylinders, fields.ComboBox3, messages);
    (void)service::CarComboText(service::CarCombo::Capacity, fields.ComboBox1, messages);
    (void)service::CarComboText(service::CarCombo::Nozzle, fields.ComboBox4, messages);
    // What the drop-downs show packs back into the same fields of the words.
    const auto engine = service::PackEngineWord(fields);
    if (fields.ComboBox2 && fields.ComboBox3 && fields.ComboBox4)
        check(engine == (record.EngineWord & 0xFFFF));
    if (fields.ComboBox1)
        check(service::PackCapacityWord(fields) == (record.CapacityWord & 0xFF00));

    // Saving what is shown gives back each field's bytes up to its first zero, blanks after it; the
    // date fields only when they are long enough not to be replaced.
    service::TCarData saved = record;
    service::TCarDataFields shown = fields;
    service::BuildCarTextArea(shown, saved);
    for (const auto field : kFields) {
        const auto layout = service::CarTextFieldLayout(field);
        const auto *first = record.CarTextArea.data() + layout.Offset;
        const auto *zero = std::find(first, first + layout.Length, std::uint8_t(0));
        const auto kept = static_cast<std::size_t>(zero - first);
        const bool date = field == service::CarTextField::InstallYear ||
                          field == service::CarTextField::InstallMonth ||
                          field == service::CarTextField::InstallDay;
        if (date && kept < layout.Length)
            continue;
        for (std::size_t i = 0; i < layout.Length; ++i)
            check(saved.CarTextArea[layout.Offset + i] == (i < kept ? first[i] : ' '));
    }
    check(saved.CarTextArea[service::kCarTextEnd] == 0);
    check(std::equal(saved.CarTextArea.begin() + service::kCarTextEnd + 1, saved.CarTextArea.end(),
                     record.CarTextArea.begin() + service::kCarTextEnd + 1));

    // Text typed into the fields never runs past its field.
    service::TCarDataFields typed;
    typed.NrRejEdit = in.ConsumeRandomLengthString(40);
    typed.MarkaEdit = in.ConsumeRandomLengthString(40);
    typed.ModelEdit = in.ConsumeRandomLengthString(40);
    typed.OpisEdit = in.ConsumeRandomLengthString(60);
    typed.DataRokEdit = in.ConsumeRandomLengthString(8);
    typed.DataMiesEdit = in.ConsumeRandomLengthString(4);
    typed.DataDzienEdit = in.ConsumeRandomLengthString(4);
    checkText(typed.OpisEdit);
    service::TCarData built = record;
    service::BuildCarTextArea(typed, built);
    check(built.CarTextArea[service::kCarTextEnd] == 0);
    service::TCarDataFields reread;
    service::ShowCarTexts(built, reread);
    check(service::Utf8Length(reread.NrRejEdit) <= 12 && service::Utf8Length(reread.OpisEdit) <= 30);
    return 0;
}
