/*
 * Formats the controller's version bytes, serial number and reserve levels as display strings.
 * ControllerDataRead makes the one exchange, for the serial number, and then passes that number
 * and the versions held in the link state to ControllerDataTexts, which does no communication. The
 * serial number belongs to the caller and travels by reference, so it outlives a failed exchange.
 */
#include "service/identity.h"

#include "link/exchanges.h"

namespace orventa::service {

std::string DeviceVersionText(std::uint8_t hardwareVersion) {
    return "d." + std::to_string((hardwareVersion & 0x0F) + 1);
}

std::string SoftwareVersionText(std::uint8_t softwareVersion) {
    return "S." + std::to_string(softwareVersion);
}

std::string CylinderRangeText(std::uint8_t hardwareVersion) {
    // 0x43 shifts down to 4 and gives "3-4cyl."; 0x80 shifts down to 8 and gives plain "8".
    const int n = hardwareVersion >> 4;
    if (n < 8)
        return std::to_string(n - 1) + "-" + std::to_string(n) + "cyl.";
    return std::to_string(n);
}

bool ReadSerialNumber(link::TSerialLink &link, std::uint16_t &serialNumber) {
    const auto value = link::ExchangeRecordWord(link, kSerialNumberRecordWord);
    // Assigned only from an accepted reply, so the caller's number is never overwritten by a
    // failed read.
    if (value)
        serialNumber = *value;
    return value.has_value();
}

TControllerDataTexts ControllerDataTexts(std::uint8_t hardwareVersion, std::uint8_t softwareVersion,
                                         std::uint16_t serialNumber, const params::TParameterImage &image) {
    namespace word = params::word;
    TControllerDataTexts t;
    t.EditUrzadzenie = DeviceVersionText(hardwareVersion);
    t.EditOprogramowanie = SoftwareVersionText(softwareVersion);
    t.EditLiczbaCyl = CylinderRangeText(hardwareVersion);
    t.EditSerialNumber = std::to_string(serialNumber);
    // Copies the text made in the line above, so it has to stay after it.
    t.EditMulti = t.EditSerialNumber;
    t.EditSzkloR = std::to_string(image[word::ReserveLevel1]);
    t.EditRez14 = std::to_string(image[word::ReserveLevel2]);
    t.EditRez12 = std::to_string(image[word::ReserveLevel3]);
    t.EditRez34 = std::to_string(image[word::ReserveLevel4]);
    t.ComboBoxSzkloRosMal = static_cast<int>(image.Field(params::ConfigFlags::ReserveRising));
    t.EditMultiRpmPower = std::to_string(image[word::RpmSignalPower]);
    return t;
}

TControllerDataTexts ControllerDataRead(link::TSerialLink &link, std::uint16_t &serialNumber,
                                        const params::TParameterImage &image) {
    // The returned flag is not used: after a failed exchange the texts show the number the caller
    // already held.
    ReadSerialNumber(link, serialNumber);
    return ControllerDataTexts(link.State().HardwareVersion, link.State().SoftwareVersion, serialNumber,
                               image);
}

} // namespace orventa::service
