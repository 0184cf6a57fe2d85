#pragma once
// A description of every parameter word for listings (the command-line tool's show and diff): its
// name, meaning and user unit, and its value as the pages would show it. The values come from the
// same conversions ShowParameters uses.

#include "params/parameter_image.h"

#include <array>
#include <string>
#include <string_view>

namespace orventa::params {

struct TParameterInfo {
    int Index = 0;
    std::string_view Name;    // "SwitchRpm"
    std::string_view Meaning; // "switch-over engine speed: gas above it"
    std::string_view Unit;    // "rpm", "ms", "bar", "%", "s", "degC", "item", "bits" or "" for a plain number
    std::string_view Editor;  // the control that edits it, "" when none
};

const std::array<TParameterInfo, kParameterWordCount> &ParameterCatalogue();

// Word i in user units, as the page control shows it (list words by their item text, flag words as
// hexadecimal with their named fields). Words the system does not interpret give their number.
std::string UserValueText(const TParameterImage &image, int index, char separator);

} // namespace orventa::params
