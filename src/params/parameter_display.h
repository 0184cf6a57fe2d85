#pragma once
// ShowParameters: the per-word conversions the field rows show their words with, and the page state
// each of the three portions the refresh sequences run sets. Nothing here runs a setter or sends
// anything.

#include "params/parameter_image.h"
#include "params/setters.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orventa::params {

// The item a list shows for a word value: the value itself when 0 <= value < count, else -1 (no
// selection), as a list given an index it does not have.
int ListItem(std::int64_t value, int count);

// Milliseconds of a time-tick word in fixed notation with `decimals` decimals.
std::string MsText(const TParameterImage &image, int index, int decimals, char separator);
// Milliseconds of a signed time-tick word, two decimals, "+" in front when 0 or more ("+0,40").
std::string SignedMsText(const TParameterImage &image, int index, char separator);
// Bar of a pressure word, two decimals.
std::string BarText(const TParameterImage &image, int index, char separator);
// An entry times a factor (0.01 for 10 ms units, 0.001 for 1 ms units) with `decimals` decimals.
std::string ScaledText(std::int32_t value, double factor, int decimals, char separator);
// EditWzbogacanieMieszanki: "-" and 100 - word 1 below 100, else "+" and word 1 - 100.
std::string EnrichmentText(const TParameterImage &image);
// EditProcentowePodtrzymanie: word 6 / 1500 x 100, one decimal.
std::string HoldCurrentText(const TParameterImage &image, char separator);
// RPM of an RPM-tick word with the ignition type of word 21.
int RpmOfWord(const TParameterImage &image, int index);
// EditCzasWtryskuPrzyObciazeniu: 0 for the 6 ms word, 1 for the 5 ms word, 2 at 4 ms or less;
// nullopt (selection unchanged) for anything else.
std::optional<int> PetrolInjectionItem(const TParameterImage &image);
// ComboBoxMrozRed: 11 - word 48 with ReducerFrostCutoff, else 0. ComboBoxMrozGaz: 1 - word 49 with
// GasFrostCutoff, else 0. Out of the list: -1.
int ReducerFrostItem(const TParameterImage &image);
int GasFrostItem(const TParameterImage &image);
// ComboBoxDeltaRpm: trunc((rpm - RPM of (word 53 + word 14)) x 0.01), `shownSwitchRpm` being the
// integer EditRPMprzelNaLPG shows; -1 outside the list.
int RpmDeltaItem(const TParameterImage &image, int shownSwitchRpm);
// ComboBoxRodzajCzTemp and its label show only for a hardware version (low four bits) above 1 and a
// software version above 20.
bool SensorTypeListVisible(std::uint8_t hardwareVersion, std::uint8_t softwareVersion);
// The range of the two bar gauges of a lambda probe type (V); item 0 ("Odlaczona") is 0..0 and
// hides the probe's gauges.
struct TGaugeRange {
    float Min = 0.0f;
    float Max = 0.0f;
};
TGaugeRange LambdaGaugeRange(int item);

// The page state ShowParameters sets besides the controls' values. What each control shows comes
// from its field row (ShownText, ShownItem of parameter_fields.h); these are the buttons, the enabled
// states, the gauges and the factory page fields that follow the words shown.

// First portion.
struct TShownFirst {
    bool CustomInjectorButton = false;              // ButtonRodzajWtryskiwaczy
    std::string ExtraCorrection;                    // the factory page's extra correction field (word 52)
    std::array<bool, 8> ExtraCorrectionInjectors{}; // its eight injector boxes (word 51)
    bool ReserveDefineButton = false;               // ButtonSzkielkoDefiniuj
    int Lambda1 = -1;                               // ComboBoxSondaLambda1 (gauge range: LambdaGaugeRange)
    int Lambda2 = -1;                               // ComboBoxSondaLambda2
    TMapKindState MapKindPages; // the state SetMapKind sets for the map kind, nothing written
};
TShownFirst ShowParametersFirst(const TParameterImage &image, char separator);

// Second portion.
struct TShownSecond {
    bool SensorTypeVisible = false; // ComboBoxRodzajCzTemp and LambaRodzajCzTemp
    bool TurboButton = false;       // ButtonTURBO
};
TShownSecond ShowParametersSecond(const TParameterImage &image, std::uint8_t hardwareVersion,
                                  std::uint8_t softwareVersion);

// Third portion. `shownSwitchRpm` is the integer in EditRPMprzelNaLPG, `shownHeatingItem` the item
// ComboBoxRozgrzewanieWtryskiwacza shows.
struct TShownThird {
    int SwitchMode = 0;                  // ComboBoxDeltaObrotow
    bool DeltaEnabled = false;           // ComboBoxDeltaRpm and LabelDeltaRpm
    int RpmDelta = -1;                   // ComboBoxDeltaRpm; -1 without selection
    bool HeatingStrengthEnabled = false; // ComboBoxSilaRozgrzewaniaWtrysku and its label
};
TShownThird ShowParametersThird(const TParameterImage &image, int shownSwitchRpm, int shownHeatingItem);

} // namespace orventa::params
