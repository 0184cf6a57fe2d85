#pragma once
// The controller's identity as the hidden factory page holds it: device and software version from
// the identification bytes, the cylinder range of the hardware, the serial number (record word
// 61), and the reserve levels and engine-speed signal power copied from the parameter image.

#include "link/serial_link.h"
#include "params/parameter_image.h"

#include <cstdint>
#include <string>

namespace orventa::service {

inline constexpr std::uint16_t kInitialSerialNumber = 257;
inline constexpr std::uint8_t kSerialNumberRecordWord = 61;

// "d." + ((hardware AND 0x0F) + 1): 0x43 gives "d.4".
std::string DeviceVersionText(std::uint8_t hardwareVersion);
// "S." + software: 12 gives "S.12".
std::string SoftwareVersionText(std::uint8_t softwareVersion);
// n = high four bits of the hardware byte. Below 8: (n-1) + "-" + n + "cyl." ("3-4cyl."; "-1-0cyl."
// for 0); from 8 on: n alone ("9").
std::string CylinderRangeText(std::uint8_t hardwareVersion);

// 'P' 61: a valid reply that echoes 61 replaces `serialNumber`; otherwise it keeps its value.
// Returns whether the reply was accepted.
bool ReadSerialNumber(link::TSerialLink &link, std::uint16_t &serialNumber);

// The texts of the factory page's fields after a read.
struct TControllerDataTexts {
    std::string EditUrzadzenie;
    std::string EditOprogramowanie;
    std::string EditLiczbaCyl;
    std::string EditSerialNumber;
    std::string EditMulti;         // the hidden copy of the serial number
    std::string EditSzkloR;        // word 30
    std::string EditRez14;         // word 31
    std::string EditRez12;         // word 32
    std::string EditRez34;         // word 33
    int ComboBoxSzkloRosMal = 0;   // ReserveRising (bit 10 of word 22): 0 falling, 1 rising
    std::string EditMultiRpmPower; // word 40

    bool operator==(const TControllerDataTexts &) const = default;
};

// The texts from what the system holds, without an exchange.
TControllerDataTexts ControllerDataTexts(std::uint8_t hardwareVersion, std::uint8_t softwareVersion,
                                         std::uint16_t serialNumber, const params::TParameterImage &image);

// The step of the full parameter read: reads the serial number, then builds the texts from the
// versions recorded by autodetection (0 when none were recorded).
TControllerDataTexts ControllerDataRead(link::TSerialLink &link, std::uint16_t &serialNumber,
                                        const params::TParameterImage &image);

} // namespace orventa::service
