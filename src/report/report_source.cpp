/*
 * Builds the source of the configuration report in two stages. DefaultReportSource sets the
 * captions and starting texts, and the FillReport functions then overwrite values while leaving
 * captions alone, so they need a source whose captions are already set. The loop over the
 * parameter rows is shared by the defaults and the fill, which keeps both on the same set of
 * fields. ReportDocumentName stands apart and turns a registration and a date into a file name.
 */
#include "report/report_source.h"

#include <cstdio>

#include "params/parameter_display.h"
#include "params/parameter_fields.h"

namespace orventa::report {

namespace {

using text::MessageKey;

// The rows of the fields the report shows.
template <typename F> void forReportedFields(F &&f) {
    // A row whose Report.Line is 0 or less is passed over, so its slot in Parameters keeps an
    // empty caption and value.
    for (const params::TParameterField &row : params::ParameterFields())
        if (row.Report.Line > 0)
            f(row);
}

} // namespace

TReportSource DefaultReportSource(const text::TMessageTable &messages, char separator) {
    TReportSource s;
    s.MsgReportHardware = messages.MessageText(MessageKey::MsgReportHardware);
    s.MsgReportVersion = messages.MessageText(MessageKey::MsgReportVersion);
    s.MsgReportCarData = messages.MessageText(MessageKey::MsgReportCarData);
    s.MsgReportExtra = messages.MessageText(MessageKey::MsgReportExtra);
    s.MsgProgramTitle = messages.MessageText(MessageKey::MsgProgramTitle);

    s.Device = {"Wersja Urzadzenia:", "0x03"};
    s.CylinderRange = {"Liczba Cylindrów:", "3-4 cyl."};
    s.Software = {"Wersja Oprogramowania:", "d12"};
    s.Serial = {"Numer Seryjny:", "0x010A"};

    s.InstallDateCaption = "Data Montażu:";
    s.Registration = {"Nr rejestracyjny:", ""};
    s.CylinderLayout = {"Układ Cylindrów:", ""};
    s.CylinderCount = {"Liczba Cylindrów:", ""};
    s.EngineCapacity = {"Pojemność silnika:", ""};
    s.NozzleDiameter = {"Średnica Dysz Wtryskiwaczy:", ""};
    s.Make = {"Marka:", ""};
    s.Model = {"Model:", ""};
    s.Description = {"Montował:", ""};
    // Default fields go through the same path as real ones, so a drop-down without a chosen entry
    // gets the message table's text in place of the empty string set above.
    FillReportCarData(s, service::TCarDataFields{}, messages);

    s.ParametersCaption = "Parametry";
    forReportedFields([&](const params::TParameterField &row) {
        TReportField &field = s.Parameter(row.Id);
        field.Value = row.Kind == params::FieldKind::Number ? params::InitialText(row, separator)
                                                            : params::EntryText(row, row.InitialItem);
        field.Caption = std::string(row.Label);
        // A row tied to its label starts hidden, and FillReportParameters later decides by the two
        // versions; the other rows start shown and the fill does not change that.
        field.Shown = !row.Report.WhileLabelShown;
    });
    s.ExtraCorrection = {"Przesuniecie Dodatkowe:", "0"};
    s.ExtraCorrectionUnit = "[ms]";
    return s;
}

void FillReportIdentity(TReportSource &source, const service::TControllerDataTexts &texts) {
    source.Device.Value = texts.EditUrzadzenie;
    source.CylinderRange.Value = texts.EditLiczbaCyl;
    source.Software.Value = texts.EditOprogramowanie;
    source.Serial.Value = texts.EditSerialNumber;
}

void FillReportCarData(TReportSource &source, const service::TCarDataFields &fields,
                       const text::TMessageTable &messages) {
    using service::CarCombo;
    source.InstallYear = fields.DataRokEdit;
    source.InstallMonth = fields.DataMiesEdit;
    source.InstallDay = fields.DataDzienEdit;
    source.Registration.Value = fields.NrRejEdit;
    source.CylinderLayout.Value = service::CarComboText(CarCombo::Layout, fields.ComboBox2, messages);
    source.CylinderCount.Value = service::CarComboText(CarCombo::Cylinders, fields.ComboBox3, messages);
    source.EngineCapacity.Value = service::CarComboText(CarCombo::Capacity, fields.ComboBox1, messages);
    source.NozzleDiameter.Value = service::CarComboText(CarCombo::Nozzle, fields.ComboBox4, messages);
    source.Make.Value = fields.MarkaEdit;
    source.Model.Value = fields.ModelEdit;
    source.Description.Value = fields.OpisEdit;
}

void FillReportParameters(TReportSource &s, const params::TParameterImage &image,
                          std::uint8_t hardwareVersion, std::uint8_t softwareVersion, char separator) {
    forReportedFields([&](const params::TParameterField &row) {
        TReportField &field = s.Parameter(row.Id);
        if (const std::optional<std::string> shown = params::ShownText(row, image, separator))
            field.Value = *shown;
        if (row.Report.WhileLabelShown)
            field.Shown = params::SensorTypeListVisible(hardwareVersion, softwareVersion);
    });
    s.ExtraCorrection.Value = params::SignedMsText(image, params::word::ExtraCorrection, separator);
}

std::string ReportDocumentName(std::string_view registration, int year, int month, int day) {
    std::string reg;
    // The test works on bytes, so a Polish letter in UTF-8 is two replaced bytes but still gives
    // one "_", as a run is collapsed. Nothing is added while the name is empty, so leading blanks
    // vanish: " WX / 47 " becomes "WX_47_" here.
    for (const char c : registration) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (plain)
            reg += c;
        else if (!reg.empty() && reg.back() != '_')
            reg += '_';
    }
    // A trailing "_" would double up with the one added before the date. A registration of nothing
    // but replaced characters is already empty here and gives the name without it.
    while (!reg.empty() && reg.back() == '_')
        reg.pop_back();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return "ORVENTA_" + (reg.empty() ? std::string() : reg + "_") + date;
}

} // namespace orventa::report
