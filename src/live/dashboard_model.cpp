/*
 * Turns one live frame into the finished texts, gauge values and flags of a DashboardView.
 * BuildDashboard takes the derived readings from TLiveData, formats them through setNumber and
 * setFixed and writes into the caller's view, so a field it skips keeps what an earlier frame left
 * there. The fuel state decides whether gas times are computed or replaced by a fixed text, and
 * CorrectionText makes the same choice for the correction.
 */
#include "live/dashboard_model.h"

#include "text/format_fixed.h"

#include <charconv>

namespace orventa::live {

namespace {

using text::FormatFixed;
using text::MessageKey;

// value in decimal followed by `unit`, reusing the target's storage.
void setNumber(std::string &target, int value, const char *unit) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars has room and its
    // error code is not read. It writes no terminating zero, which is why the text is assigned as
    // a pointer range.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    target.assign(buffer, end);
    target += unit;
}

void setFixed(std::string &target, double value, int precision, int decimals, char separator,
              const char *unit) {
    target = FormatFixed(value, precision, decimals, separator);
    target += unit;
}

// The texts of a gas injection field and of the correction while on petrol. They carry a comma
// whatever the user's separator is.
constexpr const char *kPetrolGasInjText = "0,00ms";
constexpr const char *kPetrolCorrectionText = "00,0%";
// The correction on gas when cylinder 1 shows no petrol ticks.
constexpr const char *kNoPetrolCorrectionText = "00.0%";

} // namespace

std::string CorrectionText(const TLiveData &data, char separator) {
    if (!data.OnGas())
        return kPetrolCorrectionText;
    const std::uint32_t petrol = data.PetrolInjTicks(1);
    // Leaves before the division by zero; the text returned has a point whatever the separator is.
    if (petrol == 0)
        return kNoPetrolCorrectionText;
    // Gas ticks as a percentage of petrol ticks: 1100 against 1000 gives 110 and "+10,0%", 900
    // against 1000 gives 90 and "-10,0%". The sign is added by hand, so FormatFixed gets the plain
    // distance from 100, and equal ticks take the plus branch.
    const float c = static_cast<float>(data.GasInjTicks(1)) / static_cast<float>(petrol) * 100.0f;
    if (c >= 100.0f)
        return "+" + FormatFixed(c - 100.0f, 3, 1, separator) + "%";
    return "-" + FormatFixed(100.0f - c, 3, 1, separator) + "%";
}

void BuildDashboard(const TLiveData &data, const LiveSettings &settings, const text::TMessageTable &messages,
                    char separator, DashboardView &view) {
    // Set before the probe values because the two blocks near the end test these flags.
    view.Lambda1Visible = settings.Lambda1Type != 0;
    view.Lambda2Visible = settings.Lambda2Type != 0;

    const bool onGas = data.OnGas();
    view.EditStatus = messages.MessageText(onGas ? MessageKey::MsgFuelGas : MessageKey::MsgFuelPetrol);
    view.Faces = FacesForFuelState(onGas);

    view.ErrorLedOn = data.ErrorsPresent();
    view.ErrorLedFlashing = view.ErrorLedOn;
    view.ErrorLedCaption =
        messages.MessageText(view.ErrorLedOn ? MessageKey::MsgErrorShort : MessageKey::MsgNoErrorsShort);

    view.Rpm = data.Rpm(settings);
    setNumber(view.EditRPM, view.Rpm, "rpm");
    view.RpmMeterValue = static_cast<float>(view.Rpm * 0.001);
    setNumber(view.RpmMeterPanel, view.Rpm, "");

    view.PressureBar = data.PressureBar();
    setFixed(view.EditCisnienie, view.PressureBar, 3, 2, separator, "Bar");
    setFixed(view.EditManometrPsys, view.PressureBar, 3, 2, separator, "");

    for (int c = 1; c <= kCylinderCount; ++c)
        setFixed(view.EditB[c - 1], data.PetrolInjMs(c, settings), 4, 2, separator, "ms");
    // A copy of cylinder 1's text, so it has to follow the loop that writes it.
    view.EditInjBenz = view.EditB[0];

    if (onGas) {
        for (int c = 1; c <= kCylinderCount; ++c)
            setFixed(view.EditG[c - 1], data.GasInjMs(c, settings), 4, 2, separator, "ms");
        view.EditInjLpg = view.EditG[0];
    } else {
        for (auto &text : view.EditG)
            text = kPetrolGasInjText;
        view.EditInjLpg = kPetrolGasInjText;
    }
    view.EditKorekta = CorrectionText(data, separator);

    view.ReducerTempC = data.ReducerTempC();
    setNumber(view.EditTR, view.ReducerTempC, "°C");
    view.GasTempC = data.GasTempC();
    setNumber(view.EditTG, view.GasTempC, "°C");

    if (view.Lambda1Visible) {
        view.Lambda1Volts = data.Lambda1Volts();
        setFixed(view.EditSonda1, view.Lambda1Volts, 3, 2, separator, "V");
    }
    if (view.Lambda2Visible) {
        view.Lambda2Volts = data.Lambda2Volts();
        setFixed(view.EditSonda2, view.Lambda2Volts, 3, 2, separator, "V");
    }

    // Live words are 16-bit values, at most 65535, so the cast to int can't turn negative.
    setNumber(view.EditPoziomLPG, static_cast<int>(data.TankLevel()), "");
}

} // namespace orventa::live
