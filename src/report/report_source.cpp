#include "report/report_source.h"

#include "params/parameter_display.h"
#include "text/format_fixed.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace orventa::report {

namespace {

using text::MessageKey;

// The entries of the page lists, as the pages fill them.
const std::vector<std::string> kInjectorItems = {
    "Keihin",  "Matrix", "Matrix - Fast",    "Valtek zólty", "Valtek czerwony", "Valtek czarna",
    "Slavgas", "Stella", "Wlasna definicja", "RAIL",         "Orventa"};
const std::vector<std::string> kIgnitionItems = {"Cewka / Cyl.", "DIS",    "4 Cyl.", "5 Cyl.",
                                                 "6 Cyl.",       "8 Cyl.", "3 Cyl."};
const std::vector<std::string> kPetrolItems = {"Sekwencyjny", "Pólsekwencyjny", "Full Group"};
const std::vector<std::string> kMapItems = {"Bez Mapy", "Mapa Obciazenie + RPM", "Mapa Obciazeniowa"};
const std::vector<std::string> kOffOnItems = {"Wylaczone", "Wlaczone"};
const std::vector<std::string> kReserveItems = {"20kR", "90R", "Rezerwa", "Wlasna Definicja"};
const std::vector<std::string> kLambdaItems = {"Odlaczona", "0 - 1V", "0,8 - 1,6V", "1,5 - 4V", "0 - 5V"};
const std::vector<std::string> kSensorItems = {"S", "K"};
const std::vector<std::string> kVacuumItems = {"Odlaczone", "Podlaczone"};
const std::vector<std::string> kHeatingItems = {"Male Rozgrzewanie", "Srednie Rozgrzewanie",
                                                "Duze Rozgrzewanie", "B.Duze Rozgrzewanie"};
const std::vector<std::string> kFilterItems = {"Szybkie", "Srednie", "Normalne", "Mocne"};
const std::vector<std::string> kBuzzerItems = {"Wlaczony", "Wylaczony"};

std::vector<std::string> gasFrostItems() {
    std::vector<std::string> items = {"Brak", "0 °C"};
    for (int t = -1; t >= -20; --t)
        items.push_back(std::to_string(t) + " °C");
    return items;
}

std::vector<std::string> reducerFrostItems() {
    std::vector<std::string> items = {"Brak"};
    for (int t = 10; t >= 1; --t)
        items.push_back("+" + std::to_string(t) + " °C");
    items.push_back("0 °C");
    for (int t = -1; t >= -10; --t)
        items.push_back(std::to_string(t) + " °C");
    return items;
}

std::vector<std::string> deltaItems() {
    std::vector<std::string> items = {"Brak obr. Malejacych"};
    for (int d = 100; d <= 900; d += 100)
        items.push_back(std::to_string(d) + " obr./min");
    return items;
}

// The text a list shows for an item: its entry, or nothing without a selection.
std::string entry(const std::vector<std::string> &items, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= items.size())
        return std::string();
    return items[static_cast<std::size_t>(item)];
}

std::string fixed(double value, int decimals, char separator) {
    return text::FormatFixed(value, 1, decimals, separator);
}

int integerOf(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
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
    FillReportCarData(s, service::TCarDataFields{}, messages);

    s.ParametersCaption = "Parametry";
    s.InjectorType = {"Rodzaj wtryskiwacza", entry(kInjectorItems, 4)};
    s.Ignition = {"Rodzaj ukladu zaplonowego", entry(kIgnitionItems, 0)};
    s.MaxGasInjection = {"Maksymalny czas wtrysku gazu", "35"};
    s.MinInjectorOpening = {"Minimalne otwarcie wtrysku gazu", fixed(1.3, 2, separator)};
    s.SwitchTemperature = {"Temperatura przejscia na gaz", "30"};
    s.SwitchRpm = {"Obroty przejscia na gaz", "1500"};
    s.CommonCycles = {"Nakl. paliw - liczba wspólnych cykli", "0"};
    s.Enrichment = {"Wzbogacanie mieszanki gaz", "+15"};
    s.MapKind = entry(kMapItems, 0);
    s.IdleCorrection = {"Korekta czasu wtrysku biegu jalowego", fixed(0.05, 2, separator)};
    s.MaxRpm = {"Maksymalne obroty silnika", "6500"};
    s.MaxRpmEnabled = entry(kOffOnItems, 0);
    s.ReserveSensor = {"Rodz. szkielka rezerwy", entry(kReserveItems, 3)};
    s.LevelRefresh = {"Odswiezanie oczka", fixed(10, 1, separator)};
    s.Lambda1 = {"Sonda Lambda 1", entry(kLambdaItems, 0)};
    s.Lambda2 = {"Sonda Lambda 2", entry(kLambdaItems, 0)};
    s.TemperatureSensor = {"Czujnik temp. reduktora", entry(kSensorItems, 0)};
    s.TemperatureSensorShown = false;
    s.ReducerVacuum = {"Podcisnienie reduktora", entry(kVacuumItems, 0)};
    s.PetrolInjection = {"Rodzaj wtrysku benzyny", entry(kPetrolItems, 0)};
    s.PressureOff = {"Cisnienie powrotu na benzyne", fixed(1.45, 2, separator)};
    s.PetrolReturnDelay = {"Opóznienie powrotu na benzyne", fixed(0.25, 2, separator)};
    s.PressureBeep = {"Syg. dzwiekowy ponizej cisn", fixed(1.5, 1, separator)};
    s.InjectorHeating = {"Rozgrzewanie wtryskiwacza", entry(kOffOnItems, 0)};
    s.HeatingStrength = entry(kHeatingItems, 1);
    s.FrostCaption = "Wyl. od niskiej temp. gazu";
    s.GasFrost = "Brak";
    s.ReducerFrost = "Brak";
    s.GasOnDelay = {"Opóznienie przejscia na gaz", fixed(2.5, 1, separator)};
    s.FullOpening = {"Pelne otwarcie wtrysku:", fixed(4, 2, separator)};
    s.HoldCurrent = {"Procentowe podtrzymanie:", "35"};
    s.InjectorDelay = {"Opóz. Zal. Wtrysku LPG do Ben:", fixed(2, 2, separator)};
    s.PressureFilter = {"Filtrowanie cisnienia", entry(kFilterItems, 2)};
    s.Buzzer = entry(kBuzzerItems, 0);
    s.ExtraCorrection = {"Przesuniecie Dodatkowe:", "0"};
    s.ExtraCorrectionUnit = "[ms]";
    s.RpmDelta = {"Delta obr./min", deltaItems().front()};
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
    const params::TShownFirst first = params::ShowParametersFirst(image, separator);
    const params::TShownSecond second = params::ShowParametersSecond(image, hardwareVersion, softwareVersion);
    const params::TShownThird third =
        params::ShowParametersThird(image, integerOf(first.SwitchRpm), first.InjectorHeating);

    s.InjectorType.Value = entry(kInjectorItems, first.InjectorType);
    s.Ignition.Value = entry(kIgnitionItems, first.IgnitionType);
    s.MaxGasInjection.Value = first.MaxGasInjection;
    s.MinInjectorOpening.Value = first.MinInjectorOpening;
    s.SwitchTemperature.Value = first.MinReducerTemp;
    s.SwitchRpm.Value = first.SwitchRpm;
    s.CommonCycles.Value = first.CommonCycles;
    s.Enrichment.Value = first.Enrichment;
    s.MapKind = entry(kMapItems, first.MapKind);
    s.IdleCorrection.Value = first.IdleCorrection;
    s.MaxRpm.Value = first.MaxRpm;
    s.MaxRpmEnabled = entry(kOffOnItems, first.MaxRpmEnabled);
    s.ReserveSensor.Value = entry(kReserveItems, first.ReserveSensorType);
    s.LevelRefresh.Value = first.LevelRefresh;
    s.Lambda1.Value = entry(kLambdaItems, first.Lambda1);
    s.Lambda2.Value = entry(kLambdaItems, first.Lambda2);
    s.TemperatureSensor.Value = entry(kSensorItems, second.SensorTypeK);
    s.TemperatureSensorShown = second.SensorTypeVisible;
    s.ReducerVacuum.Value = entry(kVacuumItems, first.ReducerVacuum);
    if (first.PetrolInjection)
        s.PetrolInjection.Value = entry(kPetrolItems, *first.PetrolInjection);
    s.PressureOff.Value = first.PressureOff;
    s.PetrolReturnDelay.Value = first.PetrolReturnDelay;
    s.PressureBeep.Value = first.PressureBeep;
    s.InjectorHeating.Value = entry(kOffOnItems, first.InjectorHeating);
    s.HeatingStrength = entry(kHeatingItems, first.HeatingStrength);
    s.GasFrost = entry(gasFrostItems(), first.GasFrost);
    s.ReducerFrost = entry(reducerFrostItems(), first.ReducerFrost);
    s.GasOnDelay.Value = first.GasOnDelay;
    s.FullOpening.Value = first.FullOpening;
    s.HoldCurrent.Value = first.HoldCurrent;
    s.InjectorDelay.Value = first.InjectorDelay;
    s.PressureFilter.Value = entry(kFilterItems, first.PressureFilter);
    s.Buzzer = entry(kBuzzerItems, first.BuzzerOff);
    s.ExtraCorrection.Value = first.ExtraCorrection;
    s.RpmDelta.Value = entry(deltaItems(), third.RpmDelta);
}

} // namespace orventa::report
