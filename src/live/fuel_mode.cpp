/*
 * Sends the command for a chosen fuel mode and works out which button colours, if any, change at
 * once.
 */
#include "live/fuel_mode.h"

#include "link/command_frame.h"

namespace orventa::live {

FuelButtonFaces FacesForFuelState(bool onGas) {
    // All three faces start at the menu colour, so lighting one also clears the others, including
    // an orange Automat.
    FuelButtonFaces faces;
    if (onGas)
        faces.Lpg = FaceColour::Green;
    else
        faces.Benzyna = FaceColour::Red;
    return faces;
}

std::optional<FuelButtonFaces> SendFuelMode(link::TSerialLink &link, FuelMode mode, FuelTrigger trigger,
                                            const TLiveData &last) {
    switch (mode) {
    case FuelMode::Petrol:
        link::cmd::SwitchToPetrol(link);
        return std::nullopt;
    case FuelMode::Automatic:
        link::cmd::SwitchToAuto(link);
        if (trigger == FuelTrigger::Button) {
            FuelButtonFaces faces;
            faces.Automat = FaceColour::Orange;
            return faces;
        }
        return std::nullopt;
    case FuelMode::Gas:
        link::cmd::SwitchToGas(link);
        // The frame in last came before this command, so green appears at once only if it already
        // reported gas.
        if (trigger == FuelTrigger::Button && last.OnGas())
            return FacesForFuelState(true);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace orventa::live
