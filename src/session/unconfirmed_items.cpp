#include "session/unconfirmed_items.h"

#include "locale/product_texts.h"
#include "params/parameter_image.h"
#include "service/car_data.h"

#include <algorithm>
#include <initializer_list>

namespace orventa::session {

namespace {

namespace w = params::word;

struct TShownControl {
    const char *Control;
    std::initializer_list<int> Words;
    int Record = -1; // a record word the control shows, -1 for none
};

// Every page control that shows a value taken from the parameter table or the identity record, with
// the words its text is computed from: the word it edits, the ignition type (word 21) for engine
// speeds, the time base in the configuration flags (word 22) for injection times, the flag words
// for the lists that show a bit field.
const TShownControl kShownControls[] = {
    {"EditWzbogacanieMieszanki", {w::GasEnrichment}},
    {"EditMinimalnyCzasWtrysku", {w::MinInjectorOpening, w::ConfigFlags}},
    {"EditPrzesuniecie", {w::IdleCorrection, w::ConfigFlags}},
    {"EditWspolneCykle", {w::CommonCycles}},
    {"EditMinTempPrzel", {w::MinReducerTemp}},
    {"EditProcentowePodtrzymanie", {w::HoldCurrent}},
    {"EditPelneOtwarcie", {w::FullOpening, w::ConfigFlags}},
    {"EditParametryMaxInj", {w::MaxGasInjection, w::ConfigFlags}},
    {"EditOpoznienieWtryskiwaczy", {w::InjectorDelay, w::ConfigFlags}},
    {"EditRPMprzelNaLPG", {w::SwitchRpm, w::IgnitionType}},
    {"EditOnTimeToInjTime", {w::GasOnDelay}},
    {"EditCisnienieWylaczenia", {w::PressureOff}},
    {"EditCzasPowrotuNaBenz", {w::PetrolReturnDelay}},
    {"ComboBoxCewka", {w::IgnitionType}},
    {"ComboBoxRodzajWtrysku", {w::ConfigFlags}},
    {"ComboBoxSzkielkoRezerwy", {w::ConfigFlags}},
    {"ComboBoxRozgrzewanieWtryskiwacza", {w::ConfigFlags}},
    {"ComboBoxMaxRpm", {w::ConfigFlags}},
    {"ComboBoxPodcisnienieReduktora", {w::ConfigFlags}},
    {"ComboBoxSzkloRosMal", {w::ConfigFlags}},
    {"ComboBoxAlgorytm", {w::ControlAlgorithm}},
    {"EditCisnienieBeep", {w::PressureBeep}},
    {"EditSzkloR", {w::ReserveLevel1}},
    {"EditRez14", {w::ReserveLevel2}},
    {"EditRez12", {w::ReserveLevel3}},
    {"EditRez34", {w::ReserveLevel4}},
    {"EditOdswiezanieOczka", {w::LevelRefresh}},
    {"EditMultiRpmPower", {w::RpmSignalPower}},
    {"ComboBoxSilaRozgrzewaniaWtrysku", {w::HeatingPulse1, w::HeatingPulse2, w::HeatingStrength}},
    {"EditMaxRpm", {w::MaxRpm, w::IgnitionType}},
    {"EditCzasWtryskuPrzyObciazeniu", {w::PetrolInjectionKind, w::ConfigFlags}},
    {"ComboBoxFiltrowanieCisnienia", {w::PressureFilter}},
    {"ComboBoxMapa", {w::OptionFlags}},
    {"ComboBoxBuzzer", {w::OptionFlags}},
    {"ComboBoxRodzajCzTemp", {w::OptionFlags}},
    {"ComboBoxTURBO", {w::OptionFlags}},
    {"ComboBoxMrozRed", {w::ReducerFrostTemp, w::OptionFlags}},
    {"ComboBoxMrozGaz", {w::GasFrostTemp, w::OptionFlags}},
    {"EditSignalInj", {w::InjSignalPower}},
    {"EditPrzesuniecie2", {w::ExtraCorrection, w::ConfigFlags}},
    {"ComboBoxDeltaObrotow", {w::FallingSwitchDelta}},
    {"ComboBoxDeltaRpm", {w::FallingSwitchDelta, w::SwitchRpm, w::IgnitionType}},
    {"ComboBoxSondaLambda1", {w::Lambda1Type}},
    {"ComboBoxSondaLambda2", {w::Lambda2Type}},
    {"ComboBoxMocnoZaawansowane", {w::InjectorControl}},
    {"EditSerialNumber", {}, 61},
    {"EditMulti", {}, 61},
};

constexpr int kSerialRecord = 61;

void addPlaces(std::set<int> &to, const std::vector<int> &from) {
    to.insert(from.begin(), from.end());
}

} // namespace

bool TUnconfirmedItems::CarTextConfirmed(std::size_t offset, std::size_t length) const {
    if (length == 0)
        return true;
    for (std::size_t byte = offset; byte < offset + length; byte += 1)
        if (Records.contains(static_cast<int>(byte / 2)))
            return false;
    return true;
}

void TUnconfirmedItems::Add(const TReadCheck &check) {
    addPlaces(Words, check.UnconfirmedWords);
    addPlaces(Axis, check.UnconfirmedAxis);
    addPlaces(Cells, check.UnconfirmedCells);
    addPlaces(Bands, check.UnconfirmedBands);
    addPlaces(Records, check.UnconfirmedRecords);
}

std::vector<std::string> UnconfirmedControls(const TUnconfirmedItems &items) {
    std::vector<std::string> names;
    for (const TShownControl &c : kShownControls) {
        const bool word =
            std::any_of(c.Words.begin(), c.Words.end(), [&](int i) { return !items.WordConfirmed(i); });
        if (word || (c.Record >= 0 && !items.RecordConfirmed(c.Record)))
            names.emplace_back(c.Control);
    }
    return names;
}

std::vector<std::string> UnconfirmedItemNames(const TUnconfirmedItems &items, const maps::TMapSet &maps,
                                              const std::function<std::string(int word)> &parameterCaption) {
    std::vector<std::string> names;
    auto add = [&names](std::string name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    using locale::ProductMessage;
    auto text = [](ProductMessage m, std::initializer_list<std::string_view> args = {}) {
        return locale::ProductMessageWith(m, args);
    };
    for (const int i : items.Words) {
        if (i >= w::PetrolTimeHigh && i <= w::GasTimeLow) {
            add(text(ProductMessage::ItemWorkingTime));
            continue;
        }
        if (i == w::ProgrammedMarker) {
            add(text(ProductMessage::ItemProgrammedMarker));
            continue;
        }
        const std::string caption = parameterCaption ? parameterCaption(i) : std::string();
        add(caption.empty() ? text(ProductMessage::ItemParameterNumber, {std::to_string(i)})
                            : text(ProductMessage::ItemParameter, {caption}));
    }
    for (const int k : items.Axis) {
        if (k < maps::kRpmPointCount)
            add(text(ProductMessage::ItemAxisRpm, {std::to_string(k + 1)}));
        else
            add(text(ProductMessage::ItemAxisTime, {std::to_string(k - maps::kRpmPointCount + 1)}));
    }
    for (const int cell : items.Cells) {
        const auto row = static_cast<std::size_t>(cell / maps::kMapColumns);
        const auto column = static_cast<std::size_t>(cell % maps::kMapColumns);
        add(text(ProductMessage::ItemMapCell, {maps.Headers.Rpm[column], maps.Headers.Time[row]}));
    }
    for (const int b : items.Bands)
        add(text(ProductMessage::ItemBand, {maps.Headers.Time[static_cast<std::size_t>(b)]}));
    for (const int r : items.Records)
        add(text(r == kSerialRecord ? ProductMessage::ItemSerialNumber : ProductMessage::ItemCarData));
    return names;
}

} // namespace orventa::session
