#pragma once
// The setters of the two parameter pages as pure functions: from the value a control holds (the
// number parsed from a field, or the item of a list, -1 for none) and the image to the words that
// change, in the order they are written. Limits are applied to the number before it is converted,
// numbers are held in single precision, and every conversion to an integer truncates toward zero.
// ApplyWordWrites (word_write.h) stores and sends the result.

#include "params/parameter_image.h"
#include "params/word_write.h"
#include "text/decimal_separator.h"

#include <array>
#include <optional>
#include <string>

namespace orventa::params {

// Truncation toward zero of a number into an image entry. Beyond the 64-bit range the number is
// saturated first; an entry keeps the low 32 bits (only the low 16 travel).
std::int32_t TruncToEntry(double x);

// --- Number fields (a plain field, limited and scaled into its word, needs none: NumberWrites) ----

TWordWrites SetGasEnrichment(float x);                                    // EditWzbogacanieMieszanki, 1
TWordWrites SetMinInjectorOpening(const TParameterImage &image, float x); // EditMinimalnyCzasWtrysku, 2
TWordWrites SetIdleCorrection(const TParameterImage &image, float x);     // EditPrzesuniecie, 3
TWordWrites SetHoldCurrent(float x);                                      // EditProcentowePodtrzymanie, 6
TWordWrites SetFullOpening(const TParameterImage &image, float x);        // EditPelneOtwarcie, 7
TWordWrites SetMaxGasInjection(const TParameterImage &image, float x);    // EditParametryMaxInj, 8
TWordWrites SetInjectorDelay(const TParameterImage &image, float x);      // EditOpoznienieWtryskiwaczy, 13
TWordWrites SetSwitchRpm(const TParameterImage &image, float x);          // EditRPMprzelNaLPG, 14
TWordWrites SetPressureOff(float x);                                      // EditCisnienieWylaczenia, 18
TWordWrites SetPetrolReturnDelay(float x);                                // EditCzasPowrotuNaBenz, 20
TWordWrites SetPressureBeep(float x);                                     // EditCisnienieBeep, 24
TWordWrites SetLevelRefresh(float x);                                     // EditOdswiezanieOczka, 34
TWordWrites SetRpmSignalPower(float x);                                   // EditMultiRpmPower, 40
TWordWrites SetMaxRpm(const TParameterImage &image, float x);             // EditMaxRpm, 44
TWordWrites SetInjSignalPower(float x);                                   // EditSignalInj, 50

// A setter that also sets the text of another field.
struct TFieldChange {
    TWordWrites Writes;
    std::optional<std::string> Text; // the new text of the other field (or of the field itself)
};

// Leaving EditCisnienieWylaczenia: word 18, then the beep field shows x + 0.05 (x as typed) with two
// decimals and its setter runs on that text (word 24).
TFieldChange LeavePressureOff(float x, const text::TDecimalSeparators &separators);
// Leaving EditCisnienieBeep: word 24, then the return field shows x - 0.05 and word 18 follows.
TFieldChange LeavePressureBeep(float x, const text::TDecimalSeparators &separators);
// Leaving EditCzasPowrotuNaBenz: below 0.1 the field's own text becomes "0,1" first and the setter
// runs on that.
TFieldChange LeavePetrolReturnDelay(float x, const text::TDecimalSeparators &separators);

// --- Lists ----------------------------------------------------------------------------------------

TWordWrites SetControlAlgorithm(int item);                              // ComboBoxAlgorytm, 23
TWordWrites SetMaxRpmEnabled(const TParameterImage &image, int item);   // ComboBoxMaxRpm, 22
TWordWrites SetReducerVacuum(const TParameterImage &image, int item);   // ComboBoxPodcisnienieReduktora
TWordWrites SetInjectorHeating(const TParameterImage &image, int item); // ComboBoxRozgrzewanieWtryskiwacza
TWordWrites SetPetrolInjectionKind(const TParameterImage &image,
                                   int item);                       // EditCzasWtryskuPrzyObciazeniu, 45
TWordWrites SetPressureFilter(int item);                            // ComboBoxFiltrowanieCisnienia, 46
TWordWrites SetBuzzerOff(const TParameterImage &image, int item);   // ComboBoxBuzzer, 47
TWordWrites SetSensorTypeK(const TParameterImage &image, int item); // ComboBoxRodzajCzTemp, 47
TWordWrites SetTurboEngine(const TParameterImage &image, int item); // ComboBoxTURBO, 47
TWordWrites SetCngFuel(const TParameterImage &image, int item);     // ComboBoxCNGLPG, 47
TWordWrites SetReducerFrostCutoff(const TParameterImage &image, int item); // ComboBoxMrozRed: 48, then 47
TWordWrites SetGasFrostCutoff(const TParameterImage &image, int item);     // ComboBoxMrozGaz: 49, then 47
TWordWrites SetLambdaType(int probe, int item);                            // ComboBoxSondaLambda1/2: 55 or 56
TWordWrites SetInjectorControl(int item);                                  // ComboBoxMocnoZaawansowane, 58
// ComboBoxSilaRozgrzewaniaWtrysku: word 57, then 43 and 42 from the strength; with no item 42 and 43
// take 20 and 300 and word 57 is written once more as 0.
TWordWrites SetHeatingStrength(int item);

// The heating pulse words 42 and 43 of a strength item 0..3; (20, 300) for any other.
std::array<std::int32_t, 2> HeatingPulseFor(int item);

// ComboBoxCewka: word 21. Between TypeWrite and SpeedWrites the six RPM axis points are encoded anew
// with the new type and written (the maps' part); SpeedWrites re-encode words 14 and 44 from the
// speeds the fields show, so those keep their RPM values. Word 53 is not re-encoded.
struct TIgnitionChange {
    TWordWrites TypeWrite;
    TWordWrites SpeedWrites;
};
TIgnitionChange ChangeIgnitionType(const TParameterImage &image, int item, float shownSwitchRpm,
                                   float shownMaxRpm);

// ComboBoxRodzajWtrysku picked: word 22, then for items with a preset the four hidden injector
// fields take the preset texts and the setters of words 13, 6, 7 and 2 run; for "Wlasna definicja"
// (item 8) word 58 = 0 is written without its leading pause and the "USTAW" button shows.
struct TInjectorChange {
    TWordWrites Writes;
    bool CustomButtonVisible = false;
    // Preset texts with the user's separator: EditMinimalnyCzasWtrysku, EditPelneOtwarcie,
    // EditProcentowePodtrzymanie, EditOpoznienieWtryskiwaczy; empty without a preset.
    std::optional<std::array<std::string, 4>> PresetTexts;
};
inline constexpr int kCustomInjectorItem = 8;
TInjectorChange ChangeInjectorType(const TParameterImage &image, int item,
                                   const text::TDecimalSeparators &separators);

// ComboBoxSzkielkoRezerwy: the sensor type, then the levels of words 30..33 and ReserveRising for
// types 0..2 (type 3 keeps them); written 22, 30, 31, 32, 33.
struct TReservePreset {
    std::array<std::int32_t, 4> Levels; // words 30..33
    bool Rising;
};
std::optional<TReservePreset> ReservePresetFor(int item);
TWordWrites SetReserveSensorType(const TParameterImage &image, int item);

// Falling switch-over. `switchRpm` is the integer EditRPMprzelNaLPG shows.
// ComboBoxDeltaObrotow picked: item 1 selects delta item 2 and enables the delta list; item 0 leaves
// the delta list without a selection and disabled. Word 53 is written either way.
struct TSwitchModeChange {
    TWordWrites Writes;
    int DeltaItem = -1;
    bool DeltaEnabled = false;
};
TSwitchModeChange ChangeSwitchMode(const TParameterImage &image, int modeItem, int switchRpm);
// ComboBoxDeltaRpm picked: word 53 for a fall of 100 x item below the switch-over speed.
TWordWrites SetRpmDelta(const TParameterImage &image, int deltaItem, int switchRpm);
// Word 53 for a fall of `delta` RPM: ticks(rpm - delta) - ticks(rpm) with word 21; 0 when the lower
// speed has no ticks (below 50 RPM).
std::int32_t FallingSwitchDelta(const TParameterImage &image, int switchRpm, int delta);

// SetMapKind: MapKind into word 47 (other bits kept), written; and the page state that follows.
struct TMapKindState {
    bool EnrichmentEnabled = true; // EditWzbogacanieMieszanki
    bool RpmLoadMapTab = false;    // TabSheet6 "Map1 [F7]" and menu item Mapa1
    bool InjectionMapTab = false;  // TabSheet7 "Mapa Inj [F8]" and menu item MapaInj1
};
TMapKindState MapKindState(int kind);
TWordWrites SetMapKind(const TParameterImage &image, int kind);

} // namespace orventa::params
