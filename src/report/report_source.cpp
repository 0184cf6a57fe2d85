#include "report/report_source.h"

#include <cstdio>

#include "params/parameter_display.h"
#include "params/parameter_fields.h"

namespace orventa::report {

namespace {

using text::MessageKey;

using params::FieldId;

// Where each field's caption and value go in the report. A field the report shows without its own
// caption (the frost lists share one, the map kind, the max-speed switch, the heating strength and
// the buzzer stand alone or beside another value) has no caption slot; a field the report does not
// show has no row here.
struct Slot {
    FieldId id;
    TLabelled TReportSource::*labelled = nullptr;
    std::string TReportSource::*value = nullptr;
    std::string TReportSource::*caption = nullptr;
};

constexpr Slot kSlots[] = {
    {FieldId::InjectorType, &TReportSource::InjectorType},
    {FieldId::IgnitionType, &TReportSource::Ignition},
    {FieldId::MaxGasInjection, &TReportSource::MaxGasInjection},
    {FieldId::MinInjectorOpening, &TReportSource::MinInjectorOpening},
    {FieldId::MinReducerTemp, &TReportSource::SwitchTemperature},
    {FieldId::SwitchRpm, &TReportSource::SwitchRpm},
    {FieldId::CommonCycles, &TReportSource::CommonCycles},
    {FieldId::GasEnrichment, &TReportSource::Enrichment},
    {FieldId::MapKind, nullptr, &TReportSource::MapKind},
    {FieldId::IdleCorrection, &TReportSource::IdleCorrection},
    {FieldId::MaxRpm, &TReportSource::MaxRpm},
    {FieldId::MaxRpmEnabled, nullptr, &TReportSource::MaxRpmEnabled},
    {FieldId::ReserveSensorType, &TReportSource::ReserveSensor},
    {FieldId::LevelRefresh, &TReportSource::LevelRefresh},
    {FieldId::Lambda1Type, &TReportSource::Lambda1},
    {FieldId::Lambda2Type, &TReportSource::Lambda2},
    {FieldId::SensorTypeK, &TReportSource::TemperatureSensor},
    {FieldId::ReducerVacuum, &TReportSource::ReducerVacuum},
    {FieldId::PetrolInjectionKind, &TReportSource::PetrolInjection},
    {FieldId::PressureOff, &TReportSource::PressureOff},
    {FieldId::PetrolReturnDelay, &TReportSource::PetrolReturnDelay},
    {FieldId::PressureBeep, &TReportSource::PressureBeep},
    {FieldId::InjectorHeating, &TReportSource::InjectorHeating},
    {FieldId::HeatingStrength, nullptr, &TReportSource::HeatingStrength},
    {FieldId::GasFrost, nullptr, &TReportSource::GasFrost, &TReportSource::FrostCaption},
    {FieldId::ReducerFrost, nullptr, &TReportSource::ReducerFrost},
    {FieldId::GasOnDelay, &TReportSource::GasOnDelay},
    {FieldId::FullOpening, &TReportSource::FullOpening},
    {FieldId::HoldCurrent, &TReportSource::HoldCurrent},
    {FieldId::InjectorDelay, &TReportSource::InjectorDelay},
    {FieldId::PressureFilter, &TReportSource::PressureFilter},
    {FieldId::BuzzerOff, nullptr, &TReportSource::Buzzer},
    {FieldId::RpmDelta, &TReportSource::RpmDelta},
};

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
    FillReportCarData(s, service::TCarDataFields{}, messages);

    s.ParametersCaption = "Parametry";
    for (const Slot &slot : kSlots) {
        const params::TParameterField &field = params::FieldRow(slot.id);
        const TReportSlot place = ReportSlot(s, slot.id);
        *place.Value = field.Kind == params::FieldKind::Number ? params::InitialText(field, separator)
                                                               : params::EntryText(field, field.InitialItem);
        if (place.Caption)
            *place.Caption = std::string(field.Label);
    }
    s.TemperatureSensorShown = false;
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

TReportSlot ReportSlot(TReportSource &source, params::FieldId id) {
    for (const Slot &slot : kSlots) {
        if (slot.id != id)
            continue;
        if (slot.labelled)
            return {&(source.*slot.labelled).Caption, &(source.*slot.labelled).Value};
        return {slot.caption ? &(source.*slot.caption) : nullptr, &(source.*slot.value)};
    }
    return {};
}

void FillReportParameters(TReportSource &s, const params::TParameterImage &image,
                          std::uint8_t hardwareVersion, std::uint8_t softwareVersion, char separator) {
    for (const Slot &slot : kSlots)
        if (const std::optional<std::string> shown =
                params::ShownText(params::FieldRow(slot.id), image, separator))
            *ReportSlot(s, slot.id).Value = *shown;
    s.TemperatureSensorShown = params::SensorTypeListVisible(hardwareVersion, softwareVersion);
    s.ExtraCorrection.Value = params::SignedMsText(image, params::word::ExtraCorrection, separator);
}

std::string ReportDocumentName(std::string_view registration, int year, int month, int day) {
    std::string reg;
    for (const char c : registration) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (plain)
            reg += c;
        else if (!reg.empty() && reg.back() != '_')
            reg += '_';
    }
    while (!reg.empty() && reg.back() == '_')
        reg.pop_back();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    return "ORVENTA_" + (reg.empty() ? std::string() : reg + "_") + date;
}

} // namespace orventa::report
