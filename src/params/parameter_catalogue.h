#pragma once
// A description of every parameter word for listings (the terminal tool's show, diff and history
// diff): its name, meaning and user unit, and its value as the pages would show it. A word a field
// shows is described by its field row (parameter_fields.h); the catalogue keeps rows of its own only
// for the words no field lists.

#include "params/parameter_image.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::params {

struct TParameterInfo {
    int Index = 0;
    std::string_view Name;    // "SwitchRpm"
    std::string_view Meaning; // "switch-over engine speed: gas above it"
    std::string_view Unit;    // "rpm", "ms", "bar", "%", "s", "degC", "item", "bits" or "" for a plain number
    std::string_view Editor;  // the control that edits it, "" when none
};

const std::array<TParameterInfo, kParameterWordCount> &ParameterCatalogue();
// The words the catalogue describes itself, in order: every word ListingField gives no row for.
std::vector<int> UnlistedWords();

// Word i in user units, as the page control shows it (list words by their item text, flag words as
// hexadecimal with their named fields). Words the system does not interpret give their number.
std::string UserValueText(const TParameterImage &image, int index, char separator);

} // namespace orventa::params
