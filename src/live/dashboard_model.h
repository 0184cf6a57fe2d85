#pragma once
// What the readings page and the status panel show for one accepted live frame: every text, gauge
// value, visibility and colour, computed here so the widgets only copy them into their controls.

#include "live/fuel_mode.h"
#include "live/live_data.h"
#include "text/message_table.h"

#include <array>
#include <string>

namespace orventa::live {

// Built into an existing view each frame; the strings keep their storage between frames.
struct DashboardView {
    // Lambda probe displays (bar "l1"/"l2" with its label, group "LAMBDA 1"/"LAMBDA 2") are shown
    // exactly when the probe type is non-zero; a hidden probe's values below are left as they were.
    bool Lambda1Visible = false;
    bool Lambda2Visible = false;

    // Fuel state: EditStatus text and the faces of the three fuel buttons.
    std::string EditStatus;
    FuelButtonFaces Faces;

    // Error LED AbLEDError: on and flashing with MsgErrorShort, or off with MsgNoErrorsShort.
    bool ErrorLedOn = false;
    bool ErrorLedFlashing = false;
    std::string ErrorLedCaption;

    // Engine speed: EditRPM ("3000rpm"); the dials Ab270MeterRPM and ObrotomierzAd take thousands of
    // rpm; their panels EditAb270MeterRPM and EditObrotomierzAd the plain number.
    int Rpm = 0;
    std::string EditRPM;
    float RpmMeterValue = 0.0f;
    std::string RpmMeterPanel;

    // Pressure: ManometrPsys value; EditCisnienie ("1,00Bar"); EditManometrPsys ("1,00").
    float PressureBar = 0.0f;
    std::string EditCisnienie;
    std::string EditManometrPsys;

    // Petrol injection: EditInjBenz (cylinder 1), EditB1..EditB8 and their copies EditB1_Diag..
    std::string EditInjBenz;
    std::array<std::string, kCylinderCount> EditB;

    // Gas injection and correction: EditInjLpg, EditG1..EditG8 (and the _Diag copies), EditKorekta.
    std::string EditInjLpg;
    std::array<std::string, kCylinderCount> EditG;
    std::string EditKorekta;

    // Temperatures: EditTR and EditOdczytyTempR, thermometer AbThermometerRed; EditTG and
    // EditOdczytyTempLPG, thermometer AbThermometerLPG.
    int ReducerTempC = 0;
    std::string EditTR;
    int GasTempC = 0;
    std::string EditTG;

    // Lambda values: EditSonda1 ("0,45V"), LambdaBar1 and AbVBarPanelSonda1; likewise probe 2. Set
    // only while the probe is visible.
    float Lambda1Volts = 0.0f;
    std::string EditSonda1;
    float Lambda2Volts = 0.0f;
    std::string EditSonda2;

    // EditPoziomLPG: the tank level word as a plain number.
    std::string EditPoziomLPG;
};

// Gauge ranges of the readings page.
inline constexpr float kRpmMeterMax = 8.0f;      // thousands of rpm, 8 steps, 2 sub-steps
inline constexpr float kPressureMeterMax = 4.0f; // bar, 4 steps, 2 sub-steps
inline constexpr int kThermometerMax = 90;       // degrees Celsius

// Fills `view` from the frame, in the order the display update sets its controls. Texts come from
// `messages` as they read now; numbers use FormatFixed with `separator`.
void BuildDashboard(const TLiveData &data, const LiveSettings &settings, const text::TMessageTable &messages,
                    char separator, DashboardView &view);

// EditKorekta alone: on gas with petrol ticks of cylinder 1 non-zero "+10,0%" / "-10,0%"; on gas with
// no petrol ticks "00.0%"; on petrol "00,0%".
std::string CorrectionText(const TLiveData &data, char separator);

} // namespace orventa::live
