/*
 * Turns the raw car record of a controller into the library's car facts, reading each text field
 * and trimming it. A record without a usable registration yields no car at all.
 */
#include "library/car_facts.h"

namespace orventa::library {

namespace {

// Cuts the tail first, then the front: " ab " becomes " ab", then "ab". Text of blanks alone is
// erased whole and returns empty.
std::string trimmed(std::string text) {
    const auto last = text.find_last_not_of(" \t");
    text.erase(last == std::string::npos ? 0 : last + 1);
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string field(const service::TCarData &data, service::CarTextField which) {
    return trimmed(service::CarTextFieldText(data, which));
}

} // namespace

std::optional<CarFacts> CarFactsOf(const service::TCarData &data) {
    using service::CarTextField;
    if (service::CarDataNotSaved(data)) {
        return std::nullopt;
    }
    CarFacts car;
    car.Registration = field(data, CarTextField::RegistrationNumber);
    // Tested after trimming, so a registration of blanks counts as missing.
    if (car.Registration.empty()) {
        return std::nullopt;
    }
    car.Make = field(data, CarTextField::Make);
    car.Model = field(data, CarTextField::Model);
    car.Installer = field(data, CarTextField::Description);
    const std::string year = field(data, CarTextField::InstallYear);
    const std::string month = field(data, CarTextField::InstallMonth);
    const std::string day = field(data, CarTextField::InstallDay);
    // One filled part is enough for a date, and an empty part keeps its place between the dashes:
    // 2021 and 5 without a day give "2021-5-".
    if (!year.empty() || !month.empty() || !day.empty()) {
        car.InstallDate = year + "-" + month + "-" + day;
    }
    return car;
}

} // namespace orventa::library
