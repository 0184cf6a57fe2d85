#pragma once
// The library's view of the car record and identity the full read fills in.

#include "library/library_records.h"
#include "service/car_data.h"

#include <optional>

namespace orventa::library {

// The car of a record, texts with blanks trimmed; nullopt for a record never saved by this system or
// without a registration (such a controller is recorded without a car).
std::optional<CarFacts> CarFactsOf(const service::TCarData &data);

} // namespace orventa::library
