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
    const int n = hardwareVersion >> 4;
    if (n < 8)
        return std::to_string(n - 1) + "-" + std::to_string(n) + "cyl.";
    return std::to_string(n);
}

bool ReadSerialNumber(link::TSerialLink &link, std::uint16_t &serialNumber) {
    const auto value = link::ExchangeRecordWord(link, kSerialNumberRecordWord);
    if (value)
        serialNumber = *value;
    return value.has_value();
}

TControllerDataTexts ControllerDataTexts(std::uint8_t hardwareVersion, std::uint8_t softwareVersion,
                                         std::uint16_t serialNumber, const ParameterWords &words) {
    TControllerDataTexts t;
    t.EditUrzadzenie = DeviceVersionText(hardwareVersion);
    t.EditOprogramowanie = SoftwareVersionText(softwareVersion);
    t.EditLiczbaCyl = CylinderRangeText(hardwareVersion);
    t.EditSerialNumber = std::to_string(serialNumber);
    t.EditMulti = t.EditSerialNumber;
    t.EditSzkloR = std::to_string(words[30]);
    t.EditRez14 = std::to_string(words[31]);
    t.EditRez12 = std::to_string(words[32]);
    t.EditRez34 = std::to_string(words[33]);
    t.ComboBoxSzkloRosMal = (words[22] >> 10) & 1;
    t.EditMultiRpmPower = std::to_string(words[40]);
    return t;
}

TControllerDataTexts ControllerDataRead(link::TSerialLink &link, std::uint16_t &serialNumber,
                                        const ParameterWords &words) {
    ReadSerialNumber(link, serialNumber);
    return ControllerDataTexts(link.State.HardwareVersion, link.State.SoftwareVersion, serialNumber, words);
}

} // namespace orventa::service
