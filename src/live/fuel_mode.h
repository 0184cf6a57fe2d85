#pragma once
// The three fuel-mode commands (petrol, automatic, gas) and the face colours of the three fuel
// buttons of the status panel.

#include "link/serial_link.h"
#include "live/live_data.h"

#include <optional>

namespace orventa::live {

// Face colours of the fuel buttons: the menu colour, red (255, 0, 0), green (0, 128, 0) and
// orange (255, 128, 0). A face colour is both ends of the button's face gradient.
enum class FaceColour { Menu, Red, Green, Orange };

struct FuelButtonFaces {
    FaceColour Benzyna = FaceColour::Menu; // ButtonBenzyna
    FaceColour Automat = FaceColour::Menu; // ButtonAutomat
    FaceColour Lpg = FaceColour::Menu;     // ButtonLPG

    bool operator==(const FuelButtonFaces &) const = default;
};

// The faces every accepted live frame sets: gas lights ButtonLPG green, petrol ButtonBenzyna red.
FuelButtonFaces FacesForFuelState(bool onGas);

enum class FuelMode { Petrol, Automatic, Gas };
enum class FuelTrigger { Menu, Button };

// Sends 'B', 'A' or 'G' (whether or not a controller is connected; no reply is read) and returns the
// faces to set at once, if the trigger sets any: the automatic button paints itself orange and the
// other two the menu colour; the gas button repaints by the gas state when the last accepted frame
// says gas. The next accepted frame repaints all three by fuel state in any case.
std::optional<FuelButtonFaces> SendFuelMode(link::TSerialLink &link, FuelMode mode, FuelTrigger trigger,
                                            const TLiveData &last);

} // namespace orventa::live
